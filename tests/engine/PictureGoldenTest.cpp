// The pictures' golden: icon glyphs at two sizes and tints, an illustration of the app's art,
// and a bordered picture with rounded corners, compared with tests/engine/golden/pictures.png.
#include <memory>
#include <string>

#include "engine/media/IconFont.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/SvgPicture.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Image.h"
#include "support/EngineTest.h"
#include "support/GoldenPicture.h"

using namespace engine;

namespace {

// Pixels per reference unit. The drawn picture is 270 pixels wide and 585 high, and the 96-unit
// icon gets a box of 24 x 24 pixels.
constexpr float kScale = 0.25f;
// Of the picture's 158 000 pixels; the smallest element, the 96-unit icon, is about 300.
constexpr int kTolerance = 120;

std::shared_ptr<media::Sprite> Checker() {
    auto tex = std::make_shared<media::Texture>(32, 32);
    // Squares of 8 pixels, four to a side: at (8, 0) the sum is 1 and gives green, at (8, 8) it is
    // 2 and gives the light colour. That light colour equals the page background, so the border is
    // what marks the picture's edge there.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, ((x / 8) + (y / 8)) % 2 ? 0xAFD038FFu : 0xFCFBF8FFu);
    return std::make_shared<media::Sprite>(media::Sprite::Whole(tex));
}

class PictureGolden : public testing_support::EngineTest {
  protected:
    // Needs a loaded font. It returns void because ASSERT_TRUE can only be used in such a
    // function. The object names matter too: the second test finds the elements by them.
    void Build() {
        SceneObject& root = ui::Root("Main").Stretch();
        ui::Panel(root, "Background").Stretch().Color("#FCFBF8");
        // The same glyph small in one tint and large in another, and a white glyph tinted by its image.
        ui::Image(root, "SmallIcon")
            .Sprite(font.Icon("favorite", 96, Color::Hex("#FF9776")))
            .NativeSize()
            .At(-330, 900);
        ui::Image(root, "LargeIcon")
            .Sprite(font.Icon("favorite", 288, Color::Hex("#059A9E")))
            .NativeSize()
            .At(-60, 900);
        // White multiplied by the image's colour gives that colour, so this element covers tinting
        // at draw time, while the two before it have the tint in the glyph.
        ui::Image(root, "TintedIcon", Color::Hex("#ED5863"))
            .Sprite(font.Icon("chat_bubble", 192, Color::White()))
            .NativeSize()
            .At(330, 900);
        // The path starts from the source folder given at build time, so the test does not depend
        // on the working directory.
        auto art = media::SvgPicture::Load(std::string(VELMOR_SOURCE_DIR) +
                                           "/content/art/welcome/welcomeScreen00.svg");
        ASSERT_TRUE(art.Ok()) << art.error;
        ui::Image(root, "Illustration")
            .Sprite(std::make_shared<media::Sprite>(media::Sprite::Outline(*art.value)))
            .Size(720, 720)
            .At(0, 200);
        ui::Image(root, "Bordered")
            .Sprite(Checker())
            .Size(600, 480)
            .At(0, -720)
            .Radius(96)
            .Border(24, "#0F525B");
    }

    media::IconFont font;
};

}  // namespace

TEST_F(PictureGolden, IconsIllustrationAndBorderMatchTheGoldenPicture) {
    ASSERT_TRUE(font.Ok()) << font.error();
    Build();
    std::string where;
    int differing = testing_support::CompareWithGolden(scene(), kScale, "pictures", kTolerance, where);
    // Checked before the count, because a run that writes the golden has no comparison to judge.
    // Skipping keeps such a run from looking like a pass.
    if (testing_support::WritingGoldens()) GTEST_SKIP() << "wrote the golden; run again without VELMOR_WRITE_GOLDEN";
    // A negative count stands for an unreadable golden and would otherwise satisfy the upper limit
    // below.
    ASSERT_GE(differing, 0) << "the golden picture cannot be read";
    EXPECT_LE(differing, kTolerance) << "pixels differ; the drawn picture is in " << where;
}

// Guards the tolerance itself: if hiding or recolouring one element changed no more than
// kTolerance pixels, the test above could not notice that element going wrong.
TEST_F(PictureGolden, ComparisonNoticesEachElementMissingOrChanged) {
    auto golden = media::LoadImageFile(testing_support::GoldenPath("pictures"));
    ASSERT_TRUE(golden.Ok()) << golden.error;
    struct Change {
        const char* element;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*apply)(SceneObject&);
    };
    const Change changes[] = {
        {"SmallIcon", [](SceneObject& o) { o.SetActive(false); }},
        {"LargeIcon", [](SceneObject& o) { o.GetComponent<Image>()->color = Color::Hex("#1D1D1F"); }},
        {"TintedIcon", [](SceneObject& o) { o.GetComponent<Image>()->color = Color::Hex("#0F525B"); }},
        {"Illustration", [](SceneObject& o) { o.SetActive(false); }},
        {"Bordered", [](SceneObject& o) { o.GetComponent<Image>()->borderWidth = 0; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.element);
        // The scene is built anew for each change, so the differences never add up and each
        // element has to exceed the tolerance alone.
        Build();
        auto* root = scene().Find("Main");
        ASSERT_TRUE(root);
        c.apply(*root->Find(c.element));
        EXPECT_GT(testing_support::GoldenDifference(render::DrawTexture(scene(), kScale), *golden.value),
                  kTolerance);
        // The old tree goes, and a frame is stepped, before the next turn builds another "Main",
        // because the root is looked up by that name.
        Destroy(*root);
        Step();
    }
}

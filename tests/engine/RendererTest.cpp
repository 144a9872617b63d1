/*
 * Draws small scenes built through the ui builders into a picture and checks single pixels, pixel
 * counts or the whole picture. Most tests build under the root from Screen(), call Draw() for a
 * quarter-scale Surface and read it back with At() or Red(), which take points in reference units
 * rather than pixels. Two tests compare with golden pictures instead, so the fixtures and
 * kTolerance belong together: a changed fixture needs its golden picture written again. Tests that
 * loop over cases destroy their root and step a frame after each one, so that a case draws only
 * its own objects.
 */
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/ImageCodec.h"
#include "engine/media/Sprite.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"
#include "support/GoldenPicture.h"

using namespace engine;
using engine::render::Surface;

namespace {

// A quarter of the reference screen: 270 x 585 pixels.
constexpr float kScale = 0.25f;

// Shares the scene of EngineTest and adds the steps from building to reading pixels. A Surface is
// the result of one draw: after changing the scene, call Draw() again, as an older Surface still
// shows the old state.
class RendererTest : public testing_support::EngineTest {
  protected:
    SceneObject& Screen() { return ui::Root("Main").Stretch(); }

    Surface Draw() { return render::Draw(scene(), kScale); }

    // The drawn pixel at a reference-screen point, as 0..255 channels.
    static std::array<int, 4> At(const Surface& s, Vec2 p) {
        // Reference points have their origin in the middle of the screen with y up, pixels start
        // at the top left with y down, so x is shifted by half the width and y is subtracted from
        // half the height. For {-200, 600} on the 1080 x 2340 screen this gives x = (340 * 0.25) =
        // 85 and y = (570 * 0.25) = 142.5, floored to 142.
        int x = static_cast<int>(std::floor((p.x + engine::Screen::width / 2) * kScale));
        int y = static_cast<int>(std::floor((engine::Screen::height / 2 - p.y) * kScale));
        Color c = s.PixelAt(x, y);
        // Channels are rounded, not cut off, so half opacity reads as 128 (127.5 rounded up)
        // rather than 127.
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
    }
    // Enough for scenes where just one element has red in it: 255 means that element is showing, 0
    // that it is clipped, hidden or covered.
    static int Red(const Surface& s, Vec2 p) { return At(s, p)[0]; }
};

std::shared_ptr<media::Sprite> Checker(int w, int h) {
    auto tex = std::make_shared<media::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division groups the pixels into 8 x 8 squares, and the parity of column plus
            // row picks the colour: pixel (3, 3) is 0 + 0, light, and (9, 3) is 1 + 0, dark.
            // Colours are packed with red in the highest byte and alpha in the lowest.
            bool dark = ((x / 8) + (y / 8)) % 2;
            tex->SetPixel(x, y, dark ? 0xE0457AFFu : 0xFFD166FFu);
        }
    return std::make_shared<media::Sprite>(media::Sprite::Whole(tex));
}

// The fixture: a background, a panel, a picture with rounded corners and a label in two weights.
void BuildFixture(SceneObject& root) {
    // The background comes first because later siblings draw over earlier ones; added last it
    // would cover the rest. Card spans y 150 to 850, Photo -550 to 50 and Title -880 to -720, so
    // none hides another and each can be missed on its own.
    ui::Panel(root, "Background").Stretch().Color("#F4EFEA");
    ui::Panel(root, "Card").Size(900, 700).At(0, 500).Color("#2D6CDF");
    // The names Card, Photo and Title are looked up again by the test that hides one element at a
    // time, so rename them in both places.
    ui::Image(root, "Photo").Size(600, 600).At(0, -250).Sprite(Checker(64, 64), {64, 64}).Radius(120);
    ui::Label(root, "Title")
        .Markup("<b>Velmor</b> together")
        .Size(1000, 160)
        .At(0, -800)
        .FontSize(110)
        .Center()
        .Color("#1B1B1F");
}

// Shaped text: an emoji drawn in its colours, Inter's "->" ligature, kerning in "AV" and a
// combining accent placed over its letter, on one line and wrapped with Arabic.
void BuildTextFixture(SceneObject& root) {
    ui::Panel(root, "Background").Stretch().Color("#FCFBF8");
    // The accent is its own code point after the plain e, and the heart is followed by a variation
    // selector, so both need shaping of several code points into one glyph or cluster.
    ui::Label(root, "Line", "Cafe\u0301 AV -> \U0001F600\u2764\uFE0F")
        .Size(1000, 160)
        .At(0, 600)
        .FontSize(96)
        .Center()
        .Color("#1D1D1F");
    ui::Label(root, "Mixed", "Hello \u0645\u0631\u062D\u0628\u0627 \U0001F44D\U0001F3FD together")
        .Size(900, 400)
        .At(0, 0)
        .FontSize(80)
        .Center()
        .Color("#0F525B");
}

std::filesystem::path Golden(const char* name = "renderer_fixture") { return testing_support::GoldenPath(name); }

int Difference(const media::Texture& a, const media::Texture& b) {
    return testing_support::GoldenDifference(a, b);
}

// Of the fixture's 158 000 pixels; the label alone is about 1 700.
constexpr int kTolerance = 250;

// Draws each fixture and counts the pixels that differ from its stored picture. In writing mode it
// stores the pictures instead and ends as skipped, so such a run can't be mistaken for a
// comparison.
TEST_F(RendererTest, FixtureScreensMatchTheirGoldenPictures) {
    struct Case {
        const char* golden;
        void (*build)(SceneObject&);
    };
    const bool writing = testing_support::WritingGoldens();
    for (auto c : {Case{"renderer_fixture", BuildFixture}, Case{"text_fixture", BuildTextFixture}}) {
        SCOPED_TRACE(c.golden);
        auto& root = Screen();
        c.build(root);
        media::Texture drawn = render::DrawTexture(scene(), kScale);
        // The sizes are asserted before any pixel is compared: 1080 * 0.25 = 270 and 2340 * 0.25 =
        // 585. The golden picture is held to the same size below.
        ASSERT_EQ(drawn.Width(), 270);
        ASSERT_EQ(drawn.Height(), 585);

        auto out = std::filesystem::temp_directory_path() / (std::string(c.golden) + ".actual.png");
        if (writing) {
            // Compared with itself the picture would always match: nothing is checked this run.
            ASSERT_TRUE(render::SavePng(scene(), Golden(c.golden).string(), kScale));
            Destroy(root);
            Step();
            continue;
        }
        auto golden = media::LoadImageFile(Golden(c.golden));
        ASSERT_TRUE(golden.Ok()) << golden.error;
        ASSERT_EQ(golden.value->Width(), drawn.Width());
        ASSERT_EQ(golden.value->Height(), drawn.Height());
        int differing = Difference(drawn, *golden.value);
        // The scene is drawn a second time into the temp folder only on a mismatch, and this has
        // to happen before the root is destroyed, or the saved picture would lack the fixture.
        if (differing > kTolerance) render::SavePng(scene(), out.string(), kScale);
        EXPECT_LE(differing, kTolerance) << "pixels differ; the drawn picture is in " << out;
        Destroy(root);
        Step();
    }
    // Placed after the loop because GTEST_SKIP returns from the test: inside it, the second golden
    // picture would not be written.
    if (writing)
        GTEST_SKIP() << "wrote the golden pictures; run again without VELMOR_WRITE_GOLDEN to compare";
}

TEST_F(RendererTest, EmojiDrawInTheirOwnColoursWhateverTheLabelColour) {
    // A black label: its letters are grey levels, its emoji are not.
    ui::Panel(Screen(), "Background").Stretch().Color("#FFFFFF");
    ui::Label(Screen(), "Text", "\U0001F600").Size(400, 400).FontSize(300).Center().Color("#000000");
    // Drawn at full scale, so one pixel is one reference unit. The loops look at every second
    // pixel both ways, a quarter of them, so 500 hits stand for about 2000 coloured pixels.
    Surface s = render::Draw(scene(), 1.0f);
    int coloured = 0;
    for (int y = 0; y < s.height(); y += 2)
        for (int x = 0; x < s.width(); x += 2) {
            Color c = s.PixelAt(x, y);
            // Smoothed edges of black letters on white are greys with equal red and blue, so their
            // difference is 0. A gap above 0.3 needs a real colour.
            coloured += std::abs(c.r - c.b) > 0.3f;
        }
    EXPECT_GT(coloured, 500) << "the emoji is drawn from its colour bitmap";
}

TEST_F(RendererTest, NoGlyphIsDrawnLargerThan2048ReferenceUnitsOnASide) {
    // At 2600 units an "I" would stand about 1890 units tall and an emoji about 3050: the letter
    // keeps its size, the emoji is drawn with its larger side (its width) at 2048.
    struct Case {
        const char* text;
        float y, low, high;  // y moves the label so the whole glyph is on the screen
    };
    for (auto c : {Case{"I", 0, 1800, 2000}, Case{"\U0001F600", 250, 1500, 2048}}) {
        SCOPED_TRACE(c.text);
        auto& root = Screen();
        ui::Panel(root, "Background").Stretch().Color("#FFFFFF");
        ui::Label(root, "Huge", c.text).Size(1080, 2340).At(0, c.y).FontSize(2600).Center().Color("#000000");
        Surface s = Draw();
        // Starts as an empty range, top below bottom. If no pixel is dark enough it stays that way
        // and the ASSERT_GE fails instead of a meaningless height being measured.
        int top = s.height(), bottom = -1;
        // Blue is the channel tested because the white background has it at 1, while both the
        // black letter and the mostly yellow emoji have little of it.
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.PixelAt(x, y).b < 0.9f) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GE(bottom, top) << "the glyph is drawn";
        EXPECT_GT(top, 0) << "the whole glyph is on the screen";
        // Rows are turned back into reference units, 4 per row at this scale. The bounds for the
        // letter, 1800 to 2000, therefore accept 451 to 499 rows.
        float tall = (bottom - top + 1) / kScale;
        EXPECT_GT(tall, c.low);
        EXPECT_LT(tall, c.high);
        Destroy(root);
        Step();
    }
}

// Guards the tolerance itself: a comparison too lax to see a lost element would make the golden
// test worthless. Hiding an element must change more than 4 * 250 = 1000 pixels. Title is the
// tightest case with about 1700, while Card covers 225 * 175 = 39375, so raising kTolerance much
// further breaks this test first.
TEST_F(RendererTest, GoldenComparisonNoticesAMissingElement) {
    auto golden = media::LoadImageFile(Golden());
    ASSERT_TRUE(golden.Ok()) << golden.error;
    for (const char* missing : {"Card", "Photo", "Title"}) {
        SCOPED_TRACE(missing);
        auto& root = Screen();
        BuildFixture(root);
        root.Find(missing)->SetActive(false);
        EXPECT_GT(Difference(render::DrawTexture(scene(), kScale), *golden.value), 4 * kTolerance);
        Destroy(root);
        Step();
    }
}

// The red channel at the centre serves as the measure of opacity, since nothing under the red
// panel adds red. Groups multiply: 0.5 * 0.5 * 255 = 63.75, expected as 64. With
// ignoreParentGroups only the inner 0.5 counts, giving 128.
TEST_F(RendererTest, AlphaGroupsMultiplyDownTheTree) {
    struct Case {
        const char* name;
        float outer, inner;
        bool ignoreParents;
        int red;
    };
    for (auto c : {Case{"opaque", 1, 1, false, 255}, Case{"half", 1, 0.5f, false, 128},
                   Case{"half of half", 0.5f, 0.5f, false, 64},
                   Case{"ignores its parents", 0.5f, 0.5f, true, 128}, Case{"transparent", 0, 1, false, 0}}) {
        SCOPED_TRACE(c.name);
        auto& root = Screen();
        auto outer = ui::Panel(root, "Outer").Stretch().Alpha(c.outer);
        auto inner = ui::Panel(outer, "Inner").Stretch().Alpha(c.inner);
        inner->object().GetComponent<AlphaGroup>()->ignoreParentGroups = c.ignoreParents;
        ui::Panel(inner, "Red").Size(400, 400).Color("#FF0000");
        // The margin of 2 leaves room for rounding in the blending steps while still telling 64
        // from 128.
        EXPECT_NEAR(Red(Draw(), {0, 0}), c.red, 2);
        Destroy(root);
        Step();
    }
}

// Both children are larger than what clips them, so red would show at the outside points if
// clipping failed. The mask spans x -400 to 0 and y 400 to 800, the viewport x -300 to 300 and y
// -600 to -200; each outside point lies 50 units past an edge.
TEST_F(RendererTest, MasksAndScrollViewportsClipTheirChildren) {
    auto& root = Screen();
    auto frame = ui::Panel(root, "Frame").Size(400, 400).At(-200, 600).Clip();
    ui::Panel(frame, "Big").Size(1000, 1000).Color("#FF0000");
    auto scroll = ui::Scroll(root, "List").Size(600, 400).At(0, -400);
    ui::Panel(scroll.content(), "Row").Size(1000, 2000).Color("#FF0000");

    Surface s = Draw();
    EXPECT_EQ(Red(s, {-200, 600}), 255);
    EXPECT_EQ(Red(s, {-200 + 250, 600}), 0) << "right of the mask";
    EXPECT_EQ(Red(s, {-200, 600 + 250}), 0) << "above the mask";
    EXPECT_EQ(Red(s, {0, -400}), 255);
    EXPECT_EQ(Red(s, {0, -400 - 250}), 0) << "below the viewport";
    EXPECT_EQ(Red(s, {350, -400}), 0) << "right of the viewport";
}

TEST_F(RendererTest, RoundedMaskClipsTheCorners) {
    auto& root = Screen();
    // A radius of half the side turns the square into a circle. The point (190, 190) is inside the
    // square but about 269 from the centre, beyond the radius of 200, while (190, 0) is still
    // within it. The mask is blue, so red can only come from the child.
    auto avatar = ui::Image(root, "Avatar").Size(400, 400).Radius(200).Color("#0000FF").Clip();
    ui::Panel(avatar, "Photo").Stretch().Color("#FF0000");
    Surface s = Draw();
    EXPECT_EQ(Red(s, {0, 0}), 255);
    EXPECT_EQ(Red(s, {190, 190}), 0) << "the corner of the circle";
    EXPECT_EQ(Red(s, {190, 0}), 255);
}

TEST_F(RendererTest, HigherCanvasSortOrderDrawsOnTop) {
    // Popup is created first and Later second, so creation order alone would put blue on top at
    // the centre. Sort order 10 against 0 has to reverse that.
    auto popup = ui::Root("Popup").Stretch().Canvas(10);
    ui::Panel(popup, "Red").Size(400, 400).Color("#FF0000");
    auto later = ui::Root("Later").Stretch().Canvas(0);
    ui::Panel(later, "Blue").Size(400, 400).Color("#0000FF");
    // A nested canvas that overrides sorting leaves its root's order.
    auto below = ui::Root("Below").Stretch().Canvas(-5);
    // Its root sorts at -5, below the popup at 10, but its own canvas asks for 20. At (0, 500)
    // green therefore has to cover Red2.
    auto lifted = ui::Panel(below, "Lifted").Stretch().Canvas(20);
    ui::Panel(lifted, "Green").Size(200, 200).At(0, 500).Color("#00FF00");
    ui::Panel(popup, "Red2").Size(200, 200).At(0, 500).Color("#FF0000");

    Surface s = Draw();
    EXPECT_EQ(At(s, {0, 0})[0], 255) << "the popup's canvas is above the later root";
    EXPECT_EQ(At(s, {0, 500})[1], 255) << "the overriding canvas is above the popup";
    popup->object().GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(At(Draw(), {0, 0})[2], 255) << "a disabled canvas draws nothing";
}

TEST_F(RendererTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    auto& root = Screen();
    auto panel = ui::Panel(root, "Panel").Size(400, 400).Color("#FF0000");
    EXPECT_EQ(Red(Draw(), {0, 0}), 255);
    panel.object().GetComponent<Graphic>()->enabled = false;
    EXPECT_EQ(Red(Draw(), {0, 0}), 0);
    // Enabled again before the root is switched off, so the last check fails if an inactive root
    // still draws its children.
    panel.object().GetComponent<Graphic>()->enabled = true;
    root.SetActive(false);
    EXPECT_EQ(Red(Draw(), {0, 0}), 0);
}

TEST_F(RendererTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    auto& root = Screen();
    // A spans x -200 to 200 and B -100 to 300, so they overlap at the centre. The child covers x
    // -175 to -125, clear of B, and the point (-150, -100) shows A alone.
    auto a = ui::Panel(root, "A").Size(400, 400).Color("#FF0000");
    ui::Panel(root, "B").Size(400, 400).At(100, 0).Color("#0000FF");
    ui::Panel(a, "Child").Size(50, 50).At(-150, 100).Color("#00FF00");
    Surface s = Draw();
    EXPECT_EQ(At(s, {-150, -100})[0], 255);
    EXPECT_EQ(At(s, {0, 0})[2], 255) << "B is after A";
    EXPECT_EQ(At(s, {-150, 100})[1], 255) << "a child is over its parent";
    // Reordering moves A behind B in the sibling list, so A is drawn later and now wins the
    // overlap at the centre.
    a.object().SetAsLastSibling();
    EXPECT_EQ(At(Draw(), {0, 0})[0], 255);
}

TEST_F(RendererTest, TruncatedLabelDrawsNoGlyphsPastItsBox) {
    auto& root = Screen();
    // White text on black, one line far too long for its box.
    ui::Label(root, "Name", "Wonderfully long name that cannot fit")
        .Size(400, 100)
        .FontSize(60)
        .Wrap(false)
        .Truncate()
        .Align(TextAlign::Left, TextVerticalAlign::Middle)
        .Color("#FFFFFF");
    Surface s = Draw();
    int inside = 0, outside = 0;
    // Steps of 4 units are one pixel at quarter scale, so no pixel in this band is passed over.
    // Even a faint edge counts, as any red above 0 is a hit, which makes the check for stray
    // glyphs strict.
    for (float x = -540; x < 540; x += 4)
        for (float y = -200; y < 200; y += 4) {
            int v = Red(s, {x, y});
            bool inBox = x >= -200 && x < 200 && y >= -50 && y < 50;
            (inBox ? inside : outside) += v > 0;
        }
    EXPECT_GT(inside, 20) << "the glyphs that fit are drawn";
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, LabelsDrawTheirLayoutInTheirColourAndSize) {
    auto& root = Screen();
    auto small = ui::Label(root, "Small", "Hello").Size(800, 200).At(0, 400).FontSize(40).Color("#FF0000");
    auto big = ui::Label(root, "Big", "Hello").Size(800, 200).At(0, -400).FontSize(120).Color("#FF0000");
    Surface s = Draw();
    // Counts the pixels more than half lit in the 800 x 200 box around the given height, one
    // sample per pixel. Each label stays in its own box, 800 units apart.
    auto count = [&](float cy) {
        int n = 0;
        for (float x = -400; x < 400; x += 4)
            for (float y = cy - 100; y < cy + 100; y += 4) n += Red(s, {x, y}) > 128;
        return n;
    };
    int a = count(400), b = count(-400);
    EXPECT_GT(a, 5);
    // Area grows with the square of the size, about ninefold for 120 against 40. Asking for four
    // times leaves room for thin strokes at the small size that don't pass the half-lit threshold.
    EXPECT_GT(b, 4 * a) << "three times the size covers about nine times the pixels";
    (void)small, (void)big;
}

TEST_F(RendererTest, FilledImagesShowTheirFraction) {
    using M = Image::FillMethod;
    struct Case {
        const char* name;
        M method;
        int origin;
        float amount;
        Vec2 shown, hidden;
    };
    // The image spans -200 to 200 both ways. A quarter from the left fills x -200 to -100, so -150
    // shows and -50 doesn't. The radial cases run clockwise: from the bottom a quarter turn fills
    // the lower left, from the top a half turn fills the right side.
    for (auto c : {Case{"bar from the left", M::Horizontal, 0, 0.25f, {-150, 0}, {-50, 0}},
                   Case{"bar from the right", M::Horizontal, 1, 0.25f, {150, 0}, {50, 0}},
                   Case{"bar from the bottom", M::Vertical, 0, 0.5f, {0, -100}, {0, 100}},
                   Case{"quarter ring from the bottom", M::Radial360, 0, 0.25f, {-100, -100}, {100, -100}},
                   Case{"half ring from the top", M::Radial360, 2, 0.5f, {100, 0}, {-100, 0}},
                   Case{"empty", M::Horizontal, 0, 0, {1000, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        auto& root = Screen();
        ui::Image(root, "Fill", Color::Hex("#FF0000")).Size(400, 400).Filled(c.amount, c.method, c.origin);
        Surface s = Draw();
        // An x of 1000 lies off the screen, whose half width is 540, and marks a case with no
        // filled point to look at.
        if (c.shown.x < 1000) {
            EXPECT_EQ(Red(s, c.shown), 255);
        }
        EXPECT_EQ(Red(s, c.hidden), 0);
        Destroy(root);
        Step();
    }
}

TEST_F(RendererTest, SpritesDrawTheirRectangleAndKeepTheirAspect) {
    auto tex = std::make_shared<media::Texture>(20, 10, 0x0000FFFFu);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) tex->SetPixel(x, y, 0xFF0000FFu);
    auto right = std::make_shared<media::Sprite>(media::Sprite::Whole(tex));
    // Both sprites share one texture; narrowing the rect must limit what is drawn to the red half,
    // with no blue left at the image's centre.
    right->rect = {10, 0, 10, 10};  // the red half
    auto wide = std::make_shared<media::Sprite>(media::Sprite::Whole(tex));

    auto& root = Screen();
    ui::Image(root, "Red").Size(200, 200).At(-300, 0).Sprite(right, {10, 10});
    // A 2:1 picture in a 400 x 400 box is fitted to 400 x 200, so it covers y -100 to 100. The
    // point (200, 150) is in the box but above the picture and has to stay black.
    ui::Image(root, "Wide").Size(400, 400).At(200, 0).Sprite(wide, {20, 10}).PreserveAspect();
    Surface s = Draw();
    EXPECT_EQ(At(s, {-300, 0})[0], 255);
    EXPECT_EQ(At(s, {-300, 0})[2], 0);
    EXPECT_EQ(At(s, {100, 0})[2], 255) << "left half of the wide picture";
    EXPECT_EQ(At(s, {300, 0})[0], 255) << "right half";
    EXPECT_EQ(At(s, {200, 150})[3], 255);
    EXPECT_EQ(At(s, {200, 150})[0] + At(s, {200, 150})[2], 0) << "letterboxed above the picture";
}

TEST_F(RendererTest, RotatedObjectsTurnAboutTheirPivotWithTheirChildren) {
    auto& root = Screen();
    // A positive angle turns counter-clockwise: the 600 x 40 bar becomes 40 wide and 600 tall, and
    // the tip at local (280, 0) lands at (0, 280).
    auto bar = ui::Panel(root, "Bar").Size(600, 40).Color("#FF0000").Rotation(90);
    ui::Panel(bar, "Tip").Size(40, 40).At(280, 0).Color("#00FF00");
    Surface s = Draw();
    EXPECT_EQ(At(s, {0, 200})[0], 255) << "the bar stands upright";
    EXPECT_EQ(At(s, {200, 0})[0], 0);
    EXPECT_EQ(At(s, {0, 280})[1], 255) << "its right end turned to the top";
    EXPECT_EQ(At(s, {280, 0})[1], 0);
}

TEST_F(RendererTest, SavePngWritesThePictureOrSaysWhyNot) {
    ui::Panel(Screen(), "Panel").Size(400, 400).Color("#FF0000");
    // The test doesn't create the shots folder itself, so saving has to work with a path whose
    // folder may not exist yet.
    auto path = std::filesystem::path(harness().dataFolder()) / "shots" / "screen.png";
    auto saved = render::Screenshot(path.string(), 0.1f);
    ASSERT_TRUE(saved) << saved.error;
    auto back = media::LoadImageFile(path);
    ASSERT_TRUE(back.Ok()) << back.error;
    // At scale 0.1 the 1080 x 2340 screen becomes 108 x 234, and (54, 117) is its middle, inside
    // the red panel.
    EXPECT_EQ(back.value->Width(), 108);
    EXPECT_EQ(back.value->Height(), 234);
    EXPECT_EQ(back.value->PixelAt(54, 117), 0xFF0000FFu);

    // A plain file stands where the next path needs a folder, so the write must fail and give a
    // reason. The temporary stream closes at the end of the statement, before the path is used.
    std::ofstream(std::filesystem::path(harness().dataFolder()) / "file") << "x";
    auto failed = render::SavePng(scene(), harness().dataFolder() + "/file/screen.png", 0.1f);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(render::SavePng(scene(), path.string(), 0));
}

TEST_F(RendererTest, FrameDrawerDrawsEachFrameWhileAttached) {
    auto& root = Screen();
    auto panel = ui::Panel(root, "Panel").Size(400, 400).Color("#FF0000");
    // Declared outside the block because the callback holds references to them and the count is
    // read after the drawer is gone.
    int presented = 0, red = 0;
    {
        render::FrameDrawer drawer(runtime(), kScale, [&](const Surface& s) {
            ++presented;
            red = Red(s, {0, 0});
        });
        StepFrames(2);
        EXPECT_EQ(presented, 2);
        EXPECT_EQ(red, 255);
        panel.object().SetActive(false);
        Step();
        EXPECT_EQ(red, 0) << "each frame shows the scene as it is now";
    }
    // The drawer's destructor has run at the end of the block. Two frames and one more make 3, and
    // this frame must not add a fourth.
    Step();
    EXPECT_EQ(presented, 3) << "nothing is drawn once the drawer is gone";
}

}  // namespace

// The components that size or place widgets when a screen starts: the grid packer, the covering
// background, the call-to-action sizers, the self-sizing tooltip and text, and the width estimate.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "support/app/core/AppCoreTest.h"
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/kit/CTATextSize.h"
#include "app/kit/DynamicWidthText.h"
#include "app/kit/TextWidthApproximator.h"
#include "app/kit/UIOrder.h"
#include "app/kit/ZombieTooltip.h"
#include "app/kit/background_resize.h"
#include "app/kit/ctaSizeController.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

// Gives each test a stretched root. The widgets get their references by hand, and most do their
// work in the frames the test steps.
class Widgets : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        root = &ui::Root("Main").Stretch().object();
    }
    engine::SceneObject* root = nullptr;
};

// The expected place of one tile, by its index in the case. Rows go downwards, so y is zero or
// negative.
struct Placed {
    int tile;
    engine::Vec2 at;
};

}  // namespace

TEST_F(Widgets, TheGridPackerPutsEachTileInTheFirstRowWithRoom) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> tiles;
        int rows;
        engine::Vec2 offset;
        std::vector<Placed> placed;  // a tile not listed is not made
        const char* logged;
    };
    using V = engine::Vec2;
    const V one{100, 100};
    // The grid has three columns of 100. After two small tiles a 200 wide one lacks room and opens
    // the next row at -100. The 100 x 300 tile keeps column 0 for three rows, so a full-width tile
    // first fits at -300. A 150 wide tile fills no whole number of columns, so it is left out and
    // takes no room. An offset of 20 makes the step 120, which puts the third column at 240. In
    // the last case the tall tile starts in the final row and is still placed, reaching below the
    // grid.
    for (const auto& c : std::vector<Case>{
             {"small tiles fill a row, then the next",
              {one, one, one, one},
              3,
              {0, 0},
              {{0, {0, 0}}, {1, {100, 0}}, {2, {200, 0}}, {3, {0, -100}}},
              "Place element in line 1 order 0"},
             {"a wide tile beside a small one",
              {one, {200, 100}},
              3,
              {0, 0},
              {{0, {0, 0}}, {1, {100, 0}}},
              "Place element in line 0 order 1"},
             {"a wide tile after two small ones",
              {one, one, {200, 100}},
              3,
              {0, 0},
              {{0, {0, 0}}, {1, {100, 0}}, {2, {0, -100}}},
              "Place element in line 1 order 0"},
             {"a tall tile keeps its column below",
              {{100, 300}, {300, 100}},
              4,
              {0, 0},
              {{0, {0, 0}}, {1, {0, -300}}},
              "Place element in line 0 order 0 with block 2 order down!"},
             {"a 150 tile is skipped",
              {{150, 100}, one},
              3,
              {0, 0},
              {{1, {0, 0}}},
              "Line 1 order 2 is: False"},
             {"spacing from the offset",
              {one, one, one, one, one, one, one, one},
              3,
              {20, -20},
              {{0, {0, 0}},
               {1, {120, 0}},
               {2, {240, 0}},
               {3, {0, -120}},
               {4, {120, -120}},
               {5, {240, -120}},
               {6, {0, -240}},
               {7, {120, -240}}},
              "Place element in line 2 order 1"},
             {"a tall tile in the last row",
              {{300, 100}, {100, 200}, {200, 100}},
              2,
              {0, 0},
              {{0, {0, 0}}, {1, {0, -100}}, {2, {100, -100}}},
              "with block 1 order down!"},
         }) {
        SCOPED_TRACE(c.what);
        // Cleared because several cases expect the same line, and an earlier case could otherwise
        // supply it.
        log().Clear();
        auto& grid = ui::Panel(*root, "Grid").Size(300, 400).object();
        auto& packer = grid.AddComponent<UIOrder>();
        // One entry for each row, all zero for an empty grid. Its length is what limits the number
        // of rows.
        packer.lines.assign(static_cast<size_t>(c.rows), 0);
        packer.offset = c.offset;
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            const V size = c.tiles[i];
            // The packer calls this later, during Step(), when the loop's variables are gone, so
            // the index and the size are captured by value. The pivot at the top left makes the
            // position that of the tile's upper left corner.
            packer.uiElements.push_back({size, [i, size](engine::SceneObject& parent) -> UIElement& {
                                             auto tile =
                                                 ui::Image(parent, "Tile" + std::to_string(i), Theme::lime)
                                                     .Size(size.x, size.y)
                                                     .Pivot(0, 1);
                                             auto& e = tile.object().AddComponent<UIElement>();
                                             e.size = size;
                                             return e;
                                         }});
        }
        Step();
        std::vector<std::string> expected;
        for (auto p : c.placed) {
            expected.push_back("Tile" + std::to_string(p.tile));
            auto* tile = grid.Find("Tile" + std::to_string(p.tile));
            ASSERT_NE(tile, nullptr) << p.tile;
            EXPECT_EQ(engine::Vec2(tile->Rect().anchoredPosition), p.at) << p.tile;
        }
        std::vector<std::string> made;
        // The children are compared as a whole list, which also catches a tile that should have
        // been left out, or one made twice or out of order.
        for (auto& child : grid.children()) made.push_back(child->name());
        EXPECT_EQ(made, expected);
        EXPECT_TRUE(log().Contains(c.logged));
        engine::Destroy(&grid);
        Step();
    }
}

TEST_F(Widgets, TheBackgroundCoversTheCanvasAtItsAspectEveryFrameWhileActive) {
    struct Case {
        bool portrait;
        engine::Vec2 canvas, size;
    };
    // The picture's sides stand as 288 to 512. A canvas of 1080 x 2400 takes the full height and
    // 2400 * 288 / 512 = 1350 in width. At 1080 x 1800 the height alone would give 1012.5, too
    // narrow, so the width leads and the height becomes 1920. Landscape swaps the two sides.
    for (auto c :
         {Case{true, {1080, 2400}, {1350, 2400}}, Case{true, {1080, 1800}, {1080, 1920}},
          Case{false, {2400, 1080}, {2400, 1350}}, Case{false, {1920, 1200}, {1200 * 512.f / 288, 1200}}}) {
        SCOPED_TRACE(c.canvas.x * 10000 + c.canvas.y);
        auto& canvas = ui::Panel(*root, "Canvas").Size(c.canvas.x, c.canvas.y).object();
        auto& back = ui::Image(canvas, "Background", Theme::paper).object();
        auto& fit = back.AddComponent<background_resize>();
        fit.isPortrait = c.portrait;
        fit.rectCanvas = &canvas.Rect();
        Step();
        EXPECT_EQ(back.Rect().rect().width, c.size.x);
        EXPECT_EQ(back.Rect().rect().height, c.size.y);
        engine::Destroy(&canvas);
        Step();
    }
    // The canvas turns: the next frame fits again; once deactivated it no longer follows.
    auto& canvas = ui::Panel(*root, "Canvas").Size(1080, 1800).object();
    auto& back = ui::Image(canvas, "Background", Theme::paper).object();
    auto& fit = back.AddComponent<background_resize>();
    // isPortrait is left at its default here, and the width of 1350 expected below is the portrait
    // result.
    fit.rectCanvas = &canvas.Rect();
    Step();
    canvas.Rect().sizeDelta = {1080, 2400};
    StepFrames(2);
    EXPECT_EQ(back.Rect().rect().width, 1350);
    // Switching off ends the following for good, even though the object is active again right
    // after. A new fit would have brought the width back to 1080.
    back.SetActive(false);
    back.SetActive(true);
    canvas.Rect().sizeDelta = {1080, 1800};
    StepFrames(2);
    EXPECT_EQ(back.Rect().rect().width, 1350);
}

TEST_F(Widgets, TheCallToActionFitsItsTextBetweenItsLimits) {
    struct Case {
        int min, max;
        float text;
        float button, textAfter;
        bool shrinks;
    };
    // The button wants the text's width plus 110, kept between min and max: 250 gives 360, while
    // 200 gives 310 and is raised to 377. When the maximum cuts it short, the text gets what is
    // left, 377 - 110 = 267 or 600 - 110 = 490, and shrinks its font to fit.
    for (auto c : {Case{377, 377, 300, 377, 267, true}, Case{377, 377, 200, 377, 200, false},
                   Case{300, 600, 250, 360, 250, false}, Case{300, 600, 550, 600, 490, true}}) {
        SCOPED_TRACE(c.text);
        auto button = ui::Image(*root, "Cta", Theme::teal).Size(100, 144);
        auto text = ui::Label(button, "Text", "Start playing").Size(c.text, 100).FontSize(40);
        auto& fitter = text.object().AddComponent<engine::ContentSizeFitter>();
        auto& cta = button.object().AddComponent<ctaSizeController>();
        cta.min = c.min, cta.max = c.max;
        cta.rectButton = &button.rect();
        cta.rectText = &text.rect();
        cta.sizeFilter = &fitter;
        // The fit waits one frame for the text to lay out.
        cta.SetEnabled(false);
        // Adding the component enabled it before its fields were set. Switching it off and on
        // starts the fit again, now with the limits and references in place.
        cta.SetEnabled(true);
        EXPECT_EQ(button.rect().rect().width, 100);
        StepFrames(2);
        EXPECT_EQ(button.rect().rect().width, c.button);
        EXPECT_EQ(text.rect().rect().width, c.textAfter);
        EXPECT_EQ(text->autoSize, c.shrinks);
        // The fitter has to be off while the text shrinks, or it would set the width back to the
        // text's natural size. When the text fits, it stays on.
        EXPECT_EQ(fitter.enabled(), !c.shrinks);
        engine::Destroy(&button.object());
        Step();
    }
}

TEST_F(Widgets, TheTooltipBubbleFitsItsText) {
    auto& tip = ZombieTooltip::Build(*root, "Tooltip", "Tap to pair");
    // The static calls below reach the tooltip through Instance, so it has to be the one just
    // built.
    EXPECT_EQ(ZombieTooltip::Instance.Get(), &tip);
    // A short and a long text, so the bubble is seen to follow its content and not a fixed size.
    for (const char* text : {"Tap to pair", "Your partner answered today's poll"}) {
        SCOPED_TRACE(text);
        ZombieTooltip::ShowToolTip_Static(text);
        auto* label = tip.toolTipText.Get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        const float pw = label->preferredWidth(), ph = label->preferredHeight();
        // The extra 207 is 152 of padding plus the 55 by which the label is moved right. For a
        // preferred width of 300 the bubble is 507 wide and the frame sits at 55 - 226 = -171.
        EXPECT_EQ(engine::Vec2(tip.backgroundRectTransform->sizeDelta), (engine::Vec2{pw + 207, ph + 152}));
        EXPECT_EQ(engine::Vec2(tip.fram->anchoredPosition), (engine::Vec2{55 - (pw + 152) / 2, 0}));
        EXPECT_EQ(engine::Vec2(label->object().Rect().anchoredPosition), (engine::Vec2{55, 0}));
        // The text sits inside the bubble, right of the frame.
        const auto bubble = tip.backgroundRectTransform->WorldRect(),
                   words = label->object().Rect().WorldRect();
        EXPECT_GE(words.x, tip.fram->WorldRect().xMax());
        EXPECT_LE(words.xMax(), bubble.xMax());
    }
    ZombieTooltip::HideToolTip_Static();
    EXPECT_FALSE(tip.object().activeSelf());
}

TEST_F(Widgets, ADynamicTextTakesItsOwnWidth) {
    auto box = ui::Image(*root, "Chip", Theme::lime).Size(50, 80);
    // The label stretches with the box and does not wrap, so a box that is too narrow would show
    // up as truncated text.
    auto label = ui::Label(box, "Text").Stretch().Wrap(false).FontSize(40);
    auto& dynamic = box.object().AddComponent<DynamicWidthText>();
    dynamic.textLabel = label;
    dynamic.textRectTransform = &box.rect();
    float previous = 0;
    // Each text extends the one before, so the width must grow strictly at every step. The exact
    // figure depends on the font and is left open.
    for (const char* text : {"Hi", "Hi there", "Hi there, partner"}) {
        SCOPED_TRACE(text);
        dynamic.SetTextAndAdjustWidth(text);
        EXPECT_EQ(label->text(), text);
        EXPECT_GT(box.rect().rect().width, previous);
        previous = box.rect().rect().width;
        EXPECT_FALSE(label->isTruncated());
        EXPECT_TRUE(log().Contains(std::string("text resiz to: ") + text));
    }
}

TEST_F(Widgets, TheWidthEstimateFollowsTheFontsAdvances) {
    auto label = ui::Label(*root, "Probe", "Kept").FontSize(36).Wrap(false);
    TextWidthApproximator::FontAsset inter;
    // The estimate is worked out from the font data without a label. The label then lays out the
    // same word at the same size, and the two may differ by 5 percent.
    const float hello = TextWidthApproximator::TextWidthApproximation("Hello", inter, 36, 0);
    label->SetText("Hello");
    EXPECT_NEAR(hello, label->preferredWidth(), label->preferredWidth() * 0.05f)
        << "close to the shaped width";
    // The four escaped bytes are one emoji in UTF-8. It must be read as a single character and add
    // nothing, neither a fallback width nor four separate ones.
    EXPECT_FLOAT_EQ(TextWidthApproximator::TextWidthApproximation("Hello\xF0\x9F\x98\x80", inter, 36, 0),
                    hello)
        << "a character the font lacks adds nothing";
    // Bold adds its spacing to each letter as hundredths of the font size: 36 * 0.05 = 1.8, or 9
    // for the five letters.
    inter.boldSpacing = 5;
    EXPECT_FLOAT_EQ(TextWidthApproximator::TextWidthApproximation("Hello", inter, 36, 1),
                    hello + 5 * 36 * 0.05f);
    // The label goes back to another word than the one to be measured. Finding "Kept" after the
    // frame proves that the probe estimates its own text without writing it to the label.
    label->SetText("Kept");
    auto& probe = label.object().AddComponent<TextWidthApproximator>();
    probe.text = "Hello";
    probe.textComponent = label;
    Step();
    EXPECT_TRUE(log().Contains("Approximated Width: "));
    EXPECT_EQ(label->text(), "Kept");
    // The Space key logs the estimate of "Hello" in the probe's font and size.
    engine::Input::PressKey(engine::Key::Space);
    Step();
    // The key is pressed before the step because input is read during a frame. The logged number
    // must equal the first, regular estimate, as the bold spacing was set on the test's own font
    // data.
    EXPECT_EQ(log().Count(fmt::format("Hello width : {}", hello)), 1);
}

TEST_F(Widgets, TheCallToActionsTextTakesItsOwnSizeAndTheStartPlayingTerm) {
    LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
    LxLocManager::SetLanguage("English");
    auto button = ui::Image(*root, "Cta", Theme::teal).Size(377, 144);
    ui::Image(button, "Shadow", Theme::tealDeep).Size(377, 144);
    ui::Image(button, "Icon", Theme::white).Size(40, 40);
    // The sizer is never handed this label and has to find it among the button's children, behind
    // the shadow and the icon. Without wrapping, the preferred width does not depend on the
    // starting size of 10.
    auto text = ui::Label(button, "Text", "Play together").Size(10, 10).FontSize(40).Wrap(false);
    auto& sizer = button.object().AddComponent<CTATextSize>();
    Step();
    // Makes sure the natural width differs from the starting one, so the next check cannot pass on
    // a label that was never resized.
    EXPECT_GT(text->preferredWidth(), 10);
    EXPECT_EQ(engine::Vec2(text.rect().sizeDelta),
              (engine::Vec2{text->preferredWidth(), text->preferredHeight()}));
    sizer.ChangeText();
    // The words come from the loaded English table and replace the ones the label was built with.
    EXPECT_EQ(text->text(), "Start playing");
    LxLocManager::SetTable({});
}

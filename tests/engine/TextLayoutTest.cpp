/*
 * Checks how text is measured, split into styled runs, wrapped and cut, first on the layout
 * functions alone and then through labels in a scene. The plain tests compare widths and line
 * counts with each other instead of with fixed pixel values, so they do not depend on exact font
 * metrics. The label tests change text or width on a live label and ask again, which shows that
 * its layout follows the change.
 */
#include "engine/ui/Builder.h"
#include "engine/ui/TextLayout.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

float Width(std::string_view text, Font font, float size = 40) {
    return LayoutText(text, TextStyle{font, size, Color::Black()}, TextSettings{}).width;
}

TEST(TextLayout, PreferredWidthGrowsWithTextAndBoldIsWiderThanLight) {
    EXPECT_TRUE(FontCache::Get().HasFont(Font::Regular)) << FontCache::PathOf(Font::Regular);
    float shortW = Width("Hello", Font::Regular);
    EXPECT_GT(shortW, 40) << "five letters at 40 units are wider than one em";
    EXPECT_GT(Width("Hello there", Font::Regular), shortW);
    EXPECT_GT(Width("Hello there", Font::Bold), Width("Hello there", Font::Light));
    EXPECT_NEAR(Width("Hello", Font::Regular, 80), 2 * shortW, 0.01) << "advances scale with size";
    // The tag has to select the Bold font itself for the two widths to agree, and its own
    // characters must add nothing.
    EXPECT_NEAR(Width("<b>Hello</b>", Font::Regular), Width("Hello", Font::Bold), 0.01);
}

TEST(TextLayout, RichTextTagsStyleRunsAndUnknownTagsStayText) {
    TextStyle base{Font::Light, 30, Color::Black()};
    auto runs = ParseRichText("a<color=#FF000080>b<size=60>c</size></color><br>d <i>", base);
    // The five runs are a, b, c, the break and the tail. Closing size and color back to back
    // leaves no empty run, and the unknown i tag stays in the tail's text.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].style.color, Color::Hex("#FF000080"));
    EXPECT_EQ(runs[2].style.size, 60);
    // An inner tag keeps what the outer one set, so c has both the size and the colour.
    EXPECT_EQ(runs[2].style.color, Color::Hex("#FF000080"));
    EXPECT_TRUE(runs[3].lineBreak);
    EXPECT_EQ(runs[4].text, U"d <i>");
    EXPECT_EQ(runs[4].style.font, Font::Light);
    // A known tag whose value cannot be read, such as size=x, stays as text just like an unknown
    // tag.
    EXPECT_EQ(StripRichText("a<b>b</b><br>c <i> <size=x>"), "ab\nc <i> <size=x>");
}

TEST(TextLayout, LineBreaksWrapAndEllipsis) {
    TextStyle style{Font::Regular, 40, Color::Black()};
    auto one = LayoutText("Hello", style, TextSettings{});
    auto two = LayoutText("Hello<br>world", style, TextSettings{});
    EXPECT_EQ(one.lineCount(), 1u);
    EXPECT_EQ(two.lineCount(), 2u);
    EXPECT_GT(two.height, one.height * 1.9);

    TextSettings narrow;
    narrow.width = 250;
    auto wrapped = LayoutText("the quick brown fox jumps over the lazy dog", style, narrow);
    EXPECT_GT(wrapped.lineCount(), 2u);
    for (auto& l : wrapped.lines) EXPECT_LE(l.width, 250.01f);
    // The space at a break stays at the end of the upper line, so no line may begin with one.
    EXPECT_EQ(wrapped.VisibleText().find("\n "), std::string::npos) << "lines break at spaces";

    TextSettings cut = narrow;
    cut.wrap = false;
    cut.overflow = TextOverflow::Ellipsis;
    auto ell = LayoutText("the quick brown fox jumps", style, cut);
    EXPECT_TRUE(ell.truncated);
    EXPECT_LE(ell.width, 250.01f);
    // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the string.
    EXPECT_EQ(ell.VisibleText().substr(ell.VisibleText().size() - 3), "\u2026");
}

class LabelTest : public testing_support::EngineTest {};

TEST_F(LabelTest, PreferredHeightFollowsWrappingAtTheLabelsWidth) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto label = ui::Label(root, "Body", "one two three four five six seven eight").Width(1000).FontSize(40);
    float oneLine = label->preferredHeight();
    // The width changes after a height was already asked for, so the label must lay its text out
    // again and not repeat the earlier answer.
    label.Width(200);
    EXPECT_GT(label->preferredHeight(), oneLine * 2);
    EXPECT_GT(label->lineCount(), 2);
    label->SetText("short\ntwo");
    label.Width(1000);
    EXPECT_EQ(label->lineCount(), 2);
}

}  // namespace

namespace {

TEST_F(LabelTest, TypedTextShowsItsTagsAndOnlyTheAppsOwnTextsReadMarkup) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto label = ui::Label(root, "Answer").Size(1000, 200).FontSize(40).Wrap(false);
    const std::string typed = "<size=900>big</size> <b>me</b><br>";
    label->SetText(typed);
    // SetText takes the string literally, so even the br tag is shown and the label keeps to one
    // line.
    EXPECT_EQ(label->Layout().VisibleText(), typed);
    EXPECT_EQ(label->lineCount(), 1);
    label->SetMarkup(typed);
    EXPECT_EQ(label->Layout().VisibleText(), "big me\n");
    // Six characters at the label's own 40 units would come to 240 even at a full em each, so
    // passing 500 needs the tag's 900.
    EXPECT_GT(label->preferredWidth(), 500) << "the size tag applies";

    // A text field shows what was typed in the same way.
    auto input = ui::Input(root, "Name").Size(760, 140);
    input->SetText("<color=#FF0000>x</color>");
    EXPECT_EQ(input->textComponent->Layout().VisibleText(), "<color=#FF0000>x</color>");
}

TEST_F(LabelTest, AutoSizeShrinksToFitThenEndsInAnEllipsis) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto label = ui::Label(root, "Title", "Short").Size(600, 100).Wrap(false).Ellipsis().AutoSize(34, 68);
    EXPECT_EQ(label->shownFontSize(), 68) << "a short text takes the largest size";
    float wideAtMax = label->preferredWidth();

    struct Case {
        const char* text;
        bool atSmallest;
    };
    for (auto c : {Case{"A somewhat longer title", false},
                   Case{"A title far too long to fit at any size at all", true}}) {
        SCOPED_TRACE(c.text);
        label->SetText(c.text);
        float size = label->shownFontSize();
        EXPECT_GE(size, 34);
        EXPECT_LT(size, 68);
        // The two cases part here: a text that fits somewhere between 34 and 68 is shown whole,
        // while one too wide even at 34 stays at 34 and is cut.
        EXPECT_EQ(size == 34, c.atSmallest);
        const TextLayout& l = label->Layout();
        EXPECT_LE(l.width, 600.01f);
        EXPECT_EQ(l.truncated, c.atSmallest);
        if (!c.atSmallest) {
            // One size larger no longer fits.
            TextSettings s;
            s.wrap = false;
            // Fitting alone would also hold for a size far too small; this pins the choice to
            // within one unit of the largest that fits.
            EXPECT_GT(LayoutText(c.text, TextStyle{Font::Regular, size + 1, Color::Black()}, s, false).width,
                      600);
        }
        EXPECT_GT(label->preferredWidth(), wideAtMax) << "preferred width is measured at the largest size";
        EXPECT_NEAR(label->preferredHeight(), l.height, 0.01) << "preferred height at the size shown";
    }
}

}  // namespace

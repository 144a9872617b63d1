/*
 * Checks the path from a string to placed glyphs: choosing a face for each character, joining and
 * kerning, ordering mixed directions, breaking lines and placing carets. Lay runs the layout, and
 * the tests read its lines, whose clusters tie ranges of the text to positions and whose glyphs
 * name the face that draws them. Offsets into the text count code points, not bytes. Some tests
 * point faces at other files through the shared FontCache, and they must put them back, since
 * later tests use the same cache.
 */
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/Utf8.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const TextStyle kBody{Font::Regular, 44, Color::Black()};

TextLayout Lay(std::string_view text, TextSettings s = {}, const TextStyle& style = kBody) {
    return LayoutText(text, style, s, false);
}

float Width(std::string_view text) { return Lay(text).width; }

// Gathers the faces in glyph order over all lines, so the first entry belongs to the leftmost
// glyph of the first line when the text is a single run.
std::vector<Face> FacesOf(const TextLayout& l) {
    std::vector<Face> out;
    for (auto& line : l.lines)
        for (auto& g : line.glyphs) out.push_back(g.face);
    return out;
}

TEST(TextShaping, KernedPairsAndLigaturesAreNarrowerThanTheirGlyphsApart) {
    // Inter kerns "AV" and "To" and joins "->" into an arrow.
    for (const char* pair : {"AV", "To", "->"}) {
        SCOPED_TRACE(pair);
        std::string a(pair, 1), b(pair + 1, 1);
        // The half unit of margin keeps a mere rounding difference from passing as kerning.
        EXPECT_LT(Width(pair), Width(a) + Width(b) - 0.5f);
        EXPECT_EQ(Lay(pair).VisibleText(), pair);
    }
    EXPECT_EQ(Lay("->").lines[0].glyphs.size(), 1u);
    EXPECT_EQ(Lay("->").lines[0].clusters.size(), 1u) << "a ligature is one cluster";
    // Inter has no "fi" ligature; Noto Sans, next in the chain, does: one glyph, one cluster.
    auto& fc = FontCache::Get();
    // With its file missing, Inter drops out of the chain and Noto Sans shapes the text. The face
    // is put back before the first ASSERT, because a failed ASSERT leaves the test at once and
    // would leave the override in place.
    fc.OverridePath(Face::InterRegular, "/nonexistent/inter.otf");
    auto fi = Lay("fi");
    fc.OverridePath(Face::InterRegular, "");
    ASSERT_EQ(fi.lines.size(), 1u);
    EXPECT_EQ(fi.lines[0].glyphs.size(), 1u);
    EXPECT_EQ(fi.lines[0].glyphs[0].face, Face::NotoRegular);
    ASSERT_EQ(fi.lines[0].clusters.size(), 1u);
    // The one cluster covers both letters, so the text range is still two long although a single
    // glyph draws it.
    EXPECT_EQ(fi.lines[0].clusters[0].end - fi.lines[0].clusters[0].begin, 2u);
    EXPECT_EQ(fi.VisibleText(), "fi");
    // A face read from another file shapes afresh: nothing shaped on the old file is reused.
    EXPECT_EQ(Lay("fi").lines[0].glyphs.size(), 2u);
    // Inter's slot now reads the Noto file. One glyph instead of the two just seen proves that the
    // result shaped from the earlier file was not kept.
    fc.OverridePath(Face::InterRegular, FontCache::PathOf(Face::NotoRegular));
    auto again = Lay("fi");
    fc.OverridePath(Face::InterRegular, "");
    EXPECT_EQ(again.lines[0].glyphs.size(), 1u);
}

TEST(TextShaping, LettersAndEmojiInterLacksComeFromTheNextFontsOfTheChain) {
    struct Case {
        const char* name;
        std::string text;
        Face face;  // of the glyph the text's middle character draws with
    };
    const Case cases[] = {
        {"latin", "a", Face::InterRegular},
        {"arabic", "\u0645", Face::NotoArabicRegular},
        {"hebrew", "\u05D0", Face::NotoHebrewRegular},
        {"emoji", "\U0001F600", Face::Emoji},
        {"emoji with presentation selector", "\u2764\uFE0F", Face::Emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto faces = FacesOf(Lay(c.text));
        ASSERT_FALSE(faces.empty());
        // The first glyph decides, so the heart followed by its selector must already start with
        // the emoji face.
        EXPECT_EQ(faces.front(), c.face);
        EXPECT_GT(Width(c.text), 10) << "the fallback glyph has a real width";
    }
    // Falling back to another font keeps the weight: bold text gets the bold Arabic face, not the
    // regular one.
    auto bold = FacesOf(Lay("\u0645", {}, TextStyle{Font::Bold, 44, Color::Black()}));
    EXPECT_EQ(bold.front(), Face::NotoArabicBold);
}

TEST(TextShaping, ArabicAndLatinShareALineInVisualOrder) {
    // "Hi" then the Arabic word for hello, then "you": the Arabic reads right to left between them.
    std::u32string arabic = U"\u0645\u0631\u062D\u0628\u0627";
    auto l = Lay("Hi " + utf8::Encode(arabic) + " you");
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& cl = l.lines[0].clusters;
    // Gives the x of the cluster that covers a text offset, or -1 when none does. Clusters keep
    // their range in reading order of the text, while x is where they are drawn, so comparing x
    // values shows the visual order.
    auto at = [&](size_t offset) {
        auto it =
            std::find_if(cl.begin(), cl.end(), [&](auto& c) { return c.begin <= offset && offset < c.end; });
        return it == cl.end() ? -1.f : it->x;
    };
    // With five Arabic letters, the word covers offsets 3 to 7, the space is at 8 and the y of you
    // is at 9.
    size_t a0 = 3, aLast = 3 + arabic.size() - 1, you = 3 + arabic.size() + 1;
    EXPECT_LT(at(0), at(aLast)) << "Latin before the Arabic word";
    EXPECT_LT(at(aLast), at(a0)) << "the Arabic word's first letter is its rightmost";
    EXPECT_LT(at(a0), at(you)) << "Latin after it";
    // Joined forms: the first letter in the word is not the letter on its own.
    auto alone = Lay(utf8::Encode(std::u32string(1, arabic[0])));
    unsigned joined = 0;
    for (auto& g : l.lines[0].glyphs)
        if (g.face == Face::NotoArabicRegular)
            joined = std::max(joined, g.glyphIndex == alone.lines[0].glyphs[0].glyphIndex ? 0u : 1u);
    EXPECT_EQ(joined, 1u);
    EXPECT_EQ(l.VisibleText(), "Hi " + utf8::Encode(arabic) + " you");
}

TEST(TextShaping, ALongLabelWithEmojiWrapsOnlyBetweenCharactersAsSeen) {
    // Every fifth character an emoji, some with a skin tone or joined into one picture.
    const std::string emoji[] = {"\U0001F600", "\U0001F44D\U0001F3FD", "\U0001F469\u200D\U0001F467",
                                 "\u2764\uFE0F", "\U0001F1EB\U0001F1F7"};
    std::string text;
    // Five rounds add 57 bytes, so a hundred rounds reach only 1140 and the count ends the loop,
    // not the size. That gives the 100 emoji counted at the end. There are no spaces, so wrapping
    // has to cut inside the run of letters.
    for (int i = 0; text.size() < 2000 && i < 100; ++i) text += "abcd" + emoji[i % 5];
    std::u32string all = utf8::Decode(text);
    auto starts = utf8::ClusterStarts(all);
    TextSettings s;
    s.width = 333;
    auto l = Lay(text, s);
    ASSERT_GT(l.lines.size(), 10u);
    std::u32string joined;
    for (auto& line : l.lines) {
        SCOPED_TRACE(utf8::Encode(line.text));
        EXPECT_LE(line.width, 333.01f);
        // binary_search needs ascending offsets, and line.begin is an offset into the whole text,
        // the same scale as starts.
        EXPECT_TRUE(std::binary_search(starts.begin(), starts.end(), line.begin))
            << "a line starts a character";
        EXPECT_EQ(utf8::ClusterStarts(line.text).front(), 0u);
        joined += line.text;
    }
    // Joining the lines gives back the exact input because the text holds no line break
    // characters, which a line would leave out.
    EXPECT_EQ(joined, all) << "nothing lost or doubled at the cuts";
    // Each emoji is one cluster with one picture.
    size_t pictures = 0;
    // A skin tone, a joined pair or a flag is several code points but must give one glyph. If the
    // shaper drew the parts separately, the count would pass 100.
    for (auto& line : l.lines)
        for (auto& g : line.glyphs) pictures += g.face == Face::Emoji;
    EXPECT_EQ(pictures, 100u);
}

TEST(TextShaping, LineBreakingRules) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::string shown;
    };
    // A width of 1000 leaves room for the whole text, so only break characters split those lines.
    // At 120 the leading space is no place to break, and the word is cut inside instead. The three
    // malformed bytes give one replacement each. Their literal is split before the b because b is
    // a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"no-break space holds words together", "aaaa bb\u00A0cc", 150, "aaaa \nbb\u00A0cc"},
        {"lone carriage return breaks", "one\rtwo", 1000, "one\ntwo"},
        {"CR LF is one break", "one\r\ntwo", 1000, "one\ntwo"},
        {"line separator breaks", "one\u2028two", 1000, "one\ntwo"},
        {"leading space makes no blank first line", " wonderfully", 120, " won\nderfu\nlly"},
        {"malformed bytes show as replacement",
         "a\xED\xA0\x80"
         "b",
         1000, "a\uFFFD\uFFFD\uFFFDb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextSettings s;
        s.width = c.width;
        auto l = Lay(c.text, s);
        EXPECT_EQ(l.VisibleText(), c.shown);
        EXPECT_FALSE(l.lines.empty() || l.lines[0].text.empty()) << "no blank first line";
    }
}

TEST(TextShaping, CombiningMarksStayWithTheirLetterThroughEllipsisAndCaret) {
    TextSettings s;
    s.wrap = false;
    s.overflow = TextOverflow::Ellipsis;
    // The accents are separate code points after their e, so a cut by code point could part them.
    std::string text = "Cafe\u0301 e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301";
    for (float w : {60.f, 90.f, 120.f, 150.f, 180.f}) {
        s.width = w;
        auto l = Lay(text, s);
        std::u32string shown = utf8::Decode(l.VisibleText());
        ASSERT_GE(shown.size(), 1u);
        EXPECT_EQ(shown.back(), U'\u2026');
        // At a narrow width the ellipsis may stand alone, with no character before it to look at.
        if (shown.size() >= 2) {
            EXPECT_NE(shown[shown.size() - 2], U'e') << "an accent is never cut from its e";
        }
    }
    // Offset 1 lies between the e and its accent, so the caret there stays at the start of the
    // cluster; offset 2 is the first real stop after it.
    auto l = Lay("e\u0301x");
    EXPECT_EQ(l.CaretAt(1).x, l.CaretAt(0).x) << "no caret stop inside a cluster";
    EXPECT_GT(l.CaretAt(2).x, l.CaretAt(0).x);
}

TEST(TextShaping, AMissingFontNarrowsTheChainWithAWarning) {
    auto& fc = FontCache::Get();
    std::string arabic = "\u0645\u0631";
    {
        // The capture starts before the paths change, so it holds the warning whichever later call
        // gives it.
        LogCapture log;
        fc.OverridePath(Face::NotoArabicRegular, "/nonexistent/font.ttf");
        fc.OverridePath(Face::Emoji, "/nonexistent/emoji.ttf");
        auto l = Lay("a " + arabic + " \U0001F600");
        // Two of the five faces are gone. The characters they drew stay in the text, although no
        // emoji glyph comes from the Emoji face.
        EXPECT_EQ(fc.Chain(Font::Regular).size(), 3u);
        EXPECT_EQ(l.VisibleText(), "a " + arabic + " \U0001F600");
        auto faces = FacesOf(l);
        EXPECT_EQ(std::count(faces.begin(), faces.end(), Face::Emoji), 0);
        bool warned = false;
        for (auto& line : log.Lines())
            warned = warned || (line.level == LogLevel::Warning &&
                                line.text.find("/nonexistent/font.ttf") != std::string::npos);
        EXPECT_TRUE(warned);
    }
    // With no face at all text is still laid out, by estimate, and nothing is drawn.
    for (Face f : {Face::InterRegular, Face::NotoRegular, Face::NotoHebrewRegular})
        fc.OverridePath(f, "/nonexistent/" + std::to_string(static_cast<int>(f)));
    EXPECT_FALSE(fc.HasFont(Font::Regular));
    auto none = Lay("Hello \U0001F600");
    EXPECT_GT(none.width, 100);
    EXPECT_EQ(none.VisibleText(), "Hello \U0001F600");
    for (auto& g : none.lines[0].glyphs) EXPECT_FALSE(g.hasFace);
    for (Face f : {Face::InterRegular, Face::NotoRegular, Face::NotoHebrewRegular, Face::NotoArabicRegular,
                   Face::Emoji})
        fc.OverridePath(f, "");
    // Five again shows that all the overrides are undone for the tests that follow.
    EXPECT_EQ(fc.Chain(Font::Regular).size(), 5u);
}

}  // namespace

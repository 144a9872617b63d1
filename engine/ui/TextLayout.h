#pragma once
// Lays text out into lines of positioned glyphs: rich-text runs shaped with HarfBuzz (see
// TextShaper), word wrap at breaking spaces (a word wider than the line is broken between
// clusters), right-to-left runs in visual order, alignment, and overflow (cut lines, or an
// ellipsis at the end of the last line that fits). A cut never splits a cluster. Labels measure
// with it and a renderer draws exactly what it returns.
//
// Coordinates are canvas units relative to the top-left corner of the layout box, x to the
// right and y up, so a glyph's baseline y is negative.
#include <limits>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct TextSettings {
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    float width = kUnlimited;   // the box; unlimited width never wraps
    float height = kUnlimited;  // lines below it are cut unless overflow is Overflow
    bool wrap = true;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 0;  // extra canvas units between lines
};

struct PositionedGlyph {
    Face face = Face::InterRegular;
    bool hasFace = false;     // false: no font loaded, nothing to draw
    unsigned glyphIndex = 0;  // in the face
    TextStyle style;
    float x = 0;         // the glyph's origin
    float baseline = 0;  // y of the glyph's origin (the line's baseline, moved by marks' offsets)
    float advance = 0;   // from x to the right edge of the glyph's cluster
};

// A cluster as laid out: the code points [begin, end) of the text (tags left out, a line break
// counting as the characters it stands for) and where it sits on its line.
struct TextCluster {
    size_t begin = 0, end = 0;
    float x = 0, advance = 0;
    bool rightToLeft = false;
};

struct TextLine {
    std::vector<PositionedGlyph> glyphs;  // in drawing order
    std::vector<TextCluster> clusters;    // in logical order (the ellipsis has begin == end)
    std::u32string text;                  // what the line shows
    size_t begin = 0, end = 0;            // code points of the text on this line
    float x = 0;                          // left edge after alignment
    float width = 0;
    float ascent = 0;
    float descent = 0;  // negative
    float height = 0;
    float baseline = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines with their spacing
    bool truncated = false;
    bool brokeWord = false;  // a word wider than the line was broken between clusters

    size_t lineCount() const { return lines.size(); }
    // The text shown, lines joined with "\n" (after truncation and ellipsis).
    std::string VisibleText() const;
    // Where a caret before code point `offset` stands: its line and x.
    struct Caret {
        const TextLine* line = nullptr;
        float x = 0;
    };
    Caret CaretAt(size_t offset) const;
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings);
inline TextLayout LayoutText(std::string_view text, const TextStyle& style, const TextSettings& settings,
                             bool richText = true) {
    return LayoutText(ParseRichText(text, style, richText), settings);
}

}  // namespace engine

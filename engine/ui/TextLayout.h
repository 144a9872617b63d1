#pragma once
// Lays text out into lines of positioned glyphs: rich-text runs, word wrap at spaces (a word
// wider than the line is broken between letters), alignment, and overflow (cut lines, or an
// ellipsis at the end of the last line that fits). Labels measure with it and a renderer draws
// exactly what it returns.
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
    char32_t codepoint = 0;
    unsigned glyphIndex = 0;  // in the font's face (0 when the font lacks it)
    TextStyle style;
    float x = 0;         // left edge of the glyph's advance
    float baseline = 0;  // y of the baseline
    float advance = 0;
};

struct TextLine {
    std::vector<PositionedGlyph> glyphs;
    float x = 0;  // left edge after alignment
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

    size_t lineCount() const { return lines.size(); }
    // The text shown, lines joined with "\n" (after truncation and ellipsis).
    std::string VisibleText() const;
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings);
inline TextLayout LayoutText(std::string_view text, const TextStyle& style, const TextSettings& settings,
                             bool richText = true) {
    return LayoutText(ParseRichText(text, style, richText), settings);
}

}  // namespace engine

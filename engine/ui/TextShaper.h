#pragma once
// Shapes one line of styled text with HarfBuzz: each character as seen (a letter with its marks,
// an emoji sequence) gets the first face of its style's chain that has it (emoji prefer the colour
// face), right-to-left letters get their own runs, and every run is shaped on its face, so
// kerning, ligatures, mark placement and Arabic joining come out as the font means them.
//
// The result is a list of clusters in logical order: the smallest pieces a cut may make. A
// cluster never splits a character as seen, and a ligature ("fi") is one cluster.
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

struct ShapedGlyph {
    Face face = Face::InterRegular;
    bool hasFace = false;  // false when no face of the chain loaded (nothing is drawn)
    unsigned index = 0;
    float x = 0;  // from the cluster's left edge, canvas units
    float y = 0;  // up from the baseline
};

struct ShapedCluster {
    size_t begin = 0, end = 0;  // code points [begin, end) of the shaped text
    float advance = 0;          // canvas units
    const TextStyle* style = nullptr;
    unsigned char level = 0;  // bidirectional level: odd is right to left
    bool space = false;       // only spaces (drawn as nothing, trimmed at line ends)
    bool breakAfter = false;  // a line may break after it (a breaking space)
    size_t firstGlyph = 0, glyphCount = 0;
};

struct ShapedText {
    std::u32string text;
    std::vector<ShapedCluster> clusters;
    std::vector<ShapedGlyph> glyphs;
    bool rightToLeft = false;  // the paragraph's direction (its first strong letter)
};

// `styles[i]` is the style of text[i]; the pointers must outlive the result.
ShapedText ShapeText(std::u32string text, const std::vector<const TextStyle*>& styles);

// True for characters written right to left (Hebrew, Arabic and their presentation forms).
bool IsRightToLeft(char32_t c);
// Spaces a line may break after (a no-break space is none of them).
bool IsBreakingSpace(char32_t c);

}  // namespace engine

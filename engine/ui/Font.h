#pragma once
// The label fonts (Inter from the system's font folder) and their metrics, read with FreeType.
// Metrics are scaled from font units, so one face serves every size; a renderer asks for the
// face to rasterise glyphs at the size it needs.
#include <memory>
#include <string>
#include <unordered_map>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;

namespace engine {

enum class Font { Regular, Bold, Light };

// The app's names for the label fonts.
namespace fonts {
inline constexpr Font interRegular = Font::Regular;
inline constexpr Font interBold = Font::Bold;
inline constexpr Font interLight = Font::Light;
}  // namespace fonts

struct FontMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, negative
    float lineHeight = 0;
};

class FontCache {
  public:
    static FontCache& Get();
    ~FontCache();

    // "/usr/share/fonts/opentype/inter/Inter-Bold.otf" and so on.
    static std::string PathOf(Font font);

    // Horizontal advance of a character at a font size in canvas units.
    float Advance(Font font, float size, char32_t c);
    FontMetrics Metrics(Font font, float size);
    unsigned GlyphIndex(Font font, char32_t c);
    // The FreeType face, or null when the font file is missing (metrics are then estimated).
    FT_Face Face(Font font);
    bool HasFont(Font font) { return Face(font) != nullptr; }

  private:
    FontCache();
    struct Loaded {
        FT_Face face = nullptr;
        bool tried = false;
        float unitsPerEm = 1000;
        std::unordered_map<char32_t, std::pair<unsigned, float>> glyphs;  // index, advance in units
    };
    Loaded& Load(Font font);
    const std::pair<unsigned, float>& Glyph(Font font, char32_t c);

    FT_Library library_ = nullptr;
    Loaded loaded_[3];
};

}  // namespace engine

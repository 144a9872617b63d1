#pragma once
// The label fonts and their chains. Each style (regular, bold, light) has a chain of faces from
// the system's font folders: Inter first, then Noto Sans (with its Arabic and Hebrew companions)
// for the letters Inter lacks, then Noto Color Emoji for emoji. A face whose file is missing is a
// logged warning and leaves the chain one face shorter; with no face at all text is measured by
// estimate. Faces are read with FreeType (for drawing) and HarfBuzz (for shaping); metrics are in
// font units, so one face serves every size.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct hb_font_t hb_font_t;

namespace engine {

enum class Font { Regular, Bold, Light };

// The app's names for the label fonts.
namespace fonts {
inline constexpr Font interRegular = Font::Regular;
inline constexpr Font interBold = Font::Bold;
inline constexpr Font interLight = Font::Light;
}  // namespace fonts

// Every face a chain may hold.
enum class Face : unsigned char {
    InterRegular,
    InterBold,
    InterLight,
    NotoRegular,
    NotoBold,
    NotoArabicRegular,
    NotoArabicBold,
    NotoHebrewRegular,
    NotoHebrewBold,
    Emoji,
    kCount
};
inline constexpr int kFaceCount = static_cast<int>(Face::kCount);

struct FontMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, negative
    float lineHeight = 0;
};

class FontCache {
  public:
    static FontCache& Get();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // "/usr/share/fonts/opentype/inter/Inter-Bold.otf" and so on.
    static std::string PathOf(Font font);
    static std::string PathOf(Face face);
    // Reads `face` from `path` instead (empty: its usual file) from the next load on; unloads
    // every face so chains are built again. For checking how text behaves without a font.
    void OverridePath(Face face, std::string path);
    // Moves on each time the faces are unloaded, so caches of their glyphs know to start again.
    unsigned generation() const { return generation_; }

    // The faces of a style's chain whose files loaded, in order of preference.
    const std::vector<Face>& Chain(Font font);
    // The face a style draws with when it draws at all (the first of its chain).
    bool HasFont(Font font) { return !Chain(font).empty(); }

    // The face's glyph for a character (0 when the face lacks it or is missing).
    unsigned GlyphIndex(Face face, char32_t c);
    bool Covers(Face face, char32_t c) { return GlyphIndex(face, c) != 0; }
    // The horizontal advance of a character's glyph in font units; 0 when the face lacks it.
    float Advance(Face face, char32_t c);
    float UnitsPerEm(Face face) { return Load(face).unitsPerEm; }
    bool IsColor(Face face) { return face == Face::Emoji; }
    // FreeType and HarfBuzz views of a face; null when its file is missing.
    FT_Face FreeTypeFace(Face face) { return Load(face).ft; }
    hb_font_t* ShapingFont(Face face) { return Load(face).hb; }

    // Line metrics of the style's first face (so a fallback letter does not move the line).
    FontMetrics Metrics(Font font, float size);
    // The estimated advance of a character when a style has no face at all.
    static float EstimatedAdvance(Font font, float size, char32_t c);

  private:
    FontCache();
    struct Loaded {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        bool tried = false;
        float unitsPerEm = 1000;
        std::array<int, 256> latin1;  // -1 until looked up: the common letters without a hash
        std::unordered_map<char32_t, unsigned> glyphs;
        Loaded() { latin1.fill(-1); }
    };
    Loaded& Load(Face face);
    void Unload();

    FT_Library library_ = nullptr;
    std::array<Loaded, kFaceCount> loaded_;
    std::array<std::string, kFaceCount> overrides_;
    std::array<std::vector<Face>, 3> chains_;
    std::array<bool, 3> chainBuilt_{};
    unsigned generation_ = 0;
};

}  // namespace engine

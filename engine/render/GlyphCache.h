#pragma once
// Glyph bitmaps rasterised with FreeType from the faces of the font chains, cached per face,
// pixel size and glyph, so a screen redrawn every frame rasterises each glyph once. Outline
// glyphs become coverage masks; colour emoji come from the face's bitmaps, scaled once to the
// size asked for.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace engine::render {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;                   // from the pen position to the bitmap's left column
    int top = 0;                    // from the baseline up to the bitmap's top row
    std::vector<uint8_t> coverage;  // width * height, row-major (outline glyphs)
    std::vector<uint8_t> rgba;      // width * height * 4, straight alpha (colour glyphs)
    bool color() const { return !rgba.empty(); }
    bool Empty() const { return coverage.empty() && rgba.empty(); }
};

class GlyphCache {
  public:
    static GlyphCache& Get();

    // Glyphs are placed to a quarter of a pixel: `phase` 0..3 shifts the outline right by that
    // many quarters before it is rasterised, so text keeps even spacing at small sizes.
    static constexpr int kPhases = 4;

    // The glyph at `pixelSize` pixels per em (quantised to 1/64 px, at most kMaxPixelSize), drawn
    // smaller when its bitmap would be wider or taller than `maxSide` pixels, or null when the
    // face is missing or the glyph cannot be rendered. Valid until the next call.
    const GlyphBitmap* Find(Face face, float pixelSize, unsigned glyphIndex, int phase = 0,
                            float maxSide = kMaxPixelSize);
    size_t size() const { return cache_.size(); }
    void Clear() { cache_.clear(); }

    // A screen whose text keeps changing size (a scale animation) would grow the cache without
    // end; past this many glyphs it starts again.
    static constexpr size_t kMaxGlyphs = 8192;
    // Larger glyphs (text scaled far up) are drawn at this size rather than taking ever more memory.
    static constexpr float kMaxPixelSize = 2048;
    // No glyph is drawn larger than this many reference units on a side.
    static constexpr float kMaxReferenceSide = 2048;

  private:
    void RenderColor(FT_Face face, float pixelSize, unsigned glyphIndex, int side, GlyphBitmap& out);

    std::unordered_map<uint64_t, GlyphBitmap> cache_;
    unsigned generation_ = 0;
};

}  // namespace engine::render

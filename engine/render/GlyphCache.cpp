#include "engine/render/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>

namespace engine::render {

GlyphCache& GlyphCache::Get() {
    static GlyphCache cache;
    return cache;
}

const GlyphBitmap* GlyphCache::Find(Font font, float pixelSize, unsigned glyphIndex, int phase) {
    if (!(pixelSize > 0) || pixelSize > kMaxPixelSize) return nullptr;
    long size64 = std::lround(pixelSize * 64);
    if (size64 <= 0) return nullptr;
    phase = ((phase % kPhases) + kPhases) % kPhases;
    uint64_t key = (static_cast<uint64_t>(font) << 56) | (static_cast<uint64_t>(size64) << 34) |
                   (static_cast<uint64_t>(phase) << 32) | glyphIndex;
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;

    FT_Face face = FontCache::Get().Face(font);
    if (!face) return nullptr;
    if (cache_.size() >= kMaxGlyphs) cache_.clear();
    GlyphBitmap& out = cache_[key];
    // The shared face only serves unscaled advances elsewhere, so setting its size here is safe.
    if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) return &out;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0) return &out;
    if (phase && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Translate(&face->glyph->outline, phase * 64 / kPhases, 0);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return &out;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return &out;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width], row, out.width);
    }
    return &out;
}

}  // namespace engine::render

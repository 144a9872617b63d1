/*
 * Turns a face, size and glyph number into a bitmap and keeps the result in a hash map. Find packs
 * the normalised request into a 64-bit key, returns a stored bitmap on a hit, and otherwise
 * rasterises an outline itself or hands a colour face to RenderColor. Both paths set the size of
 * the shared FreeType face and fill the map entry in place, so calls must not overlap.
 */
#include "engine/render/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render {

GlyphCache& GlyphCache::Get() {
    static GlyphCache cache;
    return cache;
}

const GlyphBitmap* GlyphCache::Find(Face faceId, float pixelSize, unsigned glyphIndex, int phase,
                                    float maxSide) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(pixelSize > 0) || glyphIndex > 0xFFFF) return nullptr;
    const int side = std::clamp(static_cast<int>(maxSide), 1, static_cast<int>(kMaxPixelSize));
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    long size64 = std::lround(pixelSize * 64);
    if (size64 <= 0) return nullptr;
    FontCache& fonts = FontCache::Get();
    // Every entry belongs to one generation of the font cache. The check has to come before the
    // lookup, or a bitmap from an earlier generation could be returned.
    if (generation_ != fonts.generation()) {
        cache_.clear();
        generation_ = fonts.generation();
    }
    const bool color = fonts.IsColor(faceId);
    // The double remainder brings negative phases into 0..3 as well, so -1 becomes 3. Colour
    // glyphs are not shifted, so one entry serves all four phases.
    phase = color ? 0 : ((phase % kPhases) + kPhases) % kPhases;
    // Face, size, phase, the largest side and the glyph (a font holds at most 65535).
    uint64_t key = (static_cast<uint64_t>(faceId) << 56) | (static_cast<uint64_t>(size64) << 34) |
                   (static_cast<uint64_t>(phase) << 32) | (static_cast<uint64_t>(side) << 16) | glyphIndex;
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;

    FT_Face face = fonts.FreeTypeFace(faceId);
    if (!face) return nullptr;
    // Emptied before the new entry is made, so the reference taken next stays good; pointers
    // handed out by earlier calls die here.
    if (cache_.size() >= kMaxGlyphs) cache_.clear();
    // The entry exists before anything is rasterised. A glyph that fails below, or has no pixels
    // such as a space, stays cached as an empty bitmap and is not tried again, so callers need to
    // check Empty() as well as null.
    GlyphBitmap& out = cache_[key];
    if (color) {
        RenderColor(face, pixelSize, glyphIndex, side, out);
        return &out;
    }
    // The shared face only serves glyph lookups elsewhere, so setting its size here is safe.
    if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) return &out;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0) return &out;
    // A glyph wider or taller than `side` is drawn smaller, so its larger side is `side`.
    const float drawn = std::max(face->glyph->metrics.width, face->glyph->metrics.height) / 64.f;
    if (drawn > side) {
        // Sizes are in 1/64 pixel, since 72 dpi makes a point equal a pixel. A 40 px request
        // (2560) whose glyph measures 50 with a side of 25 becomes 2560 * 25 / 50 = 1280, or 20
        // px.
        size64 = std::max(1L, std::lround(size64 * side / drawn));
        if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) return &out;
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0) return &out;
    }
    // The shift is in 1/64 pixel, so phase 1 moves the outline by 16. It must happen between
    // loading and rendering, while the glyph is still an outline.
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
    // FreeType rows may be padded to a pitch wider than the glyph, so they are copied one at a
    // time into tightly packed rows.
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width], row, out.width);
    }
    return &out;
}

// A colour face holds bitmaps at fixed sizes: the first strike is loaded and scaled to the size
// asked for with an area average, which keeps edges smooth when shrinking a large picture.
void GlyphCache::RenderColor(FT_Face face, float pixelSize, unsigned glyphIndex, int side, GlyphBitmap& out) {
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) return;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_COLOR) != 0) return;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return;
    const float strike = face->available_sizes[0].y_ppem / 64.f;
    if (!(strike > 0)) return;
    const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
    // The smaller ratio wins, so the picture meets both the size and the side limit. A 136 x 128
    // bitmap from a 109 px strike, asked for at 54.5 px, gets k = 0.5 and becomes 68 x 64.
    const float k = std::min(pixelSize / strike, static_cast<float>(side) / std::max(sw, sh));
    out.width = std::max(1, static_cast<int>(std::lround(sw * k)));
    out.height = std::max(1, static_cast<int>(std::lround(sh * k)));
    out.left = static_cast<int>(std::lround(face->glyph->bitmap_left * k));
    out.top = static_cast<int>(std::lround(face->glyph->bitmap_top * k));
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Source pixels per output pixel, taken from the rounded size so that the last column and row
    // end at the source's edge.
    const float fx = static_cast<float>(sw) / out.width, fy = static_cast<float>(sh) / out.height;
    for (int y = 0; y < out.height; ++y) {
        float y0 = y * fy, y1 = (y + 1) * fy;
        for (int x = 0; x < out.width; ++x) {
            float x0 = x * fx, x1 = (x + 1) * fx;
            float acc[4] = {0, 0, 0, 0}, area = 0;
            // The source pixels under this one, each weighted by how much of it they cover.
            for (int sy = static_cast<int>(y0); sy < std::min(sh, static_cast<int>(std::ceil(y1))); ++sy) {
                float wy = std::min<float>(y1, sy + 1) - std::max<float>(y0, sy);
                const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(sy) * bm.pitch;
                for (int sx = static_cast<int>(x0); sx < std::min(sw, static_cast<int>(std::ceil(x1)));
                     ++sx) {
                    // With fx = 2.5, output column 1 spans 2.5 to 5: source column 2 weighs 0.5,
                    // columns 3 and 4 weigh 1 each.
                    float w = wy * (std::min<float>(x1, sx + 1) - std::max<float>(x0, sx));
                    const unsigned char* p = row + sx * 4;  // premultiplied B, G, R, A
                    acc[0] += w * p[2], acc[1] += w * p[1], acc[2] += w * p[0], acc[3] += w * p[3];
                    area += w;
                }
            }
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            if (area <= 0 || acc[3] <= 0) continue;
            float a = acc[3] / area;
            // Dividing by the summed alpha undoes the premultiplication, so transparent neighbours
            // do not darken an edge. One opaque red pixel averaged with one clear pixel stays red
            // 255, with alpha 128.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c] / acc[3] * 255.f), 0L, 255L));
            d[3] = static_cast<uint8_t>(std::clamp(std::lround(a), 0L, 255L));
        }
    }
}

}  // namespace engine::render

#pragma once
// The pixel loops of the software surface: one colour blended over runs of straight-alpha RGBA8
// pixels and through 8-bit coverage masks, in whole numbers. Every instruction set gives the
// same bytes as the one-pixel formula (BlendPixel); the wider ones only do more pixels at a time.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::render {

// The instruction sets the loops can draw with, narrowest first.
enum class Simd { None, Sse2, Avx2 };
// The widest set this machine runs.
Simd BestSimd();
// The set the surface draws with: the widest, unless one was chosen.
Simd ActiveSimd();
// Chooses the set the surface draws with (never wider than the machine runs, so that pictures
// can be compared across sets); returns the one it replaces.
Simd UseSimd(Simd simd);

// x / 255 rounded, for x up to 255 * 255.
inline unsigned Div255(unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Source-over of colour (r, g, b) at alpha A (0..255) onto a straight-alpha pixel, in whole
// numbers: over an opaque pixel (the usual case: the screen is cleared opaque) each channel is
// (c A + d (255 - A)) / 255 rounded; over a translucent one the straight-alpha mix, scaled by
// 255 * 255 so it needs no fractions.
inline void BlendPixel(uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned A) {
    if (A == 0) return;
    const unsigned da = p[3];
    if (A >= 255 || da == 0) {
        p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
        p[3] = static_cast<uint8_t>(std::min(A, 255u));
        return;
    }
    const unsigned inv = 255 - A;
    if (da == 255) {
        p[0] = static_cast<uint8_t>(Div255(r * A + p[0] * inv));
        p[1] = static_cast<uint8_t>(Div255(g * A + p[1] * inv));
        p[2] = static_cast<uint8_t>(Div255(b * A + p[2] * inv));
        return;
    }
    const unsigned sa = A * 255, dw = da * inv, oa = sa + dw;
    p[0] = static_cast<uint8_t>((r * sa + p[0] * dw + oa / 2) / oa);
    p[1] = static_cast<uint8_t>((g * sa + p[1] * dw + oa / 2) / oa);
    p[2] = static_cast<uint8_t>((b * sa + p[2] * dw + oa / 2) / oa);
    p[3] = static_cast<uint8_t>(Div255(oa));
}

// Sets n pixels to one value.
void FillPixels(uint8_t* p, size_t n, const uint8_t v[4], Simd simd = ActiveSimd());

// Blends the opaque colour `v` (its alpha byte 255) at alpha A over n pixels: each pixel as
// BlendPixel(p, v[0], v[1], v[2], A) leaves it.
void BlendRun(uint8_t* p, int n, const uint8_t v[4], int A, Simd simd = ActiveSimd());

// A colour blended through a coverage mask of w x h pixels onto the pixels under it: each pixel
// with coverage m as BlendPixel(p, r, g, b, Div255(m * alpha)) leaves it (coverage 0 leaves it
// as it was). Pitches are in bytes.
struct MaskBlend {
    const uint8_t* mask = nullptr;
    size_t maskPitch = 0;
    uint8_t* dst = nullptr;
    size_t dstPitch = 0;
    int w = 0, h = 0;
    uint8_t r = 0, g = 0, b = 0;
    int alpha = 255;  // 0..255
};
void BlendMask(const MaskBlend& job, Simd simd = ActiveSimd());

// Blends n straight-alpha source pixels (bytes R, G, B, A) over the pixels under them, each
// tinted and faded: as BlendPixel(p, Div255(c * tint) per colour byte, Div255(a * fade)) leaves
// it. Where `solid` is given, a pixel whose value there is not 0 is set to it instead (a kept
// picture's opaque pixels).
struct TexelBlend {
    const uint8_t* texels = nullptr;
    const uint8_t* solid = nullptr;
    uint8_t tint[3] = {255, 255, 255};
    unsigned fade = 255;  // 0..255
};
void BlendTexels(uint8_t* p, int n, const TexelBlend& job, Simd simd = ActiveSimd());

}  // namespace engine::render

// The surface's pixel loops draw several pixels at a time with whatever instructions the machine
// has; whichever they use, every byte must be what the one-pixel source-over formula gives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/Surface.h"
#include "engine/render/SurfaceBlend.h"

using namespace engine;
using namespace engine::render;

namespace {

// Source-over of (r, g, b) at alpha A onto a straight-alpha pixel, written out plainly: x / 255
// rounded to the nearest is (x + 127) / 255.
void Over(uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned A) {
    // Nothing is drawn, so even the colour bytes of a clear pixel must stay; without this return
    // the next branch would overwrite them.
    if (A == 0) return;
    const unsigned da = p[3], c[3] = {r, g, b};
    // With an opaque source, or nothing underneath, the result is the source itself and needs no
    // division.
    if (A == 255 || da == 0) {
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(c[k]);
        p[3] = static_cast<uint8_t>(A);
        return;
    }
    // Over an opaque pixel the alpha stays 255 and is not written. For example, 200 at alpha 128
    // over 100 gives (25600 + 12700 + 127) / 255 = 150.
    if (da == 255) {
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * A + p[k] * (255 - A) + 127) / 255);
        return;
    }
    // The weights are kept scaled by 255 so that rounding happens once per channel. With A and da
    // both 128, sa is 32640, dw is 16256 and oa is 48896, which gives alpha 192; colour 200 over
    // 100 becomes 167. A is at least 1 here, so oa cannot be zero.
    const unsigned sa = A * 255, dw = da * (255 - A), oa = sa + dw;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * sa + p[k] * dw + oa / 2) / oa);
    p[3] = static_cast<uint8_t>((oa + 127) / 255);
}

// The first pixel where two pictures differ, -1 where they are the same.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Pictures of different sizes count as different; the 0 only serves to fail a comparison with
    // -1 and points at no particular pixel.
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i / 4);
    return -1;
}

// Lists the sets this machine can run, so that no test executes instructions it lacks. The
// comparison relies on the enumerators growing with capability: where Sse2 is the best, None and
// Sse2 are tested.
std::vector<Simd> Levels() {
    std::vector<Simd> levels;
    for (Simd s : {Simd::None, Simd::Sse2, Simd::Avx2})
        if (s <= BestSimd()) levels.push_back(s);
    return levels;
}

const char* Name(Simd s) { return s == Simd::None ? "plain" : s == Simd::Sse2 ? "sse2" : "avx2"; }

// What lies under the drawing.
enum class Under { Opaque, Mixed, Translucent };

// Every pixel gets random colour, even where its alpha is 0, so a loop that lets a clear pixel's
// colour through is noticed. In Mixed, about one pixel in eight has a random alpha, one in eight
// is clear and the rest are opaque.
std::vector<uint8_t> Pixels(size_t n, Under under, std::mt19937& rng) {
    std::vector<uint8_t> px(n * 4);
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) px[i * 4 + k] = static_cast<uint8_t>(rng());
        const unsigned roll = rng() % 8;
        uint8_t a = 255;
        if (under == Under::Translucent || (under == Under::Mixed && roll == 0))
            a = static_cast<uint8_t>(rng());
        if (under == Under::Mixed && roll == 1) a = 0;
        px[i * 4 + 3] = a;
    }
    return px;
}

// Coverage as glyphs have it: empty margins, solid strokes, smooth edges between.
enum class Cover { Random, Glyph, Solid, Empty };

uint8_t CoverAt(Cover cover, int x, int y, std::mt19937& rng) {
    switch (cover) {
        case Cover::Random:
            return static_cast<uint8_t>(rng());
        case Cover::Solid:
            return 255;
        case Cover::Empty:
            return 0;
        case Cover::Glyph:
            break;
    }
    // Makes slanted stripes that repeat every 23 columns and shift by two per row: 7 clear, 7
    // solid, 9 edge. At row 0, x = 10 is solid; at row 3 the same x gives band 16, an edge.
    const int band = (x + 2 * y) % 23;
    if (band < 7) return 0;
    if (band < 14) return 255;
    // About a third of the edge pixels are clear, which puts isolated gaps inside groups of
    // covered ones.
    return static_cast<uint8_t>(rng() % 3 ? rng() : 0);
}

// Works out the expected picture once with Over, then has each instruction set draw the same job
// on its own copy of the same background and compares the whole buffer.
TEST(SurfaceBlend, MaskBlendsEqualTheOnePixelFormulaWithEveryInstructionSet) {
    struct Case {
        const char* name;
        int w, h, alpha;
        Cover cover;
        Under under;
    };
    // Each width is odd, so no row divides evenly into groups of 2, 4, 8 or 16 and the handling of
    // leftover pixels is exercised every time.
    const Case cases[] = {
        {"text on a page", 37, 9, 255, Cover::Glyph, Under::Opaque},
        {"faded text", 29, 7, 143, Cover::Glyph, Under::Opaque},
        {"random coverage over anything", 53, 11, 255, Cover::Random, Under::Mixed},
        {"random coverage, faint colour", 45, 6, 3, Cover::Random, Under::Mixed},
        {"over a translucent layer", 19, 5, 200, Cover::Random, Under::Translucent},
        {"wholly covered, opaque colour", 35, 4, 255, Cover::Solid, Under::Mixed},
        {"wholly covered, translucent colour", 21, 4, 128, Cover::Solid, Under::Opaque},
        {"nothing covered", 33, 3, 255, Cover::Empty, Under::Mixed},
        {"one pixel wide", 1, 6, 255, Cover::Random, Under::Opaque},
        {"three pixels wide", 3, 5, 77, Cover::Random, Under::Mixed},
        {"seven pixels wide", 7, 5, 255, Cover::Glyph, Under::Opaque},
        {"fifteen pixels wide", 15, 4, 255, Cover::Random, Under::Opaque},
        {"seventeen pixels wide", 17, 4, 254, Cover::Random, Under::Opaque},
    };
    for (const Case& c : cases) {
        // Moves the drawing 0, 4 or 12 bytes along the row, so the loops meet different
        // alignments.
        for (int offset : {0, 1, 3}) {
            // The seed comes from the case alone, so a failure repeats with the same pixels on the
            // next run.
            std::mt19937 rng(static_cast<unsigned>(c.w * 131 + c.h * 7 + offset));
            // Rows wider than the mask, so that writes past a row's end would show.
            const int stride = c.w + offset + 5, maskPitch = c.w + 3;
            // The extra row at the bottom shows writes that run past the last row of the mask.
            const auto under = Pixels(static_cast<size_t>(stride) * (c.h + 1), c.under, rng);
            std::vector<uint8_t> mask(static_cast<size_t>(maskPitch) * c.h);
            // The mask's padding columns get coverage too, so reading beyond the width would
            // usually draw something visible.
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < maskPitch; ++x)
                    mask[static_cast<size_t>(y) * maskPitch + x] = CoverAt(c.cover, x, y, rng);
            const uint8_t colour[3] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                       static_cast<uint8_t>(rng())};
            auto want = under;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const unsigned m = mask[static_cast<size_t>(y) * maskPitch + x];
                    // Coverage and the colour's alpha are multiplied and rounded before blending,
                    // not blended in two steps: coverage 128 at alpha 143 gives (18304 + 127) /
                    // 255 = 72.
                    Over(&want[(static_cast<size_t>(y) * stride + offset + x) * 4], colour[0], colour[1],
                         colour[2], (m * static_cast<unsigned>(c.alpha) + 127) / 255);
                }
            for (Simd level : Levels()) {
                SCOPED_TRACE(testing::Message() << c.name << ", offset " << offset << ", " << Name(level));
                auto got = under;
                MaskBlend job;
                job.mask = mask.data();
                job.maskPitch = static_cast<size_t>(maskPitch);
                job.dst = got.data() + offset * 4;
                // Both pitches are in bytes: the mask has one byte per pixel, the destination
                // four.
                job.dstPitch = static_cast<size_t>(stride) * 4;
                job.w = c.w, job.h = c.h;
                job.r = colour[0], job.g = colour[1], job.b = colour[2];
                job.alpha = c.alpha;
                BlendMask(job, level);
                ASSERT_EQ(FirstDifference(got, want), -1);
            }
        }
    }
}

// Draws a single colour at one alpha along a run. The buffer has one spare pixel on either side,
// and the run starts at pixel 1, so a write outside it shows in the comparison.
TEST(SurfaceBlend, TranslucentRunsEqualTheOnePixelFormulaWithEveryInstructionSet) {
    struct Case {
        int n, alpha;
        Under under;
    };
    // Lengths that are multiples of four stand beside others that leave a remainder, and alphas 1
    // and 254 sit right next to the two shortcuts in Over.
    const Case cases[] = {{1, 128, Under::Opaque},   {3, 1, Under::Mixed},     {4, 254, Under::Opaque},
                          {9, 77, Under::Mixed},     {16, 200, Under::Opaque}, {31, 13, Under::Translucent},
                          {1080, 90, Under::Opaque}, {517, 166, Under::Mixed}};
    for (const Case& c : cases) {
        std::mt19937 rng(static_cast<unsigned>(c.n * 17 + c.alpha));
        const auto under = Pixels(static_cast<size_t>(c.n) + 2, c.under, rng);
        // The colour's own alpha byte stays at 255; the strength of the run is passed separately.
        const uint8_t v[4] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                              static_cast<uint8_t>(rng()), 255};
        auto want = under;
        for (int i = 0; i < c.n; ++i)
            Over(&want[(1 + static_cast<size_t>(i)) * 4], v[0], v[1], v[2], c.alpha);
        for (Simd level : Levels()) {
            SCOPED_TRACE(testing::Message() << c.n << " pixels at " << c.alpha << ", " << Name(level));
            auto got = under;
            BlendRun(got.data() + 4, c.n, v, c.alpha, level);
            ASSERT_EQ(FirstDifference(got, want), -1);
        }
    }
}

// Checks picture rows, where each texel is tinted and faded before it is blended, unless a kept
// pixel takes its place.
TEST(SurfaceBlend, PicturesBlendEqualTheOnePixelFormulaWithEveryInstructionSet) {
    struct Case {
        const char* name;
        int n;
        unsigned fade;
        uint8_t tint[3];
        bool solid;
        Under under;
        bool margins = false;  // long clear stretches, as around a colour glyph
    };
    const Case cases[] = {
        {"a picture at full strength", 37, 255, {255, 255, 255}, false, Under::Opaque},
        {"faded over anything", 29, 131, {255, 255, 255}, false, Under::Mixed},
        {"an icon in a colour", 23, 255, {29, 154, 158}, false, Under::Opaque},
        {"a faded icon over a translucent layer", 18, 77, {250, 128, 3}, false, Under::Translucent},
        {"kept opaque pixels among soft ones", 41, 255, {255, 255, 255}, true, Under::Mixed},
        {"one pixel", 1, 200, {10, 20, 30}, true, Under::Opaque},
        {"three pixels", 3, 255, {255, 255, 255}, false, Under::Opaque},
        {"a colour glyph's clear margins", 45, 255, {255, 255, 255}, false, Under::Mixed, true},
    };
    for (const Case& c : cases) {
        std::mt19937 rng(static_cast<unsigned>(c.n * 31 + c.fade));
        const auto under = Pixels(static_cast<size_t>(c.n) + 2, c.under, rng);
        // Texels opaque, clear and in between; kept pixels opaque where given, else 0.
        auto texels = Pixels(static_cast<size_t>(c.n), Under::Mixed, rng);
        std::vector<uint8_t> solid(static_cast<size_t>(c.n) * 4, 0);
        for (int i = 0; i < c.n; ++i) {
            // Only the alpha is cleared and the colour stays, so clear texels must be skipped by
            // their alpha. With margins, at least the first 12 of every 16 texels are clear, long
            // enough for whole groups to be empty.
            if (rng() % 4 == 0 || (c.margins && i % 16 < 12)) texels[i * 4 + 3] = 0;
            if (c.solid && rng() % 3 == 0)
                for (int k = 0; k < 4; ++k) solid[i * 4 + k] = k == 3 ? 255 : static_cast<uint8_t>(rng());
        }
        auto want = under;
        for (int i = 0; i < c.n; ++i) {
            uint8_t* p = &want[(1 + static_cast<size_t>(i)) * 4];
            // A kept pixel replaces what is underneath as it stands: texel, tint and fade have no
            // part in it. Its non-zero alpha is what marks it as present.
            if (c.solid && solid[i * 4 + 3]) {
                std::memcpy(p, &solid[i * 4], 4);
                continue;
            }
            const uint8_t* t = &texels[static_cast<size_t>(i) * 4];
            unsigned rgb[3];
            // A tint of 255 leaves a channel unchanged; 200 under a tint of 29 becomes (5800 +
            // 127) / 255 = 23.
            for (int k = 0; k < 3; ++k) rgb[k] = (t[k] * static_cast<unsigned>(c.tint[k]) + 127) / 255;
            // The fade scales only the alpha: a texel alpha of 200 at fade 131 blends at 103.
            Over(p, rgb[0], rgb[1], rgb[2], (t[3] * c.fade + 127) / 255);
        }
        for (Simd level : Levels()) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << Name(level));
            auto got = under;
            TexelBlend job;
            job.texels = texels.data();
            // A null pointer stands for a picture without kept pixels, so the path that never
            // looks at them is tested too.
            job.solid = c.solid ? solid.data() : nullptr;
            std::memcpy(job.tint, c.tint, 3);
            job.fade = c.fade;
            BlendTexels(got.data() + 4, c.n, job, level);
            ASSERT_EQ(FirstDifference(got, want), -1);
        }
    }
}

// A fill stores the four bytes as given and does not blend, which is why a colour with alpha 0
// must also arrive unchanged.
TEST(SurfaceBlend, FillsSetEveryPixelOfTheRunAndNothingAround) {
    constexpr size_t kMost = 1080, kAround = 12;
    // The fixed 64-byte alignment makes each offset mean a known misalignment: offset 1 starts 4
    // bytes past a boundary, on every run.
    alignas(64) static uint8_t buffer[(kMost + 2 * kAround) * 4];
    const uint8_t colours[][4] = {{0x12, 0x34, 0x56, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {9, 8, 7, 0}};
    for (Simd level : Levels()) {
        for (const auto& v : colours) {
            for (size_t n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 31, 33, 64, 100, 1080}) {
                for (size_t offset = 0; offset < kAround; ++offset) {
                    SCOPED_TRACE(testing::Message() << n << " pixels at " << offset << ", " << Name(level));
                    // No test colour contains the byte 0xA5, so both a pixel left out of the run
                    // and one written beside it stand out.
                    std::memset(buffer, 0xA5, sizeof buffer);
                    FillPixels(buffer + offset * 4, n, v, level);
                    // Looks at everything before the run and at least 13 pixels after it. At 1080
                    // pixels both limits come to 1104, the end of the buffer.
                    for (size_t i = 0; i < n + 2 * kAround && i < kMost + 2 * kAround; ++i) {
                        const bool inside = i >= offset && i < offset + n;
                        for (int k = 0; k < 4; ++k)
                            ASSERT_EQ(buffer[i * 4 + k], inside ? v[k] : 0xA5) << "pixel " << i;
                    }
                }
            }
        }
    }
}

// Chooses an instruction set for the surface for one scope.
struct UsingSimd {
    // The choice is shared state outside the object. UseSimd hands back the previous one, and the
    // destructor restores it even when a failed assertion leaves the scope early.
    explicit UsingSimd(Simd s) : before(UseSimd(s)) {}
    ~UsingSimd() { UseSimd(before); }
    Simd before;
};

// Glyphs, a panel and a border with rounded corners drawn on a surface, cut by its edges, by a
// clip, by a rounded or fractional clip, over translucent and opaque pixels: the same picture with
// every set (the edges' coverage included), and where the clip is whole, each glyph pixel the
// formula's.
TEST(SurfaceBlend, GlyphsOnASurfaceAreTheSamePictureWithEveryInstructionSet) {
    constexpr int kW = 71, kH = 43;
    std::mt19937 rng(7);
    const int mw = 29, mh = 17;
    std::vector<uint8_t> mask(static_cast<size_t>(mw) * mh);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) mask[static_cast<size_t>(y) * mw + x] = CoverAt(Cover::Glyph, x, y, rng);
    const PixelRect all{0, 0, kW, kH};
    struct Case {
        const char* name;
        int x, y;
        Clip clip;
        bool whole;  // every pixel of the clip is inside it wholly
    };
    // A negative position makes the surface's first column read from inside the mask: at x = -11,
    // column 0 shows mask column 11.
    const Case cases[] = {
        {"inside", 9, 5, all, true},
        {"cut by the left and top edges", -11, -6, all, true},
        {"cut by the right and bottom edges", 57, 33, all, true},
        {"cut by a clip", 20, 10, Clip(all).Narrowed({25, 12, 13, 9}), true},
        {"cut by a fractional clip", 20, 10, Clip(all).Narrowed({25.4f, 12.5f, 13.2f, 9.7f}), false},
        {"inside a rounded clip", 3, 3, Clip(all).Narrowed({2, 2, 40, 30}, {12, 12, 12, 12}), false},
    };
    const Color colours[] = {Color::Hex("#1D1D1F"), Color{0.02f, 0.6f, 0.62f, 0.45f}};
    for (const Case& c : cases) {
        for (const Color& colour : colours) {
            // Starts empty for every case and colour; the first level fills it and later levels
            // are held against it.
            std::vector<uint8_t> first;
            for (Simd level : Levels()) {
                SCOPED_TRACE(testing::Message() << c.name << ", alpha " << colour.a << ", " << Name(level));
                // Must come before the drawing, because the surface's calls take no level and use
                // the set chosen here.
                UsingSimd using_(level);
                Surface s(kW, kH);
                s.Clear(Color::Hex("#FCFBF8"));
                // The fractional position and rounded corners give partly covered edge pixels, so
                // the edge coverage itself is compared between the sets.
                s.FillRect({5.5f, 4.25f, 50, 30}, Color{0.9f, 0.4f, 0.3f, 0.6f}, {9, 9, 9, 9}, c.clip);
                s.StrokeRect({1.3f, 2.6f, 66.2f, 38.1f}, 2.5f, Color::Hex("#059A9E"), {17, 4, 0, 11.5f},
                             c.clip);
                s.FillRect({30, 20, 40, 20}, Color::Clear(), {}, all);
                // Makes the bottom seven rows translucent, so the glyphs that reach over the
                // bottom edge are blended there by the general formula.
                s.Clear(Color{0.2f, 0.3f, 0.4f, 0.5f}, {0, 36, 71, 7});
                // A copy of the picture just before the glyphs, on which the formula then builds
                // its expected result.
                const auto under = s.pixels();
                s.DrawMask(mask.data(), mw, mh, mw, c.x, c.y, colour, c.clip);
                // Checking None against the formula is enough, since the other sets must equal its
                // picture. Clips that cover pixels partly are left out because the formula below
                // takes no account of clip coverage.
                if (c.whole && level == Simd::None) {
                    auto want = under;
                    const PixelRect k = PixelRect::Intersect(c.clip.rect, all);
                    // Turns the colour's floats into bytes by rounding to the nearest: an alpha of
                    // 0.45 gives 114.75 + 0.5, cut to 115.
                    const unsigned ca = static_cast<unsigned>(colour.a * 255 + 0.5f);
                    const auto byte = [](float v) { return static_cast<unsigned>(v * 255 + 0.5f); };
                    for (int y = static_cast<int>(k.y); y < static_cast<int>(k.bottom()); ++y)
                        for (int x = static_cast<int>(k.x); x < static_cast<int>(k.right()); ++x) {
                            // Pixels inside the clip but outside the mask keep the background, and
                            // skipping them also keeps the mask index within its bounds.
                            if (x < c.x || y < c.y || x >= c.x + mw || y >= c.y + mh) continue;
                            const unsigned m = mask[static_cast<size_t>(y - c.y) * mw + (x - c.x)];
                            Over(&want[(static_cast<size_t>(y) * kW + x) * 4], byte(colour.r), byte(colour.g),
                                 byte(colour.b), (m * ca + 127) / 255);
                        }
                    ASSERT_EQ(FirstDifference(s.pixels(), want), -1);
                }
                if (first.empty()) {
                    first = s.pixels();
                } else {
                    ASSERT_EQ(FirstDifference(s.pixels(), first), -1);
                }
            }
        }
    }
}

}  // namespace

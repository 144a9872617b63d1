// Borders are drawn by runs, with only the pixels an edge crosses worked out one by one; whatever
// the shape, a border must still be exactly the outer shape's fill less the inner one's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/media/Texture.h"
#include "engine/render/Surface.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr int kSize = 240;

// White drawn on black: each pixel's red byte is the drawn coverage.
int Red(const Surface& s, int x, int y) {
    return static_cast<int>(s.pixels()[(static_cast<size_t>(y) * kSize + x) * 4]);
}

TEST(SurfaceBorder, IsTheOuterFillLessTheInnerFillAtEveryPixel) {
    struct Case {
        const char* name;
        PixelRect r;
        float width;
        Radii radii;
        Clip clip;
    };
    const PixelRect all{0, 0, kSize, kSize};
    const Case cases[] = {
        {"pill at a fractional place",
         {20.3f, 40.6f, 200.2f, 71.5f},
         3,
         {35.75f, 35.75f, 35.75f, 35.75f},
         all},
        {"card with mixed corners", {10.5f, 10.25f, 180, 150}, 6.5f, {48, 12, 0, 30}, all},
        {"hairline", {30.1f, 30.9f, 120, 90.3f}, 0.6f, {20, 20, 20, 20}, all},
        {"wider than its corners", {15, 15, 160, 120}, 30, {12, 40, 12, 40}, all},
        {"circle", {60.5f, 60.5f, 101, 101}, 9, {50.5f, 50.5f, 50.5f, 50.5f}, all},
        {"clipped by a rounded shape",
         {5.5f, 5.5f, 220, 200},
         8,
         {60, 60, 60, 60},
         Clip(all).Narrowed({0.5f, 30.25f, 150, 190}, {40, 40, 40, 40})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect inner{c.r.x + c.width, c.r.y + c.width, c.r.w - 2 * c.width, c.r.h - 2 * c.width};
        const Radii innerRadii{std::max(0.f, c.radii.tl - c.width), std::max(0.f, c.radii.tr - c.width),
                               std::max(0.f, c.radii.br - c.width), std::max(0.f, c.radii.bl - c.width)};
        Surface border(kSize, kSize), outer(kSize, kSize), in(kSize, kSize);
        for (Surface* s : {&border, &outer, &in}) s->Clear(Color::Black());
        border.StrokeRect(c.r, c.width, Color::White(), c.radii, c.clip);
        outer.FillRect(c.r, Color::White(), c.radii, c.clip);
        in.FillRect(inner, Color::White(), innerRadii, c.clip);
        int worst = 0, drawn = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int got = Red(border, x, y), want = Red(outer, x, y) - Red(in, x, y);
                worst = std::max(worst, std::abs(got - want));
                drawn += got > 0;
            }
        EXPECT_LE(worst, 2) << "a border pixel differs from the outer fill less the inner one";
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace

// A fill or a border drawn again at the same place keeps the runs its first draws worked out:
// every later draw, in any colour and strength, over anything, is the same to the byte as a
// surface drawing it for the first time; so is one moved by a fraction of a pixel.
TEST(SurfaceKeptShapes, ADrawFromKeptRunsEqualsAFirstDraw) {
    struct Case {
        const char* name;
        PixelRect r;
        float width;  // 0: a fill
        Radii radii;
        Clip clip;
    };
    const PixelRect all{0, 0, kSize, kSize};
    const Case cases[] = {
        {"pill", {20.3f, 40.6f, 200.2f, 71.5f}, 0, {35.75f, 35.75f, 35.75f, 35.75f}, all},
        {"pill's border", {20.3f, 40.6f, 200.2f, 71.5f}, 3, {35.75f, 35.75f, 35.75f, 35.75f}, all},
        {"circle", {60.5f, 60.5f, 101, 101}, 0, {50.5f, 50.5f, 50.5f, 50.5f}, all},
        {"card with mixed corners", {10.5f, 10.25f, 180, 150}, 0, {48, 12, 0, 30}, all},
        {"bar cut by a partial fill",
         {10.2f, 100.7f, 200, 60},
         0,
         {30, 30, 30, 30},
         Clip(all).Narrowed({10.2f, 100.7f, 77.7f, 60})},
        {"border cut by the edge of a list",
         {30.5f, 20.5f, 150, 150},
         5,
         {40, 40, 40, 40},
         Clip(all).Narrowed({0, 60, 240, 80})},
        {"square with fractional edges", {40.4f, 40.6f, 99.3f, 50.2f}, 0, {}, all},
    };
    struct Paint {
        Color under, color;
    };
    const Paint paints[] = {{Color::Hex("#FCFBF8"), Color::Hex("#C9C9C9")},
                            {Color::Hex("#FCFBF8"), Color{0.02f, 0.6f, 0.62f, 0.35f}},
                            {Color::Clear(), Color::Hex("#059A9E")},
                            {Color{1, 0.6f, 0.46f, 0.5f}, Color{0.06f, 0.32f, 0.36f, 0.8f}}};
    auto draw = [](Surface& s, const Case& c, PixelRect r, const Clip& clip, const Paint& p) {
        s.Clear(p.under);
        if (c.width > 0) {
            s.StrokeRect(r, c.width, p.color, c.radii, clip);
        } else {
            s.FillRect(r, p.color, c.radii, clip);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface kept(kSize, kSize);
        for (int round = 0; round < 3; ++round) {
            for (const Paint& p : paints) {
                // Moved a little, and out of its clip (a bar filled wholly, a list scrolled away).
                for (auto [shift, clip] :
                     {std::pair{0.f, c.clip}, std::pair{0.25f, c.clip}, std::pair{0.f, Clip(all)}}) {
                    PixelRect r = c.r;
                    r.x += shift;
                    Surface first(kSize, kSize);
                    draw(kept, c, r, clip, p);
                    draw(first, c, r, clip, p);
                    ASSERT_TRUE(kept.pixels() == first.pixels()) << "round " << round << " shift " << shift;
                }
            }
        }
    }
}

// A picture drawn again at the same place and size keeps its resampling, also for a tinted or
// faded draw (an icon in a colour, a photo fading in): each later draw is the same to the byte as
// a surface drawing it for the first time, and as the same picture drawn unstamped, keeping nothing.
TEST(SurfaceKeptPictures, ATintedOrFadedPictureDrawnAgainEqualsAFirstDraw) {
    media::Texture picture(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            picture.SetPixel(x, y,
                             (x * 7u) << 24 | (y * 11u) << 16 | 0x80u << 8 | ((x + y) % 5 ? 0xFFu : x * 6u));
    const PixelSource src{picture.Pixels().data(), 37, 23, picture.Stamp()};
    const PixelRect from{0, 0, 37, 23}, to{20.3f, 30.7f, 150.4f, 90.2f};
    const PixelRect all{0, 0, kSize, kSize};
    const Color tints[] = {Color::White(), Color::Hex("#1D1D1F"), Color{1, 1, 1, 0.5f},
                           Color{0.02f, 0.6f, 0.62f, 0.7f}};
    Surface kept(kSize, kSize);
    for (int round = 0; round < 3; ++round) {
        for (const Color& tint : tints) {
            for (Color under : {Color::Hex("#FCFBF8"), Color::Clear()}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " tint " << tint.r << "," << tint.a);
                Surface first(kSize, kSize), unkept(kSize, kSize);
                for (Surface* s : {&kept, &first, &unkept}) {
                    s->Clear(under);
                    PixelSource drawn = src;
                    if (s == &unkept) drawn.stamp = 0;  // an unstamped picture keeps nothing
                    s->DrawImage(drawn, from, to, tint, {20, 20, 20, 20}, Clip(all));
                }
                ASSERT_TRUE(kept.pixels() == first.pixels());
                ASSERT_TRUE(kept.pixels() == unkept.pixels());
            }
        }
    }
}

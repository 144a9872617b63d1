#include "engine/render/Surface.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Surface::Surface(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Color Surface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Surface::Clear(Color c) {
    uint8_t v[4] = {static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255)),
                    static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255)),
                    static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255)),
                    static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255))};
    for (size_t i = 0; i < rgba_.size(); i += 4) std::copy(v, v + 4, &rgba_[i]);
}

// Source-over onto straight-alpha pixels.
void Surface::Blend(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    float da = p[3] / 255.f;
    float oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto mix = [&](uint8_t d, float s) {
        float v = (s * a + (d / 255.f) * da * (1 - a)) / oa;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    p[0] = mix(p[0], r);
    p[1] = mix(p[1], g);
    p[2] = mix(p[2], b);
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.f, 1.f) * 255));
}

namespace {

// How much of the pixel centred at (px, py) lies inside the rounded rectangle, approximated from
// the distance to the corner arc (one pixel of smooth edge).
float Coverage(const PixelRect& r, const Radii& rad, float px, float py) {
    float cov = std::clamp(px - r.x + 0.5f, 0.f, 1.f) * std::clamp(r.right() - px + 0.5f, 0.f, 1.f) *
                std::clamp(py - r.y + 0.5f, 0.f, 1.f) * std::clamp(r.bottom() - py + 0.5f, 0.f, 1.f);
    if (cov <= 0) return 0;
    auto corner = [&](float cx, float cy, float radius, bool left, bool top) -> float {
        if (radius <= 0) return 1;
        bool inX = left ? px < cx : px > cx;
        bool inY = top ? py < cy : py > cy;
        if (!inX || !inY) return 1;
        float d = std::hypot(px - cx, py - cy);
        return std::clamp(radius - d + 0.5f, 0.f, 1.f);
    };
    float maxR = std::min(r.w, r.h) / 2;
    float tl = std::min(rad.tl, maxR), tr = std::min(rad.tr, maxR), br = std::min(rad.br, maxR),
          bl = std::min(rad.bl, maxR);
    cov *= corner(r.x + tl, r.y + tl, tl, true, true);
    cov *= corner(r.right() - tr, r.y + tr, tr, false, true);
    cov *= corner(r.right() - br, r.bottom() - br, br, false, false);
    cov *= corner(r.x + bl, r.bottom() - bl, bl, true, false);
    return cov;
}

struct Span {
    int x0, y0, x1, y1;
};

Span Pixels(const PixelRect& r, const PixelRect& clip, int w, int h) {
    PixelRect c = PixelRect::Intersect(r, clip);
    Span s{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
           static_cast<int>(std::ceil(c.right())), static_cast<int>(std::ceil(c.bottom()))};
    s.x0 = std::max(s.x0, 0);
    s.y0 = std::max(s.y0, 0);
    s.x1 = std::min(s.x1, w);
    s.y1 = std::min(s.y1, h);
    return s;
}

float ClipCoverage(const PixelRect& clip, float px, float py) {
    return std::clamp(px - clip.x + 0.5f, 0.f, 1.f) * std::clamp(clip.right() - px + 0.5f, 0.f, 1.f) *
           std::clamp(py - clip.y + 0.5f, 0.f, 1.f) * std::clamp(clip.bottom() - py + 0.5f, 0.f, 1.f);
}

}  // namespace

void Surface::FillRect(const PixelRect& r, Color c, Radii radii, const PixelRect& clip) {
    if (r.Empty() || c.a <= 0) return;
    Span s = Pixels(r, clip, width_, height_);
    bool rounded = radii.Any();
    for (int y = s.y0; y < s.y1; ++y) {
        float py = y + 0.5f;
        for (int x = s.x0; x < s.x1; ++x) {
            float px = x + 0.5f;
            float cov = rounded ? Coverage(r, radii, px, py) : Coverage(r, Radii{}, px, py);
            cov *= ClipCoverage(clip, px, py);
            if (cov > 0) Blend(x, y, c.r, c.g, c.b, c.a * cov);
        }
    }
}

void Surface::DrawImage(const PixelSource& src, const PixelRect& from, const PixelRect& to, Color tint,
                        Radii radii, const PixelRect& clip) {
    if (!src.rgba || src.width <= 0 || src.height <= 0 || to.Empty() || from.Empty() || tint.a <= 0) return;
    Span s = Pixels(to, clip, width_, height_);
    float sx = from.w / to.w, sy = from.h / to.h;
    auto sample = [&](int ix, int iy, int ch) {
        ix = std::clamp(ix, 0, src.width - 1);
        iy = std::clamp(iy, 0, src.height - 1);
        return src.rgba[(static_cast<size_t>(iy) * src.width + ix) * 4 + ch] / 255.f;
    };
    for (int y = s.y0; y < s.y1; ++y) {
        float py = y + 0.5f;
        float v = from.y + (py - to.y) * sy - 0.5f;
        int v0 = static_cast<int>(std::floor(v));
        float fv = v - v0;
        v0 = std::clamp(v0, static_cast<int>(std::floor(from.y)),
                        static_cast<int>(std::ceil(from.bottom())) - 1);
        int v1 = std::min(v0 + 1, static_cast<int>(std::ceil(from.bottom())) - 1);
        for (int x = s.x0; x < s.x1; ++x) {
            float px = x + 0.5f;
            float cov = Coverage(to, radii, px, py) * ClipCoverage(clip, px, py);
            if (cov <= 0) continue;
            float u = from.x + (px - to.x) * sx - 0.5f;
            int u0 = static_cast<int>(std::floor(u));
            float fu = u - u0;
            u0 = std::clamp(u0, static_cast<int>(std::floor(from.x)),
                            static_cast<int>(std::ceil(from.right())) - 1);
            int u1 = std::min(u0 + 1, static_cast<int>(std::ceil(from.right())) - 1);
            float px4[4];
            // Interpolate premultiplied so transparent texels do not bleed their colour.
            float a00 = sample(u0, v0, 3), a10 = sample(u1, v0, 3), a01 = sample(u0, v1, 3),
                  a11 = sample(u1, v1, 3);
            float w00 = (1 - fu) * (1 - fv), w10 = fu * (1 - fv), w01 = (1 - fu) * fv, w11 = fu * fv;
            float a = a00 * w00 + a10 * w10 + a01 * w01 + a11 * w11;
            for (int ch = 0; ch < 3; ++ch) {
                float pm = sample(u0, v0, ch) * a00 * w00 + sample(u1, v0, ch) * a10 * w10 +
                           sample(u0, v1, ch) * a01 * w01 + sample(u1, v1, ch) * a11 * w11;
                px4[ch] = a > 0 ? pm / a : 0;
            }
            Blend(x, y, px4[0] * tint.r, px4[1] * tint.g, px4[2] * tint.b, a * tint.a * cov);
        }
    }
}

void Surface::DrawMask(const uint8_t* mask, int mw, int mh, int pitch, int x0, int y0, Color color,
                       const PixelRect& clip) {
    if (!mask || color.a <= 0) return;
    PixelRect r{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(mw),
                static_cast<float>(mh)};
    Span s = Pixels(r, clip, width_, height_);
    for (int y = s.y0; y < s.y1; ++y) {
        const uint8_t* row = mask + static_cast<size_t>(y - y0) * pitch;
        for (int x = s.x0; x < s.x1; ++x) {
            uint8_t m = row[x - x0];
            if (m) Blend(x, y, color.r, color.g, color.b, color.a * (m / 255.f));
        }
    }
}

}  // namespace engine::render

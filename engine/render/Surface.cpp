#include "engine/render/Surface.h"

#include "engine/render/SurfaceBlend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <numbers>

namespace engine::render {

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Clip Clip::Narrowed(const PixelRect& r, Radii radii) const {
    Clip c = *this;
    c.rect = PixelRect::Intersect(rect, r);
    if (radii.Any()) {
        c.shape = r;
        c.shapeRadii = radii;
    }
    return c;
}

Transform Transform::Rotation(float degrees, float cx, float cy) {
    float t = degrees * std::numbers::pi_v<float> / 180;
    float cs = std::cos(t), sn = std::sin(t);
    // y grows downwards, so a counter-clockwise turn maps the right-hand direction upwards.
    Transform m;
    m.a = cs, m.b = -sn, m.c = sn, m.d = cs;
    m.tx = cx - cs * cx - sn * cy;
    m.ty = cy + sn * cx - cs * cy;
    return m;
}

Transform Transform::After(const Transform& i) const {
    Transform m;
    m.a = a * i.a + c * i.b;
    m.b = b * i.a + d * i.b;
    m.c = a * i.c + c * i.d;
    m.d = b * i.c + d * i.d;
    m.tx = a * i.tx + c * i.ty + tx;
    m.ty = b * i.tx + d * i.ty + ty;
    return m;
}

Transform Transform::Inverse() const {
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    Transform m;
    m.a = d / det, m.b = -b / det, m.c = -c / det, m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

PixelRect Transform::Bounds(const PixelRect& r) const {
    float xs[4], ys[4];
    Apply(r.x, r.y, xs[0], ys[0]);
    Apply(r.right(), r.y, xs[1], ys[1]);
    Apply(r.right(), r.bottom(), xs[2], ys[2]);
    Apply(r.x, r.bottom(), xs[3], ys[3]);
    float x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    float y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    return {x0, y0, x1 - x0, y1 - y0};
}

thread_local int Surface::drawingThread = 0;

Surface::Surface(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {}

void Surface::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    for (Keeping& k : keeping_) k.shapes.clear();
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
}

Color Surface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// A 0..1 alpha as 0..255.
inline unsigned AlphaByte(float a) {
    return a <= 0 ? 0u : static_cast<unsigned>(std::min(a, 1.f) * 255.f + 0.5f);
}

inline void Blend(uint8_t* p, float r, float g, float b, float a) {
    BlendPixel(p, ToByte(r), ToByte(g), ToByte(b), AlphaByte(a));
}

// A rectangle with rounded corners (radii limited to half the shorter side) and its coverage of
// pixels, with one pixel of smooth edge.
struct Rounded {
    PixelRect r;
    float tl = 0, tr = 0, br = 0, bl = 0;

    Rounded(const PixelRect& rect, const Radii& rad) : r(rect) {
        float maxR = std::max(0.f, std::min(r.w, r.h) / 2);
        tl = std::clamp(rad.tl, 0.f, maxR);
        tr = std::clamp(rad.tr, 0.f, maxR);
        br = std::clamp(rad.br, 0.f, maxR);
        bl = std::clamp(rad.bl, 0.f, maxR);
    }

    float Coverage(float px, float py) const {
        float cov = std::clamp(px - r.x + 0.5f, 0.f, 1.f) * std::clamp(r.right() - px + 0.5f, 0.f, 1.f) *
                    std::clamp(py - r.y + 0.5f, 0.f, 1.f) * std::clamp(r.bottom() - py + 0.5f, 0.f, 1.f);
        if (cov <= 0) return 0;
        auto corner = [&](float cx, float cy, float radius, bool left, bool top) -> float {
            if (radius <= 0) return 1;
            bool inX = left ? px < cx : px > cx;
            bool inY = top ? py < cy : py > cy;
            if (!inX || !inY) return 1;
            float dx = px - cx, dy = py - cy;
            return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
        };
        cov *= corner(r.x + tl, r.y + tl, tl, true, true);
        cov *= corner(r.right() - tr, r.y + tr, tr, false, true);
        cov *= corner(r.right() - br, r.bottom() - br, br, false, false);
        cov *= corner(r.x + bl, r.bottom() - bl, bl, true, false);
        return cov;
    }

    // Coverage(x + 0.5, py) of the n pixels from column x on, into `out`: the same floats as
    // pixel by pixel (the same operations in the same order, each lane rounded alike), four
    // pixels at a time where the machine can. A border's or a corner's edge pixels are worked out
    // so on every draw that keeps no runs.
    void CoverageRow(float py, int x, int n, float* out) const {
        int i = 0;
#if defined(__SSE2__)
        const float rows = std::clamp(py - r.y + 0.5f, 0.f, 1.f),
                    rowsBelow = std::clamp(r.bottom() - py + 0.5f, 0.f, 1.f);
        // The corners whose rows these are, in the order Coverage multiplies them in.
        struct Arc {
            float cx, dy2, radius;
            bool left;
        };
        Arc arcs[4];
        int count = 0;
        auto arc = [&](float cx, float cy, float radius, bool left, bool top) {
            if (radius <= 0 || !(top ? py < cy : py > cy)) return;
            const float dy = py - cy;
            arcs[count++] = {cx, dy * dy, radius, left};
        };
        arc(r.x + tl, r.y + tl, tl, true, true);
        arc(r.right() - tr, r.y + tr, tr, false, true);
        arc(r.right() - br, r.bottom() - br, br, false, false);
        arc(r.x + bl, r.bottom() - bl, bl, true, false);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), half = _mm_set1_ps(0.5f);
        auto clamp = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, zero), one); };
        const __m128 left = _mm_set1_ps(r.x), right = _mm_set1_ps(r.right());
        // The last one to three pixels too (most edges are one pixel wide): the lanes past the
        // end are worked out and dropped.
        for (; ActiveSimd() != Simd::None && i < n; i += 4) {
            const __m128 px = _mm_add_ps(
                _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x + i), _mm_setr_epi32(0, 1, 2, 3))), half);
            const __m128 sides =
                _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(clamp(_mm_add_ps(_mm_sub_ps(px, left), half)),
                                                 clamp(_mm_add_ps(_mm_sub_ps(right, px), half))),
                                      _mm_set1_ps(rows)),
                           _mm_set1_ps(rowsBelow));
            __m128 cov = sides;
            for (int k = 0; k < count; ++k) {
                const Arc& a = arcs[k];
                const __m128 cx = _mm_set1_ps(a.cx);
                const __m128 in = a.left ? _mm_cmplt_ps(px, cx) : _mm_cmpgt_ps(px, cx);
                const __m128 dx = _mm_sub_ps(px, cx);
                const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_set1_ps(a.dy2)));
                const __m128 v = clamp(_mm_add_ps(_mm_sub_ps(_mm_set1_ps(a.radius), d), half));
                cov = _mm_mul_ps(cov, _mm_or_ps(_mm_and_ps(in, v), _mm_andnot_ps(in, one)));
            }
            const __m128 got = _mm_and_ps(_mm_cmpgt_ps(sides, zero), cov);
            if (i + 4 <= n) {
                _mm_storeu_ps(out + i, got);
            } else {
                float lanes[4];
                _mm_storeu_ps(lanes, got);
                std::memcpy(out + i, lanes, static_cast<size_t>(n - i) * sizeof(float));
            }
        }
#endif
        for (; i < n; ++i) out[i] = Coverage(static_cast<float>(x + i) + 0.5f, py);
    }

    // Columns [a, b) of the row centred at py outside which the coverage is surely zero: left of
    // a corner's arc (and a pixel more, to stay on the safe side) nothing is covered.
    void Reach(float py, int& a, int& b) const {
        auto reach = [&](float radius, float cy) {
            float dy = py - cy, o = radius + 0.5f;
            return o * o > dy * dy ? std::sqrt(o * o - dy * dy) : 0.f;
        };
        float left = r.x, right = r.right();
        if (tl > 0 && py < r.y + tl) {
            left = r.x + tl - reach(tl, r.y + tl);
        } else if (bl > 0 && py > r.bottom() - bl) {
            left = r.x + bl - reach(bl, r.bottom() - bl);
        }
        if (tr > 0 && py < r.y + tr) {
            right = r.right() - tr + reach(tr, r.y + tr);
        } else if (br > 0 && py > r.bottom() - br) {
            right = r.right() - br + reach(br, r.bottom() - br);
        }
        a = static_cast<int>(std::floor(left)) - 1;
        b = static_cast<int>(std::ceil(right)) + 1;
    }

    // The pixel columns [a, b) of the row centred at py that no side or corner crosses: there
    // the coverage is the same for every pixel.
    void Interior(float py, int& a, int& b) const {
        // Within a corner's rows, the pixels wholly inside its arc are interior too.
        auto inset = [&](float radius, float cy) {
            float dy = py - cy, in = radius - 0.5f;
            return radius - (in * in > dy * dy ? std::sqrt(in * in - dy * dy) : 0.f);
        };
        float lr = py < r.y + tl          ? inset(tl, r.y + tl)
                   : py > r.bottom() - bl ? inset(bl, r.bottom() - bl)
                                          : 0;
        float rr = py < r.y + tr          ? inset(tr, r.y + tr)
                   : py > r.bottom() - br ? inset(br, r.bottom() - br)
                                          : 0;
        float left = std::max(r.x + 0.5f, r.x + lr);
        float right = std::min(r.right() - 0.5f, r.right() - rr);
        a = static_cast<int>(std::ceil(left - 0.5f));
        b = static_cast<int>(std::floor(right - 0.5f)) + 1;
    }
};

float SectorCoverage(const Sector& s, float px, float py) {
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    if (s.sweep <= 0) return 0;
    if (s.sweep >= kTwoPi - 1e-4f) return 1;
    float dx = px - s.cx, dy = py - s.cy;
    float dist = std::hypot(dx, dy);
    float t = std::fmod(std::atan2(dy, dx) - s.start, kTwoPi);
    if (t < 0) t += kTwoPi;
    // Distance to the nearer bounding ray gives one pixel of smooth edge.
    if (t <= s.sweep) {
        float d = std::min(std::min(t, s.sweep - t), kQuarter);
        return std::clamp(0.5f + dist * std::sin(d), 0.f, 1.f);
    }
    float d = std::min(std::min(t - s.sweep, kTwoPi - t), kQuarter);
    return std::clamp(0.5f - dist * std::sin(d), 0.f, 1.f);
}

// The coverage of a shape inside a clip, pixel by pixel, and the run of each row where it is
// constant (most of a panel), so the inner loops need not evaluate it per pixel.
struct Coverer {
    Rounded shape;
    Rounded clipRect;
    Rounded clipShape;
    bool hasClipShape;
    const Sector* sector;

    Coverer(const PixelRect& r, const Radii& radii, const Clip& clip)
        : shape(r, radii),
          clipRect(clip.rect, {}),
          clipShape(clip.shape, clip.shapeRadii),
          hasClipShape(clip.shapeRadii.Any()),
          sector(clip.hasSector ? &clip.sector : nullptr) {}

    float At(float px, float py) const {
        float c = shape.Coverage(px, py);
        if (c <= 0) return 0;
        c *= clipRect.Coverage(px, py);
        if (c > 0 && hasClipShape) c *= clipShape.Coverage(px, py);
        if (c > 0 && sector) c *= SectorCoverage(*sector, px, py);
        return c;
    }

    // At(x + 0.5, py) of the n pixels (at most 64) from column x on, into `out`: the same floats,
    // the shape's and the clip's coverage worked out a stretch at a time (pixel by pixel without
    // wide instructions, so that pictures drawn both ways can be compared).
    void AtRow(float py, int x, int n, float* out) const {
        if (sector || ActiveSimd() == Simd::None) {
            for (int i = 0; i < n; ++i) out[i] = At(static_cast<float>(x + i) + 0.5f, py);
            return;
        }
        float rect[64], rounded[64];
        shape.CoverageRow(py, x, n, out);
        clipRect.CoverageRow(py, x, n, rect);
        if (hasClipShape) clipShape.CoverageRow(py, x, n, rounded);
        for (int i = 0; i < n; ++i) {
            float c = out[i];
            if (c <= 0) {
                out[i] = 0;
                continue;
            }
            c *= rect[i];
            if (c > 0 && hasClipShape) c *= rounded[i];
            out[i] = c;
        }
    }

    // The clip alone, for drawing through a transform.
    float ClipAt(float px, float py) const {
        float c = clipRect.Coverage(px, py);
        if (c > 0 && hasClipShape) c *= clipShape.Coverage(px, py);
        if (c > 0 && sector) c *= SectorCoverage(*sector, px, py);
        return c;
    }

    // Columns [a, b) of the row centred at py where the clip covers every pixel whole, so that a
    // pixel's coverage there is the shape's alone (edge pixels are mostly inside the clip).
    void ClipWhole(float py, int& a, int& b) const {
        a = b = 0;
        if (sector) return;
        clipRect.Interior(py, a, b);
        if (hasClipShape) {
            int a2, b2;
            clipShape.Interior(py, a2, b2);
            a = std::max(a, a2), b = std::min(b, b2);
        }
        if (a >= b || ClipAt(a + 0.5f, py) < 1) a = b = 0;
    }

    void Interior(float py, int& a, int& b) const {
        if (sector) {
            a = b = 0;
            return;
        }
        int a2, b2;
        shape.Interior(py, a, b);
        clipRect.Interior(py, a2, b2);
        a = std::max(a, a2), b = std::min(b, b2);
        if (hasClipShape) {
            clipShape.Interior(py, a2, b2);
            a = std::max(a, a2), b = std::min(b, b2);
        }
    }
};

struct Span {
    int x0, y0, x1, y1;
};

Span Pixels(const PixelRect& r, const PixelRect& clip, int w, int h) {
    PixelRect c = PixelRect::Intersect(r, clip);
    if (c.Empty()) return {0, 0, 0, 0};
    Span s{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
           static_cast<int>(std::ceil(c.right())), static_cast<int>(std::ceil(c.bottom()))};
    s.x0 = std::max(s.x0, 0);
    s.y0 = std::max(s.y0, 0);
    s.x1 = std::min(s.x1, w);
    s.y1 = std::min(s.y1, h);
    return s;
}

// Whether every pixel of `s` lies wholly inside `r`, so its coverage there is whole.
bool WholePixels(const Span& s, const PixelRect& r) {
    return r.x <= s.x0 && r.y <= s.y0 && r.right() >= s.x1 && r.bottom() >= s.y1;
}

// What the runs of a shape `r` (its pixels `s`) depend on in a plain rectangular clip inside the
// surface: the clip's rectangle, or nothing (an empty rectangle) when it holds the shape whole,
// as any other such clip does. False for a rounded or sector clip, whose runs are not kept.
bool ClipOfRuns(const Clip& clip, const PixelRect& r, const Span& s, const PixelRect& surface,
                PixelRect& key) {
    if (clip.shapeRadii.Any() || clip.hasSector) return false;
    if (s.x0 == std::floor(r.x) && s.y0 == std::floor(r.y) && s.x1 == std::ceil(r.right()) &&
        s.y1 == std::ceil(r.bottom()) && WholePixels(s, clip.rect)) {
        key = {};
        return true;
    }
    key = clip.rect;
    return clip.rect.x >= 0 && clip.rect.y >= 0 && clip.rect.right() <= surface.w &&
           clip.rect.bottom() <= surface.h;
}

// Blends the opaque colour `v` at strength alpha * coverage over n pixels: the same bytes as
// blending each pixel on its own.
inline void BlendCovered(uint8_t* p, int n, const uint8_t v[4], float alpha, float coverage) {
    const int A = static_cast<int>(std::min(alpha * coverage, 1.f) * 255.f + 0.5f);
    if (A <= 0) return;
    if (n == 1) {
        BlendPixel(p, v[0], v[1], v[2], static_cast<unsigned>(A));
    } else if (A >= 255) {
        FillPixels(p, static_cast<size_t>(n), v);
    } else {
        BlendRun(p, n, v, A);
    }
}

// Calls pixel(x, y, coverage) for every touched pixel of `s`, and row(y, x0, x1, coverage) for
// the runs of constant coverage.
template <class PixelFn, class RowFn>
void Scan(const Coverer& cv, const Span& s, PixelFn&& pixel, RowFn&& row) {
    for (int y = s.y0; y < s.y1; ++y) {
        float py = y + 0.5f;
        int a, b;
        cv.Interior(py, a, b);
        a = std::clamp(a, s.x0, s.x1);
        b = std::clamp(b, a, s.x1);
        if (a == b) a = b = s.x1;
        int lo, hi, wa, wb;
        cv.shape.Reach(py, lo, hi);
        lo = std::max(lo, s.x0), hi = std::min(hi, s.x1);
        cv.ClipWhole(py, wa, wb);
        // Pixels [xa, xb) one by one, left to right, their coverage worked out a stretch at a
        // time: where the clip covers them whole, it is the shape's.
        auto stretch = [&](int xa, int xb, bool whole) {
            float cov[64];
            for (int x = xa; x < xb; x += 64) {
                const int n = std::min(64, xb - x);
                if (whole) {
                    cv.shape.CoverageRow(py, x, n, cov);
                } else {
                    cv.AtRow(py, x, n, cov);
                }
                for (int k = 0; k < n; ++k)
                    if (cov[k] > 0) pixel(x + k, y, cov[k]);
            }
        };
        auto each = [&](int xa, int xb) {
            if (xa >= xb) return;
            const int ma = std::clamp(wa, xa, xb), mb = std::clamp(wb, ma, xb);
            stretch(xa, ma, false);
            stretch(ma, mb, true);
            stretch(mb, xb, false);
        };
        each(lo, std::min(a, hi));
        if (a < b) {
            float c = cv.At(a + 0.5f, py);
            if (c > 0) row(y, a, b, c);
        }
        each(std::max(b, lo), hi);
    }
}

// Bilinear sample of straight-alpha RGBA at (u, v) in texel centres, kept within [lo, hi].
struct Texel {
    float r, g, b, a;
};
Texel Sample(const PixelSource& src, float u, float v, int uLo, int uHi, int vLo, int vHi) {
    u -= 0.5f, v -= 0.5f;
    int u0 = std::clamp(static_cast<int>(std::floor(u)), uLo, uHi),
        v0 = std::clamp(static_cast<int>(std::floor(v)), vLo, vHi);
    float fu = std::clamp(u - u0, 0.f, 1.f), fv = std::clamp(v - v0, 0.f, 1.f);
    int u1 = std::min(u0 + 1, uHi), v1 = std::min(v0 + 1, vHi);
    auto at = [&](int x, int y) { return src.rgba + (static_cast<size_t>(y) * src.width + x) * 4; };
    const uint8_t *t00 = at(u0, v0), *t10 = at(u1, v0), *t01 = at(u0, v1), *t11 = at(u1, v1);
    float w00 = (1 - fu) * (1 - fv) * t00[3], w10 = fu * (1 - fv) * t10[3], w01 = (1 - fu) * fv * t01[3],
          w11 = fu * fv * t11[3];
    float a = w00 + w10 + w01 + w11;
    if (a <= 0) return {0, 0, 0, 0};
    float inv = 1.f / (a * 255.f);
    return {(t00[0] * w00 + t10[0] * w10 + t01[0] * w01 + t11[0] * w11) * inv,
            (t00[1] * w00 + t10[1] * w10 + t01[1] * w01 + t11[1] * w11) * inv,
            (t00[2] * w00 + t10[2] * w10 + t01[2] * w01 + t11[2] * w11) * inv, a / 255.f};
}

}  // namespace

template <class Shade>
void Surface::DrawTransformed(const PixelRect& r, const Radii& radii, const Clip& clip, const Transform& xf,
                              Shade&& shade) {
    PixelRect b = xf.Bounds(r);
    Span s = Pixels({b.x - 1, b.y - 1, b.w + 2, b.h + 2}, clip.rect, width_, height_);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    const Transform inv = xf.Inverse();
    const Coverer cv(r, radii, clip);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            float lx, ly;
            inv.Apply(x + 0.5f, y + 0.5f, lx, ly);
            float cov = cv.shape.Coverage(lx, ly);
            if (cov <= 0) continue;
            cov *= cv.ClipAt(x + 0.5f, y + 0.5f);
            if (cov <= 0) continue;
            Texel t = shade(lx, ly);
            Blend(&rgba_[(static_cast<size_t>(y) * width_ + x) * 4], t.r, t.g, t.b, t.a * cov);
        }
    }
}

void Surface::Clear(Color c) {
    uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    FillPixels(rgba_.data(), rgba_.size() / 4, v);
}

void Surface::Clear(Color c, const PixelRect& area) {
    Span s = Pixels(area, Bounds(), width_, height_);
    const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (int y = s.y0; y < s.y1; ++y)
        FillPixels(rgba_.data() + (static_cast<size_t>(y) * width_ + s.x0) * 4,
                   static_cast<size_t>(s.x1 - s.x0), v);
}

void Surface::FillRect(const PixelRect& r, Color c, Radii radii, const Clip& clip, const Transform* xf) {
    if (r.Empty() || c.a <= 0 || clip.Empty()) return;
    if (xf && !xf->IsIdentity()) {
        DrawTransformed(r, radii, clip, *xf, [&](float, float) { return Texel{c.r, c.g, c.b, c.a}; });
        return;
    }
    Span s = Pixels(r, clip.rect, width_, height_);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    uint8_t* base = rgba_.data();
    const int w = width_;
    const uint8_t opaque[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
    if (!radii.Any() && !clip.shapeRadii.Any() && !clip.hasSector && WholePixels(s, r) &&
        WholePixels(s, clip.rect)) {
        // Every pixel lies wholly inside the rectangle and the clip (a page, or a part of one
        // between the things that cover it): one colour at one strength over whole rows.
        const int A = static_cast<int>(std::min(c.a, 1.f) * 255.f + 0.5f);
        if (A <= 0) return;
        const size_t n = static_cast<size_t>(s.x1 - s.x0);
        if (A >= 255 && n == static_cast<size_t>(w)) {
            FillPixels(base + static_cast<size_t>(s.y0) * w * 4, n * static_cast<size_t>(s.y1 - s.y0),
                       opaque);
            return;
        }
        for (int y = s.y0; y < s.y1; ++y) {
            uint8_t* p = base + (static_cast<size_t>(y) * w + s.x0) * 4;
            if (A >= 255) {
                FillPixels(p, n, opaque);
            } else {
                BlendRun(p, static_cast<int>(n), opaque, A);
            }
        }
        return;
    }
    std::vector<CoverRun>* record = nullptr;
    if (PixelRect k; ClipOfRuns(clip, r, s, Bounds(), k)) {
        const ShapeKey key{0,        r.x,      r.y, r.w, r.h, radii.tl, radii.tr,
                           radii.br, radii.bl, 0,   k.x, k.y, k.w,      k.h};
        if (const KeptShape* kept = KeptShapeFor(key, record)) return DrawRuns(kept->runs, opaque, c.a);
    }
    Coverer cv(r, radii, clip);
    auto row = [&](int y, int x0, int x1, float cov) {
        BlendCovered(base + (static_cast<size_t>(y) * w + x0) * 4, x1 - x0, opaque, c.a, cov);
        if (record) record->push_back({y, x0, x1, cov});
    };
    Scan(
        cv, s, [&](int x, int y, float cov) { row(y, x, x + 1, cov); }, row);
    if (record) KeepRuns();
}

void Surface::KeepRuns() {
    // A shape of very many runs (a large disc) is not worth its memory.
    constexpr size_t kMostRuns = 1 << 14;
    Keeping* mine = Mine();
    if (mine && !mine->shapes.empty() && mine->shapes.back().runs.size() > kMostRuns) mine->shapes.pop_back();
}

void Surface::DrawRuns(const std::vector<CoverRun>& runs, const uint8_t v[4], float alpha) {
    uint8_t* base = rgba_.data();
    for (const CoverRun& run : runs)
        BlendCovered(base + (static_cast<size_t>(run.y) * width_ + run.x0) * 4, run.x1 - run.x0, v, alpha,
                     run.coverage);
}

const Surface::KeptShape* Surface::KeptShapeFor(const ShapeKey& key, std::vector<CoverRun>*& record) {
    record = nullptr;
    Keeping* mine = Mine();
    if (!mine) return nullptr;
    auto& shapes = mine->shapes;
    auto& seenShapes = mine->seenShapes;
    uint64_t& shapeDraws = mine->shapeDraws;
    ++shapeDraws;
    uint64_t hash = 1469598103934665603ull;
    for (float f : key) hash = (hash ^ std::bit_cast<uint32_t>(f)) * 1099511628211ull;
    for (auto& k : shapes) {
        if (k.hash == hash && k.key == key) {
            k.used = shapeDraws;
            return &k;
        }
    }
    // A shape is kept from its second draw at one place on: one that moves every frame is not.
    constexpr size_t kSeen = 256, kMostKept = 192;
    constexpr uint64_t kForgetAfter = 2048;
    auto seen = std::find(seenShapes.begin(), seenShapes.end(), hash);
    if (seen == seenShapes.end()) {
        if (seenShapes.size() >= kSeen) seenShapes.erase(seenShapes.begin());
        seenShapes.push_back(hash);
        return nullptr;
    }
    seenShapes.erase(seen);
    std::erase_if(shapes, [&](const KeptShape& k) { return shapeDraws - k.used > kForgetAfter; });
    if (shapes.size() >= kMostKept) {
        shapes.erase(
            std::min_element(shapes.begin(), shapes.end(),
                             [](const KeptShape& a, const KeptShape& b) { return a.used < b.used; }));
    }
    shapes.push_back({hash, key, {}, shapeDraws});
    record = &shapes.back().runs;
    return nullptr;
}

void Surface::DrawImage(const PixelSource& src, const PixelRect& from, const PixelRect& to, Color tint,
                        Radii radii, const Clip& clip, const Transform* xf) {
    if (!src.rgba || src.width <= 0 || src.height <= 0 || to.Empty() || from.Empty() || tint.a <= 0 ||
        clip.Empty())
        return;
    const float sx = from.w / to.w, sy = from.h / to.h;
    const int uLo = std::clamp(static_cast<int>(std::floor(from.x)), 0, src.width - 1);
    const int uHi = std::clamp(static_cast<int>(std::ceil(from.right())) - 1, uLo, src.width - 1);
    const int vLo = std::clamp(static_cast<int>(std::floor(from.y)), 0, src.height - 1);
    const int vHi = std::clamp(static_cast<int>(std::ceil(from.bottom())) - 1, vLo, src.height - 1);
    if (xf && !xf->IsIdentity()) {
        DrawTransformed(to, radii, clip, *xf, [&](float lx, float ly) {
            Texel t = Sample(src, from.x + (lx - to.x) * sx, from.y + (ly - to.y) * sy, uLo, uHi, vLo, vHi);
            return Texel{t.r * tint.r, t.g * tint.g, t.b * tint.b, t.a * tint.a};
        });
        return;
    }

    Span s = Pixels(to, clip.rect, width_, height_);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    Coverer cv(to, radii, clip);

    // Source columns and weights (in 256ths), once per destination column.
    struct Tap {
        int i0, i1;
        unsigned f;
    };
    auto tap = [](float v, int lo, int hi) {
        int i0 = static_cast<int>(std::floor(v));
        float f = v - i0;
        if (i0 < lo) i0 = lo, f = 0;
        if (i0 >= hi) i0 = hi, f = 0;
        return Tap{i0, std::min(i0 + 1, hi), static_cast<unsigned>(f * 256.f + 0.5f)};
    };
    std::vector<Tap> cols(static_cast<size_t>(s.x1 - s.x0));
    for (int x = s.x0; x < s.x1; ++x) cols[x - s.x0] = tap(from.x + (x + 0.5f - to.x) * sx - 0.5f, uLo, uHi);

    const unsigned tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b);
    const bool white = tr == 255 && tg == 255 && tb == 255;
    int rowY = -1;
    Tap rowTap{};
    uint8_t* base = rgba_.data();
    const int w = width_;
    // Bilinear in whole numbers: weights sum to 65536; colours are interpolated premultiplied so
    // transparent texels do not bleed their colour. `fade` is tint alpha times coverage, 0..255.
    // The bilinear texel at a pixel before tint and fade: its colour in the low three bytes and
    // its alpha (0 for none) in the high one.
    auto texel = [&](const Tap& ct, const Tap& rt) -> uint32_t {
        const uint8_t* r0 = src.rgba + static_cast<size_t>(rt.i0) * src.width * 4;
        const uint8_t* r1 = src.rgba + static_cast<size_t>(rt.i1) * src.width * 4;
        const uint8_t* t00 = r0 + ct.i0 * 4;
        const uint8_t* t10 = r0 + ct.i1 * 4;
        const uint8_t* t01 = r1 + ct.i0 * 4;
        const uint8_t* t11 = r1 + ct.i1 * 4;
        const unsigned fu = ct.f, fv = rt.f;
        const unsigned w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv,
                       w11 = fu * fv;
        const unsigned a = w00 * t00[3] + w10 * t10[3] + w01 * t01[3] + w11 * t11[3];  // 0..255 << 16
        if (a == 0) return 0;
        unsigned c[3];
        if (a == 255u << 16) {
            for (int k = 0; k < 3; ++k)
                c[k] = (w00 * t00[k] + w10 * t10[k] + w01 * t01[k] + w11 * t11[k] + (1u << 15)) >> 16;
        } else {
            const uint64_t a00 = w00 * t00[3], a10 = w10 * t10[3], a01 = w01 * t01[3], a11 = w11 * t11[3];
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<unsigned>(
                    (a00 * t00[k] + a10 * t10[k] + a01 * t01[k] + a11 * t11[k] + a / 2) / a);
        }
        return c[0] | c[1] << 8 | c[2] << 16 | ((a + (1u << 15)) >> 16) << 24;
    };
    // Blends a texel at a pixel, tinted and faded (`fade` is tint alpha times coverage, 0..255).
    auto put = [&](int x, int y, uint32_t t, unsigned fade) {
        const unsigned alpha = t >> 24;
        if (alpha == 0) return;
        unsigned c[3] = {t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF};
        if (!white) c[0] = Div255(c[0] * tr), c[1] = Div255(c[1] * tg), c[2] = Div255(c[2] * tb);
        const unsigned A = Div255(alpha * fade);
        if (A == 0) return;
        uint8_t* p = base + (static_cast<size_t>(y) * w + x) * 4;
        if (A == 255) {
            p[0] = static_cast<uint8_t>(c[0]), p[1] = static_cast<uint8_t>(c[1]),
            p[2] = static_cast<uint8_t>(c[2]);
            p[3] = 255;
        } else if (p[3] == 255) {
            const unsigned inv = 255 - A;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(Div255(c[k] * A + p[k] * inv));
        } else {
            BlendPixel(p, c[0], c[1], c[2], A);
        }
    };
    Resampled* kept = nullptr;
    auto sample = [&](int x, int y, unsigned fade) {
        if (kept && !kept->texels.empty()) {
            const size_t k = static_cast<size_t>(y - kept->y0) * kept->w + (x - kept->x0);
            if (kept->everyTexel || kept->pixels[k] == 0) return put(x, y, kept->texels[k], fade);
        }
        if (y != rowY) rowY = y, rowTap = tap(from.y + (y + 0.5f - to.y) * sy - 0.5f, vLo, vHi);
        put(x, y, texel(cols[x - s.x0], rowTap), fade);
    };
    auto fadeOf = [&](float cov) {
        return static_cast<unsigned>(std::clamp(tint.a * cov, 0.f, 1.f) * 255.f + 0.5f);
    };
    auto pixel = [&](int x, int y, float cov) { sample(x, y, fadeOf(cov)); };
    // Where four opaque texels meet at full strength and untinted (a photo inside its frame), all
    // four channels are interpolated at once, two per 32-bit word (R and B, G and A in 16-bit
    // lanes: a lane holds at most 255 * 256).
    auto lerp = [](uint32_t p, uint32_t q, uint32_t f) {
        const uint32_t rb = (p & 0x00FF00FFu) * (256 - f) + (q & 0x00FF00FFu) * f;
        const uint32_t ga = ((p >> 8) & 0x00FF00FFu) * (256 - f) + ((q >> 8) & 0x00FF00FFu) * f;
        return (((rb + 0x00800080u) >> 8) & 0x00FF00FFu) | ((ga + 0x00800080u) & 0xFF00FF00u);
    };
    // What a full-strength untinted draw writes at a pixel whose taps are `ct` and `rt`: the
    // pixel itself when it is opaque (a photo inside its frame), 0 when it is blended with what
    // lies under it.
    auto full = [&](const Tap& ct, const Tap& rt) -> uint32_t {
        const uint8_t* r0 = src.rgba + static_cast<size_t>(rt.i0) * src.width * 4;
        const uint8_t* r1 = src.rgba + static_cast<size_t>(rt.i1) * src.width * 4;
        uint32_t t00, t10, t01, t11;
        std::memcpy(&t00, r0 + ct.i0 * 4, 4);
        std::memcpy(&t10, r0 + ct.i1 * 4, 4);
        std::memcpy(&t01, r1 + ct.i0 * 4, 4);
        std::memcpy(&t11, r1 + ct.i1 * 4, 4);
        if (std::endian::native == std::endian::little && (t00 & t10 & t01 & t11) >= 0xFF000000u)
            return lerp(lerp(t00, t10, ct.f), lerp(t01, t11, ct.f), rt.f) | 0xFF000000u;
        const uint8_t *p00 = r0 + ct.i0 * 4, *p10 = r0 + ct.i1 * 4, *p01 = r1 + ct.i0 * 4,
                      *p11 = r1 + ct.i1 * 4;
        const unsigned fu = ct.f, fv = rt.f;
        const unsigned w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv,
                       w11 = fu * fv;
        const unsigned a = w00 * p00[3] + w10 * p10[3] + w01 * p01[3] + w11 * p11[3];
        if (((a + (1u << 15)) >> 16) != 255) return 0;
        uint8_t out[4] = {0, 0, 0, 255};
        if (a == 255u << 16) {
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(
                    (w00 * p00[k] + w10 * p10[k] + w01 * p01[k] + w11 * p11[k] + (1u << 15)) >> 16);
        } else {
            const uint64_t a00 = w00 * p00[3], a10 = w10 * p10[3], a01 = w01 * p01[3], a11 = w11 * p11[3];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(
                    (a00 * p00[k] + a10 * p10[k] + a01 * p01[k] + a11 * p11[k] + a / 2) / a);
        }
        uint32_t v;
        std::memcpy(&v, out, 4);
        return v;
    };
    auto rowTapOf = [&](int y) { return tap(from.y + (y + 0.5f - to.y) * sy - 0.5f, vLo, vHi); };
    // Each pixel of a kept resampling with its taps.
    auto eachKept = [&](Resampled& r, auto&& fn) {
        std::vector<Tap> grid(static_cast<size_t>(r.w));
        for (int i = 0; i < r.w; ++i) grid[i] = tap(from.x + (r.x0 + i + 0.5f - to.x) * sx - 0.5f, uLo, uHi);
        for (int j = 0; j < r.h; ++j) {
            const Tap rt = rowTapOf(r.y0 + j);
            for (int i = 0; i < r.w; ++i) fn(static_cast<size_t>(j) * r.w + i, j, grid[i], rt);
        }
    };
    kept = KeptResampling(src, from, to, [&](Resampled& r) {
        eachKept(r, [&](size_t k, int j, const Tap& ct, const Tap& rt) {
            r.pixels[k] = full(ct, rt);
            if (r.pixels[k] == 0) r.rowMixed[j] = 1;
        });
    });
    // A tinted or faded draw (an icon in a colour, a picture fading in) keeps its texels too; a
    // full-strength untinted one of a picture with pixels blended with what lies under them (an
    // illustration's soft edges) keeps those pixels' texels, which it draws from on every draw.
    if (kept && !kept->everyTexel && (!white || tint.a < 1)) {
        kept->texels.resize(kept->pixels.size());
        eachKept(*kept,
                 [&](size_t k, int, const Tap& ct, const Tap& rt) { kept->texels[k] = texel(ct, rt); });
        kept->everyTexel = true;
    } else if (kept && kept->texels.empty() &&
               std::find(kept->rowMixed.begin(), kept->rowMixed.end(), 1) != kept->rowMixed.end()) {
        kept->texels.assign(kept->pixels.size(), 0);
        eachKept(*kept, [&](size_t k, int, const Tap& ct, const Tap& rt) {
            if (kept->pixels[k] == 0) kept->texels[k] = texel(ct, rt);
        });
    }
    // A run of a kept picture's texels is blended several pixels at a time (their words are the
    // bytes R, G, B, A where the machine stores the low byte first).
    const bool texelRuns = kept && !kept->texels.empty() && std::endian::native == std::endian::little;
    const bool everyTexelRuns = texelRuns && kept->everyTexel;
    auto texelsAt = [&](int x, int y) {
        return reinterpret_cast<const uint8_t*>(kept->texels.data() +
                                                static_cast<size_t>(y - kept->y0) * kept->w + (x - kept->x0));
    };
    auto row = [&](int y, int x0, int x1, float cov) {
        const unsigned fade = fadeOf(cov);
        if (fade == 0) return;
        uint8_t* p = base + (static_cast<size_t>(y) * w + x0) * 4;
        if (fade != 255 || !white) {
            if (everyTexelRuns) {
                TexelBlend job;
                job.texels = texelsAt(x0, y);
                job.tint[0] = static_cast<uint8_t>(tr), job.tint[1] = static_cast<uint8_t>(tg);
                job.tint[2] = static_cast<uint8_t>(tb);
                job.fade = fade;
                return BlendTexels(p, x1 - x0, job);
            }
            for (int x = x0; x < x1; ++x) sample(x, y, fade);
            return;
        }
        if (kept) {
            const uint32_t* k =
                kept->pixels.data() + static_cast<size_t>(y - kept->y0) * kept->w + (x0 - kept->x0);
            if (!kept->rowMixed[y - kept->y0]) {
                std::memcpy(p, k, static_cast<size_t>(x1 - x0) * 4);
                return;
            }
            if (texelRuns) {
                // The opaque pixels as kept, the others blended from their texels.
                TexelBlend job;
                job.texels = texelsAt(x0, y);
                job.solid = reinterpret_cast<const uint8_t*>(k);
                return BlendTexels(p, x1 - x0, job);
            }
            for (int x = x0; x < x1; ++x, p += 4, ++k) {
                if (*k) {
                    std::memcpy(p, k, 4);
                } else {
                    sample(x, y, fade);
                }
            }
            return;
        }
        if (y != rowY) rowY = y, rowTap = rowTapOf(y);
        for (int x = x0; x < x1; ++x, p += 4) {
            const uint32_t out = full(cols[x - s.x0], rowTap);
            if (out) {
                std::memcpy(p, &out, 4);
            } else {
                sample(x, y, fade);
            }
        }
    };
    Scan(cv, s, pixel, row);
}

template <class Make>
Surface::Resampled* Surface::KeptResampling(const PixelSource& src, const PixelRect& from,
                                            const PixelRect& to, Make&& make) {
    Keeping* mine = Mine();
    if (src.stamp == 0 || !mine) return nullptr;
    auto& resampled = mine->resampled;
    uint64_t& draws = mine->draws;
    ++draws;
    auto same = [](const PixelRect& a, const PixelRect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    for (auto& r : resampled) {
        if (r.stamp == src.stamp && same(r.from, from) && same(r.to, to)) {
            r.used = draws;
            return &r;
        }
    }
    // Pictures not drawn for a while (or the least recently drawn, past a few dozen) are let go.
    constexpr uint64_t kForgetAfter = 512;
    constexpr size_t kMostKept = 48;
    std::erase_if(resampled, [&](const Resampled& r) { return draws - r.used > kForgetAfter; });
    if (resampled.size() >= kMostKept) {
        auto oldest =
            std::min_element(resampled.begin(), resampled.end(),
                             [](const Resampled& a, const Resampled& b) { return a.used < b.used; });
        resampled.erase(oldest);
    }
    Resampled r;
    r.stamp = src.stamp;
    r.from = from;
    r.to = to;
    r.x0 = static_cast<int>(std::floor(to.x));
    r.y0 = static_cast<int>(std::floor(to.y));
    r.w = static_cast<int>(std::ceil(to.right())) - r.x0;
    r.h = static_cast<int>(std::ceil(to.bottom())) - r.y0;
    if (r.w <= 0 || r.h <= 0 || static_cast<size_t>(r.w) * r.h > (size_t{1} << 23)) return nullptr;
    r.pixels.assign(static_cast<size_t>(r.w) * r.h, 0);
    r.rowMixed.assign(static_cast<size_t>(r.h), 0);
    r.used = draws;
    make(r);
    resampled.push_back(std::move(r));
    return &resampled.back();
}

void Surface::DrawMask(const uint8_t* mask, int mw, int mh, int pitch, int x0, int y0, Color color,
                       const Clip& clip, const Transform* xf) {
    if (!mask || mw <= 0 || mh <= 0 || color.a <= 0 || clip.Empty()) return;
    PixelRect r{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(mw),
                static_cast<float>(mh)};
    if (xf && !xf->IsIdentity()) {
        // The shape is a pixel wider than the bitmap so its smooth edge does not dim the glyph.
        PixelRect around{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
        DrawTransformed(around, {}, clip, *xf, [&](float lx, float ly) {
            // Bilinear in the coverage, so turned text keeps smooth edges.
            float u = lx - x0 - 0.5f, v = ly - y0 - 0.5f;
            int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            float fu = u - u0, fv = v - v0;
            auto m = [&](int x, int y) -> float {
                if (x < 0 || y < 0 || x >= mw || y >= mh) return 0;
                return mask[static_cast<size_t>(y) * pitch + x] / 255.f;
            };
            float k = m(u0, v0) * (1 - fu) * (1 - fv) + m(u0 + 1, v0) * fu * (1 - fv) +
                      m(u0, v0 + 1) * (1 - fu) * fv + m(u0 + 1, v0 + 1) * fu * fv;
            return Texel{color.r, color.g, color.b, color.a * k};
        });
        return;
    }
    Span s = Pixels(r, clip.rect, width_, height_);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    uint8_t* base = rgba_.data();
    const int w = width_;
    // A glyph inside a plain rectangular clip (text on a screen, the usual case) is blended with
    // whole numbers only: every one of its pixels is fully inside.
    const bool inside = !clip.shapeRadii.Any() && !clip.hasSector && clip.rect.x <= s.x0 &&
                        clip.rect.y <= s.y0 && clip.rect.right() >= s.x1 && clip.rect.bottom() >= s.y1;
    if (inside) {
        const int ca = static_cast<int>(std::clamp(color.a, 0.f, 1.f) * 255.f + 0.5f);
        MaskBlend job;
        job.mask = mask + static_cast<size_t>(s.y0 - y0) * pitch + (s.x0 - x0);
        job.maskPitch = static_cast<size_t>(pitch);
        job.dst = base + (static_cast<size_t>(s.y0) * w + s.x0) * 4;
        job.dstPitch = static_cast<size_t>(w) * 4;
        job.w = s.x1 - s.x0, job.h = s.y1 - s.y0;
        job.r = ToByte(color.r), job.g = ToByte(color.g), job.b = ToByte(color.b);
        job.alpha = ca;
        BlendMask(job);
        return;
    }
    // Clipped by a rounded shape or a fractional edge: the clip's coverage scales the colour's
    // alpha, still in whole numbers, and the runs where it is constant are blended as above.
    const int cr = ToByte(color.r), cg = ToByte(color.g), cb = ToByte(color.b);
    auto alphaAt = [&](float cov) { return AlphaByte(color.a * cov); };
    Coverer cv(r, {}, clip);
    auto pixel = [&](int x, int y, float cov) {
        const uint8_t m = mask[static_cast<size_t>(y - y0) * pitch + (x - x0)];
        if (m) BlendPixel(base + (static_cast<size_t>(y) * w + x) * 4, cr, cg, cb, Div255(m * alphaAt(cov)));
    };
    MaskBlend run;
    run.r = static_cast<uint8_t>(cr), run.g = static_cast<uint8_t>(cg), run.b = static_cast<uint8_t>(cb);
    auto row = [&](int y, int xa, int xb, float cov) {
        run.dst = base + (static_cast<size_t>(y) * w + xa) * 4;
        run.mask = mask + static_cast<size_t>(y - y0) * pitch + (xa - x0);
        run.w = xb - xa, run.h = 1;
        run.alpha = static_cast<int>(alphaAt(cov));
        BlendMask(run);
    };
    Scan(cv, s, pixel, row);
}

void Surface::DrawPixels(const PixelSource& src, int x0, int y0, float alpha, const Clip& clip,
                         const Transform* xf) {
    if (!src.rgba || src.width <= 0 || src.height <= 0 || alpha <= 0 || clip.Empty()) return;
    const PixelRect to{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(src.width),
                       static_cast<float>(src.height)};
    Span s = Pixels(to, clip.rect, width_, height_);
    const bool inside = (!xf || xf->IsIdentity()) && !clip.shapeRadii.Any() && !clip.hasSector &&
                        clip.rect.x <= s.x0 && clip.rect.y <= s.y0 && clip.rect.right() >= s.x1 &&
                        clip.rect.bottom() >= s.y1;
    if (!inside) {
        const PixelRect whole{0, 0, to.w, to.h};
        DrawImage(src, whole, to, Color{1, 1, 1, alpha}, {}, clip, xf);
        return;
    }
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    const unsigned ca = static_cast<unsigned>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
    for (int y = s.y0; y < s.y1; ++y) {
        const uint8_t* q = src.rgba + (static_cast<size_t>(y - y0) * src.width + (s.x0 - x0)) * 4;
        uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + s.x0) * 4;
        TexelBlend job;
        job.texels = q;
        job.fade = ca;
        BlendTexels(p, s.x1 - s.x0, job);
    }
}

}  // namespace engine::render

namespace engine::render {

void Surface::StrokeRect(const PixelRect& r, float width, Color c, Radii radii, const Clip& clip,
                         const Transform* xf) {
    if (r.Empty() || width <= 0 || c.a <= 0 || clip.Empty()) return;
    width = std::min(width, std::min(r.w, r.h) / 2);
    const PixelRect inner{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    const Radii innerRadii{std::max(0.f, radii.tl - width), std::max(0.f, radii.tr - width),
                           std::max(0.f, radii.br - width), std::max(0.f, radii.bl - width)};
    const Rounded outerShape(r, radii), innerShape(inner, innerRadii);
    // The share of a pixel's coverage that lies outside the inner edge.
    auto band = [&](float px, float py) {
        float o = outerShape.Coverage(px, py);
        if (o <= 0) return 0.f;
        float in = inner.Empty() ? 0.f : innerShape.Coverage(px, py);
        return std::clamp((o - in) / o, 0.f, 1.f);
    };
    if (xf && !xf->IsIdentity()) {
        DrawTransformed(r, radii, clip, *xf, [&](float lx, float ly) {
            return Texel{c.r, c.g, c.b, c.a * band(lx, ly)};
        });
        return;
    }
    Span s = Pixels(r, clip.rect, width_, height_);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
    std::vector<CoverRun>* record = nullptr;
    if (PixelRect k; ClipOfRuns(clip, r, s, Bounds(), k)) {
        const ShapeKey key{1,        r.x,      r.y,   r.w, r.h, radii.tl, radii.tr,
                           radii.br, radii.bl, width, k.x, k.y, k.w,      k.h};
        if (const KeptShape* kept = KeptShapeFor(key, record)) return DrawRuns(kept->runs, v, c.a);
    }
    Coverer cv(r, radii, clip);
    uint8_t* base = rgba_.data();
    auto blend = [&](uint8_t* row, int y, int x0, int x1, float cov) {
        BlendCovered(row + x0 * 4, x1 - x0, v, c.a, cov);
        if (record) record->push_back({y, x0, x1, cov});
    };
    int wa = 0, wb = 0;  // the clip's whole columns of the row being drawn
    auto coverage = [&](int x, float py) {
        const float px = x + 0.5f;
        if (x < wa || x >= wb) {
            float cov = cv.At(px, py);
            return cov > 0 ? cov * band(px, py) : 0.f;
        }
        // Inside the clip the shape's own coverage is the outer one the band divides by.
        const float o = outerShape.Coverage(px, py);
        if (o <= 0) return 0.f;
        const float in = inner.Empty() ? 0.f : innerShape.Coverage(px, py);
        return o * std::clamp((o - in) / o, 0.f, 1.f);
    };
    // Each row splits where the outer or the inner edge starts or stops crossing pixels: between
    // those points the band's coverage is the same for every pixel (the straight sides, and the
    // parts of a corner wholly inside the outer edge and wholly in or out of the inner one), so
    // only the pixels an edge crosses are worked out one by one.
    for (int y = s.y0; y < s.y1; ++y) {
        const float py = y + 0.5f;
        int lo, hi, oa, ob;
        cv.shape.Reach(py, lo, hi);
        lo = std::max(lo, s.x0), hi = std::min(hi, s.x1);
        if (lo >= hi) continue;
        cv.Interior(py, oa, ob);
        if (oa >= ob) oa = ob = lo;
        cv.ClipWhole(py, wa, wb);
        // Rows the inner shape covers nothing of have no inner edge.
        const bool innerRow = !inner.Empty() && py > inner.y - 0.5f && py < inner.bottom() + 0.5f;
        int ilo = lo, ihi = lo, ia = lo, ib = lo;
        if (innerRow) {
            innerShape.Reach(py, ilo, ihi);
            innerShape.Interior(py, ia, ib);
            if (ia >= ib) ia = ib = ilo;
        }
        int cuts[10] = {lo, hi, oa, ob, ilo, ihi, ia, ib, lo, hi};
        for (int& x : cuts) x = std::clamp(x, lo, hi);
        std::sort(std::begin(cuts), std::end(cuts));
        uint8_t* row = base + static_cast<size_t>(y) * width_ * 4;
        for (int k = 0; k + 1 < 10; ++k) {
            const int x0 = cuts[k], x1 = cuts[k + 1];
            if (x0 >= x1) continue;
            const bool outerSame = x0 >= oa && x1 <= ob;
            const bool innerSame = !innerRow || x1 <= ilo || x0 >= ihi || (x0 >= ia && x1 <= ib);
            if (outerSame && innerSame) {
                const float cov = coverage(x0, py);
                if (cov > 0) blend(row, y, x0, x1, cov);
                continue;
            }
            // (Pixel by pixel throughout when drawing without wide instructions.)
            const bool stretches = ActiveSimd() != Simd::None;
            const int ma = stretches ? std::clamp(wa, x0, x1) : x1,
                      mb = stretches ? std::clamp(wb, ma, x1) : x1;
            for (int x = x0; x < ma; ++x) {
                const float cov = coverage(x, py);
                if (cov > 0) blend(row, y, x, x + 1, cov);
            }
            // Inside the clip's whole columns both edges' coverage is worked out a stretch at a
            // time, then combined as `coverage` does.
            float outer[64], in[64];
            for (int x = ma; x < mb; x += 64) {
                const int n = std::min(64, mb - x);
                outerShape.CoverageRow(py, x, n, outer);
                if (!inner.Empty()) innerShape.CoverageRow(py, x, n, in);
                for (int i = 0; i < n; ++i) {
                    const float o = outer[i];
                    if (o <= 0) continue;
                    const float cov = o * std::clamp((o - (inner.Empty() ? 0.f : in[i])) / o, 0.f, 1.f);
                    if (cov > 0) blend(row, y, x + i, x + i + 1, cov);
                }
            }
            for (int x = mb; x < x1; ++x) {
                const float cov = coverage(x, py);
                if (cov > 0) blend(row, y, x, x + 1, cov);
            }
        }
    }
    if (record) KeepRuns();
}

}  // namespace engine::render

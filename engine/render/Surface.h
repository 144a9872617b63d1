#pragma once
// A software drawing surface: straight-alpha RGBA8 pixels, y downwards, with the few operations a
// phone screen of panels, pictures and text needs: rounded rectangles with smooth edges, scaled
// pictures, glyph coverage masks, all blended source-over inside a clip.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::render {

// A pixel rectangle: x, y of the top-left corner, y downwards; may be fractional.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    static PixelRect Intersect(const PixelRect& a, const PixelRect& b);
};

// Corner radii in pixels: top-left, top-right, bottom-right, bottom-left.
struct Radii {
    float tl = 0, tr = 0, br = 0, bl = 0;
    bool Any() const { return tl > 0 || tr > 0 || br > 0 || bl > 0; }
};

// A wedge around a centre: the pixels whose direction from the centre lies within `sweep` radians
// clockwise (on screen) from `start` (0 = right, pi/2 = down). Radial fills draw through one.
struct Sector {
    float cx = 0, cy = 0;
    float start = 0, sweep = 0;
};

// Where drawing may land: a rectangle (with smooth fractional edges), optionally narrowed to a
// rounded shape (a mask with rounded corners) and to a sector.
struct Clip {
    PixelRect rect;
    PixelRect shape;
    Radii shapeRadii;  // the rounded shape applies only when a radius is set
    bool hasSector = false;
    Sector sector;

    Clip() = default;
    Clip(const PixelRect& r) : rect(r) {}  // NOLINT: a plain rectangle is a clip
    bool Empty() const { return rect.Empty(); }
    // This clip narrowed to `r`; a rounded `r` replaces an outer rounded shape (innermost wins).
    Clip Narrowed(const PixelRect& r, Radii radii = {}) const;
};

// Maps drawing coordinates to surface pixels: x' = a x + c y + tx, y' = b x + d y + ty. Drawing
// through one turns what is drawn (a rotated object); the clip stays in surface pixels.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Turns by `degrees` counter-clockwise (as seen on the screen) about (cx, cy).
    static Transform Rotation(float degrees, float cx, float cy);
    // This after `inner`: first inner, then this.
    Transform After(const Transform& inner) const;
    Transform Inverse() const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    void Apply(float x, float y, float& ox, float& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // The bounds of `r` once mapped.
    PixelRect Bounds(const PixelRect& r) const;
};

// A picture to draw from: straight-alpha RGBA8, row-major, no padding.
struct PixelSource {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    // The picture's stamp (media::Texture::Stamp): a surface keeps what it resampled from a
    // stamped picture for the next draw at the same place and size. 0: nothing is kept.
    uint64_t stamp = 0;
};

// A run of pixels of one row blended in one colour at one coverage (a single pixel is a run of
// one), as a rounded fill or a border draws it.
struct CoverRun {
    int y, x0, x1;
    float coverage;
};

class Surface {
  public:
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    std::vector<uint8_t>& pixels() { return rgba_; }
    Color PixelAt(int x, int y) const;
    // Resizes (contents undefined until the next Clear).
    void Resize(int width, int height);

    void Clear(Color c);
    // Sets the whole pixels of `area` to `c` (no blending).
    void Clear(Color c, const PixelRect& area);
    // Each drawing call takes its shape in drawing coordinates, mapped to pixels through `xf`
    // when one is given (a turned object) and as they are otherwise.

    // Fills `r` inside `clip`, with anti-aliased rounded corners.
    void FillRect(const PixelRect& r, Color c, Radii radii, const Clip& clip, const Transform* xf = nullptr);
    // Fills the band `width` wide just inside the edge of `r` (its corners rounded by `radii`,
    // the band's inner edge by the radii less the width), inside `clip`.
    void StrokeRect(const PixelRect& r, float width, Color c, Radii radii, const Clip& clip,
                    const Transform* xf = nullptr);
    // Draws `src` (its sub-rectangle `from`, in source pixels) into `to`, bilinear, tinted by `tint`
    // (multiplied), with rounded corners cut from `to`.
    void DrawImage(const PixelSource& src, const PixelRect& from, const PixelRect& to, Color tint,
                   Radii radii, const Clip& clip, const Transform* xf = nullptr);
    // Blends a picture at its own size, its top-left pixel at (x, y), faded by `alpha` (colour glyphs).
    void DrawPixels(const PixelSource& src, int x, int y, float alpha, const Clip& clip,
                    const Transform* xf = nullptr);
    // Blends `color` through an 8-bit coverage mask whose top-left pixel lands at (x, y).
    void DrawMask(const uint8_t* mask, int maskWidth, int maskHeight, int pitch, int x, int y, Color color,
                  const Clip& clip, const Transform* xf = nullptr);

    PixelRect Bounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

    // Several threads may draw into disjoint rows of one surface at once. Each keeps its own
    // drawings for later draws (kept runs, resampled pictures): this says which of them the
    // calling thread is, 0 (the default) to kDrawingThreads - 1, or -1 to keep and use none.
    static constexpr int kDrawingThreads = 4;
    static thread_local int drawingThread;

  private:
    // Draws through a transform: every pixel is mapped back into drawing coordinates, where
    // `shade(x, y)` gives its colour and alpha inside the shape `r`.
    template <class Shade>
    void DrawTransformed(const PixelRect& r, const Radii& radii, const Clip& clip, const Transform& xf,
                         Shade&& shade);

    // The pixels a full-strength, untinted draw of a stamped picture writes over its whole
    // destination rectangle; 0 where the result depends on what lies under it.
    struct Resampled {
        uint64_t stamp = 0;
        PixelRect from, to;
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> rowMixed;  // rows with a pixel drawn live
        std::vector<uint32_t> texels;   // each pixel's texel before tint and fade, once drawn so
        bool everyTexel = false;        // texels kept for the opaque pixels too, not only the others
        uint64_t used = 0;
    };
    // The kept resampling for this draw, made now when there is none; null for unstamped pictures.
    template <class Make>
    Resampled* KeptResampling(const PixelSource& src, const PixelRect& from, const PixelRect& to,
                              Make&& make);

    // The runs a fill (kind 0) or a border (kind 1) of one rectangle, radii and width draws in a
    // plain clip (the clip's rectangle when it cuts the shape), kept from its second draw at that
    // place on, so that the pixels its edges cross are not worked out again on each draw.
    using ShapeKey = std::array<float, 14>;
    struct KeptShape {
        uint64_t hash = 0;
        ShapeKey key{};
        std::vector<CoverRun> runs;
        uint64_t used = 0;
    };
    // The kept runs of this shape, or null; then `record`, when not null, is where this draw
    // writes them for the next one.
    const KeptShape* KeptShapeFor(const ShapeKey& key, std::vector<CoverRun>*& record);
    void DrawRuns(const std::vector<CoverRun>& runs, const uint8_t v[4], float alpha);
    // Ends the recording of the last kept shape's runs.
    void KeepRuns();

    int width_, height_;
    std::vector<uint8_t> rgba_;
    // What one drawing thread keeps.
    struct Keeping {
        std::vector<KeptShape> shapes;
        std::vector<uint64_t> seenShapes;  // shapes drawn once and not kept, oldest first
        uint64_t shapeDraws = 0;
        std::vector<Resampled> resampled;
        uint64_t draws = 0;
    };
    // The calling thread's, or null when it keeps nothing.
    Keeping* Mine() {
        return drawingThread >= 0 && drawingThread < kDrawingThreads ? &keeping_[drawingThread] : nullptr;
    }
    std::array<Keeping, kDrawingThreads> keeping_;
};

}  // namespace engine::render

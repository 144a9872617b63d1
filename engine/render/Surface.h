#pragma once
// A software drawing surface: straight-alpha RGBA8 pixels, y downwards, with the few operations a
// phone screen of panels, pictures and text needs: rounded rectangles with smooth edges, scaled
// pictures, glyph coverage masks, all blended source-over inside a clip rectangle.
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

// A picture to draw from: straight-alpha RGBA8, row-major, no padding.
struct PixelSource {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
};

class Surface {
  public:
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    std::vector<uint8_t>& pixels() { return rgba_; }
    Color PixelAt(int x, int y) const;

    void Clear(Color c);
    // Fills `r` (clipped to `clip`), with anti-aliased rounded corners.
    void FillRect(const PixelRect& r, Color c, Radii radii, const PixelRect& clip);
    // Draws `src` (its sub-rectangle `from`, in source pixels) into `to`, bilinear, tinted by `tint`
    // (multiplied), with rounded corners cut from `to`.
    void DrawImage(const PixelSource& src, const PixelRect& from, const PixelRect& to, Color tint,
                   Radii radii, const PixelRect& clip);
    // Blends `color` through an 8-bit coverage mask whose top-left pixel lands at (x, y).
    void DrawMask(const uint8_t* mask, int maskWidth, int maskHeight, int pitch, int x, int y, Color color,
                  const PixelRect& clip);

    PixelRect Bounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

  private:
    void Blend(int x, int y, float r, float g, float b, float a);

    int width_, height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine::render

#pragma once
// A picture in memory: straight-alpha RGBA8 pixels, row-major from the top row down, no padding
// (the layout the software surface draws from).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::media {

class Texture {
  public:
    Texture() = default;
    // A width x height picture filled with `fill` (transparent black by default).
    Texture(int width, int height, std::uint32_t fillRgba = 0);
    // Takes width * height * 4 bytes of RGBA; a size that does not match leaves an empty texture.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    std::vector<std::uint8_t>& Pixels() { return rgba_; }

    // Pixel (x, y) as 0xRRGGBBAA; (0, 0) is the top-left pixel.
    std::uint32_t PixelAt(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t rgba);

    // A copy with its own pixels.
    Texture Copy() const { return *this; }
    // The sub-rectangle whose top-left pixel is (x, y); nothing when it does not lie wholly inside.
    std::optional<Texture> Crop(int x, int y, int width, int height) const;
    // Resampled to width x height with bilinear filtering (alpha-weighted, so transparent
    // pixels do not darken edges).
    Texture Scaled(int width, int height) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine::media

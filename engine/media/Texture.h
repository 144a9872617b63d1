#pragma once
// A picture in memory: straight-alpha RGBA8 pixels, row-major from the top row down, no padding
// (the layout the software surface draws from).
#include <atomic>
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
    // Write access: the picture counts as changed (see Stamp).
    std::vector<std::uint8_t>& Pixels() {
        stamp_.Renew();
        return rgba_;
    }
    // A number no other picture, and no earlier state of this one, has: new for every texture and
    // copy, and on every write access, so what is kept of a drawn picture can tell it is stale.
    std::uint64_t Stamp() const { return stamp_.value; }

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
    struct StampValue {
        std::uint64_t value = Next();
        StampValue() = default;
        StampValue(const StampValue&) : value(Next()) {}
        StampValue& operator=(const StampValue&) { return Renew(), *this; }
        void Renew() { value = Next(); }
        static std::uint64_t Next() {
            static std::atomic<std::uint64_t> last{0};
            return ++last;
        }
    };
    StampValue stamp_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine::media

#pragma once
// A picture drawn from outlines (an SVG illustration, an icon glyph): it has a natural size and
// gives pixels at any size asked for, rasterising a size once and keeping the last few sizes.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/media/Texture.h"

namespace engine::media {

class VectorPicture {
  public:
    // The largest side a picture is rasterised at; larger requests keep their aspect at this size.
    static constexpr int kMaxSide = 2048;
    // How many sizes of one picture are kept.
    static constexpr int kKeptSizes = 4;

    virtual ~VectorPicture() = default;

    // The picture's own size, in its units (reference units for the app's art).
    virtual Vec2 NaturalSize() const = 0;

    // The picture at width x height pixels (each side capped at maxSide, the aspect kept); a kept
    // raster at most an eighth larger on each side serves as well, so a picture that shrinks a
    // little while pressed is not rasterised again. Nothing when the size is empty or the
    // picture cannot be drawn.
    std::shared_ptr<const Texture> RasterAt(int width, int height, int maxSide = kMaxSide);

    // How many rasters were made so far (each a cache miss).
    int rasterisations() const;

  protected:
    virtual std::optional<Texture> Rasterise(int width, int height) const = 0;

  private:
    struct Kept {
        int width, height;
        std::shared_ptr<const Texture> pixels;
        std::uint64_t used;
    };
    mutable std::mutex mutex_;
    std::vector<Kept> kept_;
    std::uint64_t clock_ = 0;
    int rasterisations_ = 0;
};

}  // namespace engine::media

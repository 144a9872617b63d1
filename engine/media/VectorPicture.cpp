/*
 * Answers size requests from a small cache of rasters and calls the subclass's Rasterise only on a
 * miss. One mutex covers the cache, the clock and the counter, and it stays held while drawing, so
 * a second thread asking for the same size waits and then finds it kept. Rasterise must therefore
 * not call back into RasterAt on the same picture.
 */
#include "engine/media/VectorPicture.h"

#include <algorithm>
#include <cmath>

namespace engine::media {

std::shared_ptr<const Texture> VectorPicture::RasterAt(int width, int height, int maxSide) {
    if (width <= 0 || height <= 0) return nullptr;
    maxSide = std::clamp(maxSide, 1, kMaxSide);
    if (width > maxSide || height > maxSide) {
        double k = static_cast<double>(maxSide) / std::max(width, height);
        width = std::clamp(static_cast<int>(std::lround(width * k)), 1, maxSide);
        height = std::clamp(static_cast<int>(std::lround(height * k)), 1, maxSide);
    }
    std::lock_guard lock(mutex_);
    ++clock_;
    Kept* best = nullptr;
    for (auto& k : kept_) {
        if (k.width < width || k.height < height) continue;
        // For a width of 80 the limit is (80 * 9 + 8) / 8 = 91, so a kept 91 serves and a 92 does
        // not.
        if (k.width * 8 > width * 9 + 8 || k.height * 8 > height * 9 + 8) continue;
        if (!best || k.width * k.height < best->width * best->height) best = &k;
    }
    if (best) {
        best->used = clock_;
        return best->pixels;
    }
    auto drawn = Rasterise(width, height);
    ++rasterisations_;
    // A failed drawing is counted but not kept, so the next request tries again.
    if (!drawn || drawn->Empty()) return nullptr;
    auto pixels = std::make_shared<const Texture>(std::move(*drawn));
    if (static_cast<int>(kept_.size()) >= kKeptSizes) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                       [](const Kept& a, const Kept& b) { return a.used < b.used; });
        // Callers still holding the erased raster keep it alive through their shared_ptr.
        kept_.erase(oldest);
    }
    kept_.push_back({width, height, pixels, clock_});
    return pixels;
}

int VectorPicture::rasterisations() const {
    std::lock_guard lock(mutex_);
    return rasterisations_;
}

}  // namespace engine::media

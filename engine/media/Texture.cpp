/*
 * Builds, reads, writes, crops and resamples the RGBA8 pixels of one picture. The two sized
 * constructors set width, height and buffer together or leave all three empty, so a texture they
 * make holds exactly width * height * 4 bytes. The pixel, crop and scale code indexes by that
 * rule, with pixel (x, y) starting at byte (y * width + x) * 4. Crop and Scaled return new
 * textures and leave this one as it was.
 */
#include "engine/media/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine::media {

Texture::Texture(int width, int height, std::uint32_t fillRgba) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    // The cast makes the whole product size_t; in int, the 3,600,000,000 bytes of a 30000 x 30000
    // picture would overflow.
    rgba_.resize(static_cast<size_t>(width) * height * 4);
    const std::uint8_t px[4] = {
        static_cast<std::uint8_t>(fillRgba >> 24), static_cast<std::uint8_t>(fillRgba >> 16),
        static_cast<std::uint8_t>(fillRgba >> 8), static_cast<std::uint8_t>(fillRgba)};
    for (size_t i = 0; i < rgba_.size(); i += 4) std::copy(px, px + 4, rgba_.begin() + static_cast<long>(i));
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Renewed only after the bounds check, so a write outside the picture changes neither the
    // pixels nor the stamp.
    stamp_.Renew();
    std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = static_cast<std::uint8_t>(rgba >> 24);
    p[1] = static_cast<std::uint8_t>(rgba >> 16);
    p[2] = static_cast<std::uint8_t>(rgba >> 8);
    p[3] = static_cast<std::uint8_t>(rgba);
}

std::optional<Texture> Texture::Crop(int x, int y, int width, int height) const {
    // Written as x > width_ - width because x + width could overflow int. In a picture 10 wide, a
    // crop 4 wide can start at x = 6 at the latest.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width || y > height_ - height) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        auto from = rgba_.begin() + static_cast<long>((static_cast<size_t>(y + row) * width_ + x) * 4);
        std::copy(from, from + width * 4,
                  out.begin() + static_cast<long>(static_cast<size_t>(row) * width * 4));
    }
    return Texture(width, height, std::move(out));
}

Texture Texture::Scaled(int width, int height) const {
    if (Empty() || width <= 0 || height <= 0) return {};
    if (width == width_ && height == height_) return *this;
    Texture out(width, height);
    const float sx = static_cast<float>(width_) / width;
    const float sy = static_cast<float>(height_) / height;
    for (int y = 0; y < height; ++y) {
        // Sample at the destination pixel's centre, mapped into source pixel centres.
        float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(height_ - 1));
        // Halving 4 rows to 2 gives sy = 2, so row 0 maps to 0.5 and blends source rows 0 and 1
        // equally. On the last source row y1 equals y0, which keeps the read inside the buffer.
        int y0 = static_cast<int>(fy);
        int y1 = std::min(y0 + 1, height_ - 1);
        float ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(width_ - 1));
            int x0 = static_cast<int>(fx);
            int x1 = std::min(x0 + 1, width_ - 1);
            float tx = fx - x0;
            const std::uint8_t* p[4] = {&rgba_[(static_cast<size_t>(y0) * width_ + x0) * 4],
                                        &rgba_[(static_cast<size_t>(y0) * width_ + x1) * 4],
                                        &rgba_[(static_cast<size_t>(y1) * width_ + x0) * 4],
                                        &rgba_[(static_cast<size_t>(y1) * width_ + x1) * 4]};
            const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            float a = 0, c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Colour is weighted by alpha here and divided by the summed alpha below. Halfway
                // between opaque white and transparent black, a is 127.5 and c / a is still 255,
                // so the edge stays white at alpha 128.
                float wa = w[k] * p[k][3];
                a += wa;
                for (int ch = 0; ch < 3; ++ch) c[ch] += wa * p[k][ch];
            }
            std::uint8_t* d = &out.rgba_[(static_cast<size_t>(y) * width + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                d[ch] =
                    a > 0 ? static_cast<std::uint8_t>(std::lround(std::clamp(c[ch] / a, 0.0f, 255.0f))) : 0;
            }
            d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 255.0f)));
        }
    }
    return out;
}

}  // namespace engine::media

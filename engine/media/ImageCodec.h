#pragma once
// Picture files: decoded by their content whatever their name (PNG, JPEG, and the first frame of
// a GIF), encoded as PNG or as JPEG at a given quality. A body that is not a whole picture
// (unknown, truncated, corrupt, or larger than kMaxPixels) is a failure with its reason, never a
// placeholder picture.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/Texture.h"

namespace engine::media {

enum class ImageFormat { Unknown, Png, Jpeg, Gif };

// Pictures above this many pixels are refused before any memory is taken for them.
inline constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);
const char* ImageFormatName(ImageFormat format);

Result<Texture> DecodeImage(std::span<const std::uint8_t> bytes);
Result<Texture> DecodeImage(std::string_view bytes);
// Reads and decodes a picture file anywhere on the device (a camera or gallery pick).
Result<Texture> LoadImageFile(const std::filesystem::path& path);

// PNG is written in one pass, fast (deflate level 1, SUB filter): the file is a standard PNG.
Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture);
// The same from straight-alpha RGBA8 rows without padding.
Result<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* rgba, int width, int height);
// quality 1..100 (clamped); JPEG has no alpha: the colour is kept and alpha dropped.
Result<std::vector<std::uint8_t>> EncodeJpeg(const Texture& texture, int quality);

namespace detail {
Result<Texture> DecodePng(std::span<const std::uint8_t> bytes);
Result<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes);
bool SizeAllowed(std::int64_t width, std::int64_t height);
}  // namespace detail

}  // namespace engine::media

/*
 * Picks a decoder by the leading bytes of a picture and passes on its texture or its reason for
 * failing. Bytes, strings and files all end in the same span overload, so they get the same
 * checks.
 */
#include "engine/media/ImageCodec.h"

#include <cstring>

#include "engine/media/Gif.h"
#include "engine/storage/AtomicFile.h"

namespace engine::media {

ImageFormat DetectImageFormat(std::span<const std::uint8_t> b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Each test checks the length before it touches the bytes, so a short or empty body ends as
    // Unknown.
    if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return ImageFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
    if (b.size() >= 6 &&
        (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0)) {
        return ImageFormat::Gif;
    }
    return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png:
            return "PNG";
        case ImageFormat::Jpeg:
            return "JPEG";
        case ImageFormat::Gif:
            return "GIF";
        case ImageFormat::Unknown:
            break;
    }
    return "unknown";
}

Result<Texture> DecodeImage(std::span<const std::uint8_t> bytes) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png:
            return detail::DecodePng(bytes);
        case ImageFormat::Jpeg:
            return detail::DecodeJpeg(bytes);
        case ImageFormat::Gif: {
            // All frames are decoded even though one is kept, so damage in a later frame fails the
            // picture too. Taking the front is sound because a successful decode has at least one
            // frame.
            auto gif = DecodeGif(bytes);
            if (!gif.Ok()) return Result<Texture>::Fail(gif.error);
            return Result<Texture>{std::move(gif.value->frames.front().texture), {}};
        }
        case ImageFormat::Unknown:
            break;
    }
    return Result<Texture>::Fail(bytes.empty() ? "no picture: the body is empty"
                                               : "no picture: the body is neither PNG, JPEG nor GIF");
}

Result<Texture> DecodeImage(std::string_view bytes) {
    return DecodeImage(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<Texture> LoadImageFile(const std::filesystem::path& path) {
    auto bytes = AtomicFile::Read(path);
    if (!bytes) return Result<Texture>::Fail("cannot read " + path.string());
    return DecodeImage(*bytes);
}

bool detail::SizeAllowed(std::int64_t width, std::int64_t height) {
    // 64-bit sides keep the product from overflowing: two sides of 65535 already pass 32 bits.
    // 8192 x 8192 is exactly the limit and allowed; 8193 x 8192 is refused.
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 && width * height <= kMaxPixels;
}

}  // namespace engine::media

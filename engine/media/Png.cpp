// PNG through libpng's simplified interface.
#include <png.h>

#include <string>

#include "engine/media/ImageCodec.h"

namespace engine::media {

Result<Texture> detail::DecodePng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return Result<Texture>::Fail("PNG: " + message);
    }
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return Result<Texture>::Fail("PNG: picture too large");
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return Result<Texture>::Fail("PNG: " + message);
    }
    int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    png_image_free(&image);
    return Result<Texture>{Texture(w, h, std::move(pixels)), {}};
}

Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) {
    using R = Result<std::vector<std::uint8_t>>;
    if (texture.Empty()) return R::Fail("PNG: nothing to encode");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.Width());
    image.height = static_cast<png_uint_32>(texture.Height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, texture.Pixels().data(), 0, nullptr)) {
        return R::Fail(std::string("PNG: ") + image.message);
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, texture.Pixels().data(), 0, nullptr)) {
        return R::Fail(std::string("PNG: ") + image.message);
    }
    out.resize(size);
    return R{std::move(out), {}};
}

}  // namespace engine::media

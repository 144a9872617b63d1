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

namespace {

// Where libpng's writer appends the file, and why it stopped if it did.
struct PngSink {
    std::vector<std::uint8_t>* out;
    std::string error;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + size);
}

void NoFlush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    sink->error = message ? message : "write failed";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// One pass over the rows: each is filtered (SUB: a byte less its left neighbour, cheap and good
// on flat screen colours) and deflated at level 1 straight into `sink`. Only plain data lives in
// this frame, so leaving it by longjmp on an error skips no destructor.
bool WritePng(const std::uint8_t* rgba, png_uint_32 w, png_uint_32 h, PngSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    if (!png) return sink.error = "out of memory", false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return sink.error = "out of memory", false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, AppendBytes, NoFlush);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * w * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* rgba, int width, int height) {
    using R = Result<std::vector<std::uint8_t>>;
    if (!rgba || width <= 0 || height <= 0) return R::Fail("PNG: nothing to encode");
    std::vector<std::uint8_t> out;
    // Flat screens shrink to a few percent; a guess that spares most regrowth.
    out.reserve(static_cast<std::size_t>(width) * height / 4 + 1024);
    PngSink sink{&out, {}};
    if (!WritePng(rgba, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), sink))
        return R::Fail("PNG: " + sink.error);
    return R{std::move(out), {}};
}

Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) {
    if (texture.Empty()) return Result<std::vector<std::uint8_t>>::Fail("PNG: nothing to encode");
    return EncodePng(texture.Pixels().data(), texture.Width(), texture.Height());
}

}  // namespace engine::media

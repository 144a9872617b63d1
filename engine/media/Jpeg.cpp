// JPEG through libjpeg-turbo. Its errors leave through longjmp back into the function that set
// the jump; only C frames of the library are skipped, and every C++ object of those functions
// is created before the jump is set.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <string>

#include "engine/media/ImageCodec.h"

namespace engine::media {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A body that ends before the picture does is a failure, not a picture padded with grey.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

}  // namespace

Result<Texture> detail::DecodeJpeg(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> row;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Result<Texture>::Fail(std::string("JPEG: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return Result<Texture>::Fail("JPEG: picture too large");
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    pixels.resize(w * h * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW dest = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * w * 4;
        jpeg_read_scanlines(&cinfo, &dest, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (cmyk) {
        // Adobe writes CMYK inverted: each channel already holds 255 - ink.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            unsigned k = pixels[i + 3];
            for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>(pixels[i + c] * k / 255);
            pixels[i + 3] = 255;
        }
    }
    return Result<Texture>{Texture(static_cast<int>(w), static_cast<int>(h), std::move(pixels)), {}};
}

Result<std::vector<std::uint8_t>> EncodeJpeg(const Texture& texture, int quality) {
    using R = Result<std::vector<std::uint8_t>>;
    if (texture.Empty()) return R::Fail("JPEG: nothing to encode");
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return R::Fail(std::string("JPEG: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(texture.Width());
    cinfo.image_height = static_cast<JDIMENSION>(texture.Height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::uint8_t* pixels = texture.Pixels().data();
    while (cinfo.next_scanline < cinfo.image_height) {
        auto src =
            const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.next_scanline) * texture.Width() * 4);
        jpeg_write_scanlines(&cinfo, &src, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return R{std::move(out), {}};
}

}  // namespace engine::media

/*
 * Parses SVG documents with librsvg and draws them through cairo at whatever pixel size is asked
 * for. Loading a file checks its size, reads it and goes through the same parsing as in-memory
 * data, which also settles the natural size. The parsed handle then belongs to the picture and is
 * released with it. Each rasterising call draws on a fresh cairo surface and converts the result
 * to the texture's pixel layout.
 */
#include "engine/media/SvgPicture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::media {

namespace {

RsvgHandle* Handle(void* h) { return static_cast<RsvgHandle*>(h); }

// Takes over the error: the message is copied out before the error is freed, so the caller must
// not use it afterwards. Null is accepted and gives the general text.
std::string TakeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "not an SVG document";
    if (error) g_error_free(error);
    return message;
}

}  // namespace

Result<std::shared_ptr<SvgPicture>> SvgPicture::FromData(std::string_view svg) {
    using R = Result<std::shared_ptr<SvgPicture>>;
    if (svg.empty()) return R::Fail("empty SVG document");
    GError* error = nullptr;
    // Read from memory with no base file, so the document can pull in no other file.
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) return R::Fail(TakeMessage(error));
    double w = 0, h = 0;
    // Without a size in pixels, as when width and height are percentages, the view box decides:
    // one of 0 0 24 24 gives 24 x 24. With no box either, both become 0 and are refused below.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        gboolean hasW, hasH, hasBox;
        RsvgLength lw, lh;
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        w = hasBox ? box.width : 0;
        h = hasBox ? box.height : 0;
    }
    // The negated test also catches NaN. No picture owns the handle yet, so it has to be released
    // here.
    if (!(w > 0 && h > 0) || w > 1e6 || h > 1e6) {
        g_object_unref(handle);
        return R::Fail("SVG document without a usable width and height");
    }
    return R::Success(
        std::shared_ptr<SvgPicture>(new SvgPicture(handle, {static_cast<float>(w), static_cast<float>(h)})));
}

Result<std::shared_ptr<SvgPicture>> SvgPicture::Load(const std::filesystem::path& path) {
    using R = Result<std::shared_ptr<SvgPicture>>;
    std::error_code ec;
    // Asked before reading, so an oversized file is refused without being loaded.
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return R::Fail("cannot read " + path.string() + ": " + ec.message());
    if (bytes > kMaxFileBytes) return R::Fail(path.string() + " is larger than an illustration may be");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and don't set the stream's end flag, so this catches
    // a file that could not be opened.
    if (!in && !in.eof()) return R::Fail("cannot read " + path.string());
    auto picture = FromData(text);
    if (!picture.Ok()) return R::Fail(path.string() + ": " + picture.error);
    return picture;
}

SvgPicture::~SvgPicture() { g_object_unref(Handle(handle_)); }

std::optional<Texture> SvgPicture::Rasterise(int width, int height) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo hands back a surface object even on failure, and that one has to be destroyed too.
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    bool drawn = rsvg_handle_render_document(Handle(handle_), cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    // Stays empty when drawing failed; both outcomes run on to the one surface release at the end.
    std::optional<Texture> out;
    if (drawn) {
        // Cairo keeps premultiplied native-endian ARGB words; textures are straight RGBA bytes.
        out.emplace(width, height);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        auto& px = out->Pixels();
        for (int y = 0; y < height; ++y) {
            // Cairo may pad its rows, so the source steps by stride while the texture's rows are
            // packed at four bytes a pixel.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
            std::uint8_t* o = px.data() + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x, o += 4) {
                std::uint32_t v = row[x];
                unsigned a = v >> 24;
                // Skips fully transparent pixels, which also keeps the divisions below from
                // dividing by zero.
                if (a == 0) continue;
                unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
                if (a < 255) {
                    // Undoes the premultiplication, with half of alpha added to round to nearest:
                    // red 64 at alpha 128 becomes (16320 + 64) / 128 = 128. The cap keeps a
                    // channel larger than its alpha from wrapping when cut to a byte.
                    r = std::min(255u, (r * 255 + a / 2) / a);
                    g = std::min(255u, (g * 255 + a / 2) / a);
                    b = std::min(255u, (b * 255 + a / 2) / a);
                }
                o[0] = static_cast<std::uint8_t>(r);
                o[1] = static_cast<std::uint8_t>(g);
                o[2] = static_cast<std::uint8_t>(b);
                o[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace engine::media

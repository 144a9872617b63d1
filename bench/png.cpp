// A full-frame screenshot (the home screen at 1080 x 2340) written as PNG by the engine, next to
// libpng writing the same pixels at the same settings (deflate level 1, SUB filter) in the same run.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "HomeScreen.h"
#include "Paired.h"
#include "engine/core/Runtime.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

using namespace engine;

// libpng calls this for each chunk of output; the io pointer is the vector that LibPng hands to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory has nothing to flush, but a null callback would make libpng fall back to its own flush,
// which treats the io pointer as a FILE*.
void NoFlush(png_structp) {}

std::vector<std::uint8_t> LibPng(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, a libpng error jumps back here, and the caller gets an empty
    // vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Naming one filter keeps libpng from trying several on each row and picking one.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Rows are tightly packed at 4 bytes a pixel: at width 1080 a row is 4320 bytes, so row 2
    // starts at byte 8640.
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * w * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_FullFramePngAgainstLibpng(benchmark::State& state) {
    Runtime runtime;
    bench_home::BuildHome();
    LayoutRebuilder::RebuildAll();
    render::Renderer renderer(1.0f);
    // Drawn once, outside the timed steps, so both encoders read the same pixels.
    const render::Surface& s = renderer.Draw(runtime.scene());
    size_t ours = 0, ref = 0;
    bench_paired::Run(
        state,
        [&] {
            auto png = media::EncodePng(s.pixels().data(), s.width(), s.height());
            ours = png.Ok() ? png.value->size() : 0;
        },
        [&] { ref = LibPng(s.pixels().data(), s.width(), s.height()).size(); });
    // Sizes come from the last run of each encoder; a failed encode shows as 0.
    state.counters["ours_kb"] = static_cast<double>(ours) / 1024;
    state.counters["ref_kb"] = static_cast<double>(ref) / 1024;
}
BENCHMARK(BM_FullFramePngAgainstLibpng)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

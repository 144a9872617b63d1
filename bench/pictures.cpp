// Pictures. "first frame": a screen of twenty icons and two illustrations built and drawn at
// half scale with cold caches (the icon font opened, the SVG files read and parsed, every
// picture rasterised), against a 50 ms budget ("budget" is the time as a share of it). "cached
// SVG" and "PNG sprite": one frame showing one 720-unit picture, once as an illustration whose
// raster is kept and once as a decoded PNG of the same pixels: the first should cost no more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/kit/Theme.h"
#include "app/kit/Pictures.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/media/ArtLibrary.h"
#include "engine/media/IconFont.h"
#include "engine/media/IconSet.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

namespace {

const char* kIcons[] = {"home",   "games", "chat",     "daily",   "settings", "heart", "send",
                        "camera", "share", "copy",     "check",   "lock",     "edit",  "delete",
                        "add",    "more",  "calendar", "profile", "streak",   "trophy"};

void BuildScreen(media::ArtLibrary& art, media::IconSet& icons) {
    SceneObject& root = ui::Root("Main").Stretch();
    ui::Panel(root, "Background").Stretch().Color(Theme::paper);
    ui::Image(root, "Header").Sprite(art.Picture("categories/travelBG")).NativeSize().At(0, 720);
    ui::Image(root, "Slide").Sprite(art.Picture("welcome/welcomeScreen01")).Size(720, 720).At(0, -200);
    for (int i = 0; i < 20; ++i) {
        float x = -420 + (i % 5) * 210.f, y = -700 - (i / 5) * 150.f;
        ui::Image(root, kIcons[i])
            .Sprite(icons.Icon(kIcons[i], Theme::iconSize, Theme::tealDeep))
            .NativeSize()
            .At(x, y);
    }
}

void BM_FirstFrameTwentyIconsTwoIllustrationsColdCaches(benchmark::State& state) {
    const std::string content = Pictures::ContentFolder();
    for (auto _ : state) {
        Runtime runtime;
        media::ArtLibrary art(content + "/art", Theme::mist);
        media::IconSet icons(content + "/icons.json", std::make_shared<const media::IconFont>(), Theme::mist);
        BuildScreen(art, icons);
        LayoutRebuilder::RebuildAll();
        render::Renderer renderer(0.5f);
        const auto& s = renderer.Draw(runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
        state.PauseTiming();
        for (auto& r : runtime.scene().roots()) Destroy(*r);
        runtime.Tick(0);
        state.ResumeTiming();
    }
    state.counters["budget"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.050,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstFrameTwentyIconsTwoIllustrationsColdCaches)->Unit(benchmark::kMillisecond);

std::shared_ptr<media::Sprite> SlideAsPng(media::ArtLibrary& art) {
    auto svg = art.Picture("welcome/welcomeScreen01");
    auto raster = svg->vector->RasterAt(360, 360);
    auto png = media::EncodePng(*raster);
    auto decoded = media::DecodeImage(std::span<const std::uint8_t>(png.value->data(), png.value->size()));
    return std::make_shared<media::Sprite>(
        media::Sprite::Whole(std::make_shared<media::Texture>(*decoded.value)));
}

void DrawOne(benchmark::State& state, bool svg) {
    Runtime runtime;
    media::ArtLibrary art(Pictures::ContentFolder() + "/art", Theme::mist);
    auto sprite = svg ? art.Picture("welcome/welcomeScreen01") : SlideAsPng(art);
    SceneObject& root = ui::Root("Main").Stretch();
    ui::Image(root, "Slide").Sprite(sprite).Size(720, 720);
    LayoutRebuilder::RebuildAll();
    render::Renderer renderer(0.5f);
    renderer.Draw(runtime.scene());  // the SVG's raster is made once, as after its first frame
    for (auto _ : state) {
        renderer.Invalidate();  // the whole screen, not only what changed
        const auto& s = renderer.Draw(runtime.scene());
        benchmark::DoNotOptimize(s.pixels().data());
    }
}

void BM_FrameWithCachedSvg(benchmark::State& state) { DrawOne(state, true); }
void BM_FrameWithPngSpriteOfTheSameSize(benchmark::State& state) { DrawOne(state, false); }
BENCHMARK(BM_FrameWithCachedSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPngSpriteOfTheSameSize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

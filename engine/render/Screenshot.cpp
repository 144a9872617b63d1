#include "engine/render/Screenshot.h"

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::render {

Surface Draw(Scene& scene, float scale) {
    LayoutRebuilder::RebuildAll();
    Renderer renderer(scale);
    return renderer.Draw(scene);
}

media::Texture DrawTexture(Scene& scene, float scale) {
    Surface s = Draw(scene, scale);
    return media::Texture(s.width(), s.height(), std::move(s.pixels()));
}

SaveResult SavePng(Scene& scene, const std::string& path, float scale) {
    if (path.empty()) return {false, "no path given"};
    if (!(scale > 0) || scale > 4) return {false, "scale must be above 0 and at most 4"};
    auto png = media::EncodePng(DrawTexture(scene, scale));
    if (!png.Ok()) return {false, png.error};
    std::string error = AtomicFile::Write(
        path, std::string_view(reinterpret_cast<const char*>(png.value->data()), png.value->size()));
    if (!error.empty()) return {false, error};
    return {true, {}};
}

SaveResult Screenshot(const std::string& path, float scale) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return {false, "no runtime is running"};
    return SavePng(rt->scene(), path, scale);
}

}  // namespace engine::render

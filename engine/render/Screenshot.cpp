#include "engine/render/Screenshot.h"

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::render {

namespace {

// One renderer per thread, kept warm between pictures: its surface and lists are reused, so a
// picture costs its drawing only.
const Surface& DrawWarm(Scene& scene, float scale) {
    thread_local Renderer renderer(scale);
    LayoutRebuilder::RebuildAll();
    renderer.SetScale(scale);
    // A picture is drawn whole: it never depends on what an earlier picture of another scene showed.
    renderer.Invalidate();
    return renderer.Draw(scene);
}

}  // namespace

Surface Draw(Scene& scene, float scale) { return DrawWarm(scene, scale); }

media::Texture DrawTexture(Scene& scene, float scale) {
    const Surface& s = DrawWarm(scene, scale);
    return media::Texture(s.width(), s.height(), s.pixels());
}

SaveResult SavePng(Scene& scene, const std::string& path, float scale) {
    if (path.empty()) return {false, "no path given"};
    if (!(scale > 0) || scale > 4) return {false, "scale must be above 0 and at most 4"};
    const Surface& s = DrawWarm(scene, scale);
    auto png = media::EncodePng(s.pixels().data(), s.width(), s.height());
    if (!png.Ok()) return {false, png.error};
    // A screenshot can be made again: it is replaced whole but not flushed to the disk, which
    // on a busy disk would hold up the frame far longer than drawing and encoding it.
    std::string error = AtomicFile::Write(
        path, std::string_view(reinterpret_cast<const char*>(png.value->data()), png.value->size()),
        AtomicFile::Durability::ReplaceOnly);
    if (!error.empty()) return {false, error};
    return {true, {}};
}

SaveResult Screenshot(const std::string& path, float scale) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return {false, "no runtime is running"};
    return SavePng(rt->scene(), path, scale);
}

}  // namespace engine::render

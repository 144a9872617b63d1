#pragma once
// Pictures of the screen: the scene drawn as the phone shows it (layout brought up to date
// first), as pixels, as a texture or as a PNG file. Screenshot is what the automation channel's
// "screenshot" command calls.
#include <string>

#include "engine/media/Texture.h"
#include "engine/render/Surface.h"

namespace engine {
class Scene;
}

namespace engine::render {

// Whether a picture was written, and why not.
struct SaveResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The scene at `scale` output pixels per reference unit.
Surface Draw(Scene& scene, float scale);
media::Texture DrawTexture(Scene& scene, float scale);
// Writes the scene as a PNG file (its folder is created; the file is replaced atomically).
SaveResult SavePng(Scene& scene, const std::string& path, float scale);
// The current runtime's scene as a PNG file.
SaveResult Screenshot(const std::string& path, float scale);

}  // namespace engine::render

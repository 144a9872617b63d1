#pragma once
// One picture of several phones' screens side by side, each under its name.
#include <string>
#include <vector>

#include "engine/media/Texture.h"

namespace e2e {

struct NamedPicture {
    std::string name;
    engine::media::Texture picture;
};

// `scale` is the phones' output pixels per reference unit; margins and names follow it. The
// names are drawn by the engine's own label when no runtime is running in this process (the
// driver's case), and left out otherwise.
engine::media::Texture SideBySide(const std::vector<NamedPicture>& phones, float scale);

}  // namespace e2e

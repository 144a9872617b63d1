#pragma once
// GIF animations: every frame composed onto the full canvas (transparency and disposal applied),
// with how long it shows.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/Texture.h"

namespace engine::media {

struct GifFrame {
    Texture texture;  // the whole canvas as it looks while this frame shows
    int delayMs = 0;  // as the file says (0 when it says nothing)
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    std::vector<GifFrame> frames;  // at least one
};

Result<GifAnimation> DecodeGif(std::span<const std::uint8_t> bytes);

}  // namespace engine::media

#pragma once
// A sprite: a rectangle of a shared texture, with a pivot and a scale in pixels per unit.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/media/Texture.h"

namespace engine::media {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    // In texture pixels, from the texture's top-left corner (y down, as the pixels are stored).
    Rect rect;
    // Normalised within the rectangle: (0, 0) the bottom-left corner, (0.5, 0.5) the centre.
    Vec2 pivot;
    float pixelsPerUnit = 100;

    bool Empty() const { return !texture || texture->Empty() || rect.width <= 0 || rect.height <= 0; }

    // A sprite of the whole texture, pivot at the bottom-left corner, 100 pixels per unit.
    static Sprite Whole(std::shared_ptr<const Texture> texture) {
        Sprite s;
        if (texture)
            s.rect = Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        s.texture = std::move(texture);
        return s;
    }
};

}  // namespace engine::media

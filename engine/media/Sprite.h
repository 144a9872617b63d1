#pragma once
// A sprite: a rectangle of a shared texture, with a pivot and a scale in pixels per unit; or a
// picture drawn from outlines (an illustration, an icon glyph) that is rasterised at the size it
// is shown at.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/media/Texture.h"
#include "engine/media/VectorPicture.h"

namespace engine::media {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    // In texture pixels, from the texture's top-left corner (y down, as the pixels are stored).
    // For an outline picture: its natural size, at `pixelsPerUnit` (the picture's own units).
    Rect rect;
    // Normalised within the rectangle: (0, 0) the bottom-left corner, (0.5, 0.5) the centre.
    Vec2 pivot;
    float pixelsPerUnit = 100;
    // Set for an outline picture: the renderer asks it for pixels at the shown size.
    std::shared_ptr<VectorPicture> vector;

    bool Empty() const {
        if (rect.width <= 0 || rect.height <= 0) return true;
        return vector ? false : !texture || texture->Empty();
    }

    // A sprite of the whole texture, pivot at the bottom-left corner, 100 pixels per unit.
    static Sprite Whole(std::shared_ptr<const Texture> texture) {
        Sprite s;
        if (texture)
            s.rect = Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        s.texture = std::move(texture);
        return s;
    }

    // A sprite of an outline picture at its natural size.
    static Sprite Outline(std::shared_ptr<VectorPicture> picture) {
        Sprite s;
        if (picture) {
            Vec2 size = picture->NaturalSize();
            s.rect = Rect{0, 0, size.x, size.y};
        }
        s.vector = std::move(picture);
        return s;
    }
};

}  // namespace engine::media

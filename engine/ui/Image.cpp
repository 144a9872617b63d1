/*
 * Works out a sprite's size in canvas units and uses it to size the object or to fit the picture
 * inside its rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Sprite.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<media::Sprite> s) {
    Vec2 size{0, 0};
    if (s && s->pixelsPerUnit > 0) {
        float k = 100 / s->pixelsPerUnit;
        size = {s->rect.width * k, s->rect.height * k};
    }
    // The size is computed first because the pointer is moved away here.
    SetSprite(std::move(s), size);
}

void Image::SetNativeSize() {
    if (!owner_ || !sprite || spriteSize.x <= 0 || spriteSize.y <= 0) return;
    auto& rt = owner_->Rect();
    // With both anchors at one point, sizeDelta is the full size rather than a difference from the
    // parent's.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = spriteSize;
}

Rect Image::DrawRect() const {
    Rect r = owner_ ? owner_->Rect().rect() : Rect{};
    if (!preserveAspect || spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = spriteSize.x / spriteSize.y;
    float rectAspect = r.width / r.height;
    Vec2 pivot = owner_->Rect().pivot;
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
    }
    // A square sprite in a 200 by 100 rectangle becomes 100 wide, and a pivot of 0.5 shifts it
    // right by 50.
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

}  // namespace engine

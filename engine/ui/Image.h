#pragma once
// A picture or a plain coloured rectangle (no sprite), optionally with rounded corners, kept to
// the sprite's aspect, or filled partially (a progress ring or bar), and optionally bordered.
// The sprite is tinted by `color` (multiplied), so a white icon takes any colour.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine::media {
class Sprite;
}

namespace engine {

class Material;

class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where the fill starts: for Horizontal 0 = left, 1 = right; for Vertical 0 = bottom, 1 = top;
    // for Radial360 0..3 = bottom, right, top, left of the centre; for Radial180 the middle of the
    // bottom, left, top, right side; for Radial90 the bottom-left, top-left, top-right,
    // bottom-right corner.
    using FillOrigin = int;

    std::shared_ptr<media::Sprite> sprite;
    // The sprite's size in canvas units (its native size); zero without a sprite.
    Vec2 spriteSize{0, 0};
    bool preserveAspect = false;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Corner radii in canvas units: top-left, top-right, bottom-right, bottom-left.
    float cornerRadius[4] = {0, 0, 0, 0};
    // A border of this width in canvas units, drawn over the picture inside its rounded
    // corners (the outer edge is the picture's edge); none at 0.
    float borderWidth = 0;
    Color borderColor = Color::White();
    // The material its shader reads (none: the default look).
    std::shared_ptr<Material> material;

    // Shows the sprite; its native size is its pixel rectangle at 100 pixels per canvas unit
    // scaled by the sprite's own pixels per unit (a 100-ppu sprite of 64 px is 64 units).
    void SetSprite(std::shared_ptr<media::Sprite> s);
    void SetSprite(std::shared_ptr<media::Sprite> s, Vec2 nativeSize) {
        sprite = std::move(s);
        spriteSize = sprite ? nativeSize : Vec2{0, 0};
    }
    void ClearSprite() { SetSprite(nullptr, {}); }
    bool hasSprite() const { return sprite != nullptr; }
    void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : f > 1 ? 1 : f; }
    void SetBorder(float width, Color c) {
        borderWidth = width > 0 ? width : 0;
        borderColor = c;
    }
    void SetCornerRadius(float r) {
        cornerRadius[0] = cornerRadius[1] = cornerRadius[2] = cornerRadius[3] = r;
    }
    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();
    // The rectangle the picture is drawn in, inside the object's rect (preserveAspect letterboxes).
    Rect DrawRect() const;

    float preferredWidth() const override { return spriteSize.x; }
    float preferredHeight() const override { return spriteSize.y; }
    void HashLayoutInputs(LayoutHash& h) const override { h.Add(spriteSize); }
};

}  // namespace engine

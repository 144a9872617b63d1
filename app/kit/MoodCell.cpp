/*
 * Builds two pictures in one cell and lets the caller restyle them one at a time. The partner's
 * position, size, sprite and visibility are separate states: each setter touches only its own, so
 * what an earlier call set stays until another call replaces it.
 */
#include "app/kit/MoodCell.h"

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

MoodCell& MoodCell::Make(engine::SceneObject& parent, std::string name, float size,
                         std::shared_ptr<engine::media::Sprite> mine, std::shared_ptr<engine::media::Sprite> unknown) {
    auto cell = ui::Panel(parent, std::move(name)).Size(size, size);
    auto& widget = cell.object().AddComponent<MoodCell>();
    // Made before "Mine" so that it is child 0. The offset and size here suit the unknown picture
    // it starts with.
    widget.partner_ =
        ui::Image(cell, "Partner", Theme::partner).Sprite(std::move(unknown)).At(0, -45).Size(24, 36).Raycast(false).component();
    widget.mine_ = ui::Image(cell, "Mine", Theme::me).Sprite(std::move(mine)).Size(size, size).Raycast(false).component();
    return widget;
}

void MoodCell::SetMine(std::shared_ptr<engine::media::Sprite> picture) {
    if (auto* m = mine_.Get()) m->SetSprite(std::move(picture));
}

// Leaves the position as it was; after SetPartnerUnknown, SetPartnerY is what moves the picture to
// a new height.
void MoodCell::SetPartnerMood(std::shared_ptr<engine::media::Sprite> picture, float size) {
    if (auto* p = partner_.Get()) {
        p->SetSprite(std::move(picture));
        p->object().Rect().sizeDelta = {size, size};
    }
}

void MoodCell::SetPartnerUnknown(std::shared_ptr<engine::media::Sprite> picture, engine::Vec2 position,
                                 engine::Vec2 size) {
    if (auto* p = partner_.Get()) {
        p->SetSprite(std::move(picture));
        p->object().Rect().anchoredPosition = position;
        p->object().Rect().sizeDelta = size;
    }
}

// Keeps x, so a sideways offset given by SetPartnerUnknown survives.
void MoodCell::SetPartnerY(float y) {
    if (auto* p = partner_.Get()) {
        auto& r = p->object().Rect();
        r.anchoredPosition = {r.anchoredPosition.x, y};
    }
}

void MoodCell::SetPartnerSize(float size) {
    if (auto* p = partner_.Get()) p->object().Rect().sizeDelta = {size, size};
}

// Switches the image and not its object, so the picture keeps its rect and sprite while hidden.
void MoodCell::ShowPartner(bool shown) {
    if (auto* p = partner_.Get()) p->enabled = shown;
}

bool MoodCell::partnerShown() const {
    auto* p = partner_.Get();
    return p && p->enabled;
}

}  // namespace kit

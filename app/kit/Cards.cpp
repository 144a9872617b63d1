/*
 * WhiteCard makes an image that ignores taps and styles it through WhiteCardLook, which leaves tap
 * handling untouched when given an existing image.
 */
#include "app/kit/Cards.h"

namespace kit {

ui::ImageBuilder WhiteCard(engine::SceneObject& parent, std::string name, float width, float height, float radius) {
    auto card = ui::Image(parent, std::move(name)).Size(width, height).Raycast(false);
    WhiteCardLook(card.component(), radius);
    return card;
}

void WhiteCardLook(engine::Image& image, float radius) {
    image.color = Theme::white;
    image.SetCornerRadius(radius);
    image.SetBorder(cardOutlineWidth, Theme::line);
}

}  // namespace kit

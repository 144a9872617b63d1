/*
 * Layers a popup from the outside in: a stretched dim image, a card on it, and for messages a
 * title and a body on the card.
 */
#include "app/kit/Popup.h"

#include "app/kit/Text.h"
#include "engine/core/SceneObject.h"

namespace kit {

ui::ImageBuilder Popup(engine::SceneObject& parent, std::string name) {
    auto p = ui::Image(parent, std::move(name), engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch();
    // Being inactive here, it can be filled before it shows; the caller has to activate it.
    p.object().SetActive(false);
    return p;
}

engine::SceneObject& Card(engine::SceneObject& popup, float width, float height) {
    return ui::Image(popup, "Card", Theme::white).Size(width, height).Radius(Theme::cardRadius).object();
}

engine::SceneObject& MessageCard(engine::SceneObject& popup, const std::string& title, engine::Color titleColor,
                                 const std::string& body) {
    auto& card = Card(popup, kMessageCardWidth);
    Text(card, "Title", title, Theme::heading, titleColor).Width(kMessageCardInner).At(0, 250);
    // Three lines are 171.6 high, so around y 90 they end near y 4, above the buttons.
    Text(card, "Body", body, Theme::body, Theme::inkSoft, 3).Width(kMessageCardInner).At(0, 90);
    return card;
}

}  // namespace kit

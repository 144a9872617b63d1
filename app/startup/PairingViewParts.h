#pragma once
// The small pieces the pairing screens are made of, in the app's look: localised texts, pill
// and icon buttons, code fields, dimmed popups with a card.
#include <string>

#include "app/core/Theme.h"
#include "engine/ui/Builder.h"

namespace PairingViewParts {

// A centred text, page-wide, shrinking to fit down to the caption size and then cut with an
// ellipsis.
ui::LabelBuilder Text(engine::SceneObject& parent, std::string name, std::string text,
                      const Theme::TypeStyle& style, engine::Color color);
// A filled pill with its label in the colour the fill takes.
ui::ButtonBuilder PillButton(engine::SceneObject& parent, std::string name, std::string text,
                             engine::Color fill, float width, float height);
// A text-only button in teal.
ui::ButtonBuilder LinkButton(engine::SceneObject& parent, std::string name, std::string text);
// An icon in a transparent tap target of the least size.
ui::ButtonBuilder IconButton(engine::SceneObject& parent, std::string name, const std::string& icon,
                             engine::Color tint);
// A pill-shaped code field, its text centred; `readOnly` for the own code.
ui::InputBuilder CodeField(engine::SceneObject& parent, std::string name, bool readOnly, float width = 760);
// A full-screen popup: the page behind dimmed, inactive until shown.
ui::ImageBuilder Popup(engine::SceneObject& parent, std::string name);
// The popup's card, centred, `width` wide.
engine::SceneObject& Card(engine::SceneObject& popup, float width, float height = 760);
// The width of a message popup's card, and of what fits inside its padding.
inline constexpr float kMessageCardWidth = 760;
inline constexpr float kMessageCardInner = kMessageCardWidth - 2 * Theme::cardPadding;
// A message popup's card: its title in `titleColor` and a body of up to three wrapped lines in
// the upper half; its buttons go below (a primary one fits at y -120 to -170). Gives the card.
engine::SceneObject& MessageCard(engine::SceneObject& popup, const std::string& title, engine::Color titleColor,
                                 const std::string& body);

// A round avatar: a blank disc of `color` with the initial, and the photo over it.
struct Avatar {
    engine::Handle<engine::Image> photo;
    engine::Handle<engine::SceneObject> blank;
    engine::Handle<engine::Label> initial;
};
Avatar MakeAvatar(engine::SceneObject& parent, std::string name, float size, engine::Color color, float x,
                  float y);

}  // namespace PairingViewParts

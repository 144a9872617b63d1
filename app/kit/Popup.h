#pragma once
// Popups in the app's look: the page behind dimmed, a centred white card, and the message card
// (a title and a short body) most popups are.
#include <string>

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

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

}  // namespace kit

#pragma once
// The app's buttons, one set for every screen: the primary action, pills in a palette colour,
// text links and icons. Each owns its look; its label is the child "Text" (icons: "Icon").
#include <string>

#include "app/kit/Screen.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

// A filled pill `width` x `height`, its label in the label style and the colour the fill takes,
// shrinking to fit down to the caption size and then ending in an ellipsis.
ui::ButtonBuilder PillButton(engine::SceneObject& parent, std::string name, std::string text, engine::Color fill,
                             float width, float height = Theme::secondaryButtonHeight);
// The screen's main action: a teal pill of the primary height, `width` wide.
ui::ButtonBuilder PrimaryButton(engine::SceneObject& parent, std::string name, std::string text,
                                float width = Screen::contentWidth);
// A text-only button in `color`, at least the smallest tap target high.
ui::ButtonBuilder LinkButton(engine::SceneObject& parent, std::string name, std::string text,
                             engine::Color color = Theme::teal, float width = 600);
// An icon in a clear tap target of the least size.
ui::ButtonBuilder IconButton(engine::SceneObject& parent, std::string name, const std::string& icon,
                             engine::Color tint);

// Gives `holder` the animator a press plays: "PressButton", a short press to 0.96 and back.
void AddPressAnimation(engine::SceneObject& holder);
// A holder named `holderName` (with the press animation) `width` x the primary height, holding a
// primary button named `name` that fills it.
ui::ButtonBuilder PressablePrimaryButton(engine::SceneObject& parent, std::string holderName, std::string name,
                                         std::string text, float width = Screen::contentWidth);

}  // namespace kit

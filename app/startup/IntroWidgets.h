#pragma once
// Small builders the welcome, photo, no-connection and forced-update screens share: a pill
// button in a palette colour, a wrapped centred text, and an icon in a round badge.
#include <string>

#include "app/core/Theme.h"
#include "engine/ui/Builder.h"

namespace IntroWidgets {

// A pill button `width` wide with its label in the type style `label`, on `fill`.
ui::ButtonBuilder PillButton(engine::SceneObject& parent, std::string name, std::string text, float width,
                             float height, engine::Color fill);
// A text button: the label alone in `color`, at least the smallest tap target high.
ui::ButtonBuilder TextButton(engine::SceneObject& parent, std::string name, std::string text,
                             engine::Color color);
// A centred text that wraps within the page margins, `lines` lines of the style high.
ui::LabelBuilder Text(engine::SceneObject& parent, std::string name, std::string text, Theme::TypeStyle style,
                      engine::Color color, int lines);
// A round badge of `size` in `fill` with the icon `icon` in `tint` at its centre.
ui::ImageBuilder IconBadge(engine::SceneObject& parent, std::string name, const char* icon, float size,
                           engine::Color fill, engine::Color tint);

}  // namespace IntroWidgets

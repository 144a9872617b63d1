#pragma once
// A filled pill whose label follows an icon: child 0 "Icon", child 1 "Label", lined up and
// centred by the button's horizontal layout group once that group is on (it starts off, the
// two then sit where they were built: the icon at the left, the label in the middle).
#include <string>

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

ui::ButtonBuilder IconPillButton(engine::SceneObject& parent, std::string name, const std::string& icon,
                                 std::string text, engine::Color fill, float width,
                                 float height = Theme::secondaryButtonHeight);

}  // namespace kit

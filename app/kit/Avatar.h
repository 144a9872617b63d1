#pragma once
// Round pictures: an avatar (a blank disc with the initial, and the photo over it) and an icon in
// a round badge.
#include <string>

#include "engine/ui/Builder.h"

namespace kit {

// A round avatar: a blank disc of `color` with the initial, and the photo over it.
struct Avatar {
    engine::Handle<engine::Image> photo;
    engine::Handle<engine::SceneObject> blank;
    engine::Handle<engine::Label> initial;
};
Avatar MakeAvatar(engine::SceneObject& parent, std::string name, float size, engine::Color color, float x,
                  float y);

// A round badge of `size` in `fill` with the icon `icon` in `tint` at its centre.
ui::ImageBuilder IconBadge(engine::SceneObject& parent, std::string name, const char* icon, float size,
                           engine::Color fill, engine::Color tint);

}  // namespace kit

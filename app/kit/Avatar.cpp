/*
 * Builds round pictures out of plain images, with no component of their own. MakeAvatar layers a
 * disc, an empty initial and a photo, then returns handles through which the caller fills them in,
 * while IconBadge centres an icon at half the disc's size.
 */
#include "app/kit/Avatar.h"

#include "app/kit/Pictures.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "engine/core/SceneObject.h"

namespace kit {

Avatar MakeAvatar(engine::SceneObject& parent, std::string name, float size, engine::Color color, float x,
                  float y) {
    auto avatar = ui::Panel(parent, std::move(name)).Size(size, size).At(x, y);
    // Half the side as radius makes the square a circle: size 80 gives 40.
    auto blank = ui::Image(avatar, "Blank", color).Stretch().Radius(size / 2).Raycast(false);
    Avatar out;
    out.blank = &blank.object();
    out.initial = Text(blank, "Initial", "", Theme::display, Theme::TextOn(color)).Stretch();
    auto photo = ui::Image(avatar, "Photo").Stretch().Radius(size / 2).PreserveAspect().Raycast(false);
    // Off at first, so the initial below stays visible.
    photo->enabled = false;
    out.photo = photo;
    return out;
}

ui::ImageBuilder IconBadge(engine::SceneObject& parent, std::string name, const char* icon, float size,
                           engine::Color fill, engine::Color tint) {
    auto badge = ui::Image(parent, std::move(name), fill).Size(size, size).Radius(size / 2).Raycast(false);
    ui::Image(badge, "Icon")
        .Sprite(Pictures::Icon(icon, size / 2, tint))
        .Size(size / 2, size / 2)
        .Raycast(false);
    return badge;
}

}  // namespace kit

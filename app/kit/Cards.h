#pragma once
// White cards on the paper page: a white fill with an outline in `line`, so a card reads as a
// card against the paper behind it.
#include <string>

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

inline constexpr float cardOutlineWidth = 2;

// A white card `width` x `height` with rounded corners of `radius`, taking no taps.
ui::ImageBuilder WhiteCard(engine::SceneObject& parent, std::string name, float width, float height,
                           float radius = Theme::cardRadius);
// Gives an image already built (a row's or a chip's button) the white card look.
void WhiteCardLook(engine::Image& image, float radius = Theme::cardRadius);

}  // namespace kit

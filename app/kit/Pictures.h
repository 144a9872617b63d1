#pragma once
// The app's pictures, shared by every screen: the illustrations of content/art and the icons of
// content/icons.json, both loaded on first use and kept for the life of the process. Whatever
// fails to load shows as a `mist` placeholder and is logged as an error.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/media/ArtLibrary.h"
#include "engine/media/IconSet.h"
#include "engine/media/Sprite.h"

namespace Pictures {

// The folder of the app's content (the pictures keep the one of their first use).
std::string ContentFolder();

engine::media::ArtLibrary& Art();
engine::media::IconSet& Icons();

// The illustration `name` ("topics/topicFood") at its natural size.
std::shared_ptr<engine::media::Sprite> Illustration(std::string_view name);
// The icon `name` of the icon table, `size` units square, in `tint`.
std::shared_ptr<engine::media::Sprite> Icon(std::string_view name, float size, engine::Color tint);

}  // namespace Pictures

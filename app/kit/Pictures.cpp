/*
 * Gives all callers one shared art library and one shared icon set, which the two picture
 * functions read from.
 */
#include "app/kit/Pictures.h"

#include "app/kit/Theme.h"
#include "engine/storage/ContentFolder.h"

namespace Pictures {

std::string ContentFolder() { return engine::ContentFolder::Root().string(); }

engine::media::ArtLibrary& Art() {
    // A local static is built on the first call, so the content folder is looked up then and not
    // during program start-up.
    static engine::media::ArtLibrary art(ContentFolder() + "/art", Theme::mist);
    return art;
}

engine::media::IconSet& Icons() {
    static engine::media::IconSet icons(ContentFolder() + "/icons.json",
                                        std::make_shared<const engine::media::IconFont>(), Theme::mist);
    return icons;
}

std::shared_ptr<engine::media::Sprite> Illustration(std::string_view name) { return Art().Picture(name); }

std::shared_ptr<engine::media::Sprite> Icon(std::string_view name, float size, engine::Color tint) {
    return Icons().Icon(name, size, tint);
}

}  // namespace Pictures

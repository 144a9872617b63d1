/*
 * Keeps one live icon list and looks pictures up in it: the type string picks one of six lists,
 * which is then searched by image name.
 */
#include "app/startup/IconList.h"

#include "engine/core/SceneObject.h"

void IconList::Awake() {
    // A second list destroys its own object and leaves Instance alone.
    if (auto* live = Instance.Get(); live && live != this) {
        engine::Destroy(&object());
        return;
    }
    Instance = this;
}

// An unknown type and an unknown name both give an empty result, so callers must check it.
std::optional<IconList::IconListClass> IconList::GetSprite(const std::string& imgName,
                                                           const std::string& type) const {
    const std::vector<IconListClass>* list = nullptr;
    if (type == "PackIcon") {
        list = &packList;
    } else if (type == "PackBG") {
        list = &packBGList;
    } else if (type == "TopicIcon") {
        list = &topicList;
    } else if (type == "MainBGIcon") {
        list = &mainCatBGList;
    } else if (type == "LandingSlider") {
        list = &landingSlider;
    } else if (type == "LandingIcons") {
        list = &landingIcons;
    } else {
        return std::nullopt;
    }
    for (const auto& entry : *list) {
        // The first match wins and is returned as a copy.
        if (entry.imgname == imgName) return entry;
    }
    return std::nullopt;
}

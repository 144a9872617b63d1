/*
 * Keeps named pictures in six lists and loads each picture only when it is asked for. Fill reads
 * the table and stores names alone; GetSprite finds an entry, loads its sprite through the library
 * Fill remembered, and keeps it in the entry for later calls. Awake makes the first live catalogue
 * the shared Instance.
 */
#include "app/kit/IconList.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/media/ArtLibrary.h"

void IconList::Awake() {
    if (auto* live = Instance.Get(); live && live != this) {
        // This destroys the whole object, not just the component, so anything else on it goes too.
        engine::Destroy(&object());
        return;
    }
    Instance = this;
}

std::vector<IconList::IconListClass>* IconList::List(const std::string& type) {
    if (type == "PackIcon") return &packList;
    if (type == "PackBG") return &packBGList;
    if (type == "TopicIcon") return &topicList;
    if (type == "MainBGIcon") return &mainCatBGList;
    if (type == "LandingSlider") return &landingSlider;
    if (type == "LandingIcons") return &landingIcons;
    return nullptr;
}

// A linear search that returns a copy of the entry: changing the result does not change the
// catalogue.
std::optional<IconList::IconListClass> IconList::GetSprite(const std::string& imgName,
                                                           const std::string& type) const {
    const auto* list = List(type);
    if (!list) return std::nullopt;
    for (const auto& entry : *list) {
        if (entry.imgname != imgName) continue;
        // Entries that already have an icon, or name no picture, are returned as they stand.
        if (!entry.icon && !entry.picture.empty() && art_) {
            // Loading on first ask changes nothing a caller sees: the entry is as Fill would
            // have left it.
            const_cast<IconListClass&>(entry).icon = art_->Picture(entry.picture);
        }
        return entry;
    }
    return std::nullopt;
}

std::string IconList::Fill(engine::media::ArtLibrary& art, const std::string& tablePath) {
    std::ifstream in(tablePath);
    // With exceptions off, a missing file and malformed JSON both give a value that is not an
    // object, so the next check catches both. The ordered type keeps the entries in file order.
    auto doc = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!doc.is_object()) return "cannot read the picture catalogue " + tablePath;
    art_ = &art;
    std::string problems;
    for (auto& [type, entries] : doc.items()) {
        auto* list = List(type);
        if (!list || !entries.is_object()) {
            // A bad list or entry is noted and skipped; the rest of the table still loads.
            problems += (problems.empty() ? "" : "; ") + ("no picture list \"" + type + "\"");
            continue;
        }
        for (auto& [name, picture] : entries.items()) {
            if (!picture.is_string()) {
                problems += (problems.empty() ? "" : "; ") + ("\"" + name + "\" names no picture");
                continue;
            }
            // Entries are appended, so a name already in the list keeps winning in GetSprite.
            list->push_back({name, nullptr, picture.get<std::string>()});
        }
    }
    return problems;
}

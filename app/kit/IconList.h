#pragma once
// The catalogue of named pictures that ship with the app: pack, category and topic icons and
// backgrounds, the welcome carousel and a few fixed pictures of the landing, chat and game screens.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/media/Sprite.h"

namespace engine::media {
class ArtLibrary;
}

class IconList : public engine::Behaviour {
  public:
    struct IconListClass {
        std::string imgname;
        std::shared_ptr<engine::media::Sprite> icon;
        // The illustration a filled entry shows; it is loaded when the entry is first asked for.
        std::string picture = {};
    };

    static inline engine::Handle<IconList> Instance;

    std::vector<IconListClass> packList;
    std::vector<IconListClass> packBGList;
    std::vector<IconListClass> mainCatBGList;
    std::vector<IconListClass> topicList;
    std::vector<IconListClass> landingSlider;
    std::vector<IconListClass> landingIcons;

    // The first catalogue stays; a second one removes itself.
    void Awake() override;

    // The first entry named `imgName` of the list `type` ("PackIcon", "PackBG", "TopicIcon",
    // "MainBGIcon", "LandingSlider", "LandingIcons"); nothing for another type or name. A filled
    // entry's picture is loaded here the first time (the same sprite every time after).
    std::optional<IconListClass> GetSprite(const std::string& imgName, const std::string& type) const;

    // Fills the lists from a table (a JSON object of type text to an object of picture name to
    // illustration name, in list order) with the illustrations of `art`, which must outlive the
    // catalogue. Returns what was wrong with the table, empty when it read; a picture that does
    // not load is its placeholder. Only the table is read here: start-up shows a handful of
    // the eighty pictures, so each is parsed when it is first asked for.
    std::string Fill(engine::media::ArtLibrary& art, const std::string& tablePath);

  private:
    engine::media::ArtLibrary* art_ = nullptr;  // set by Fill
    std::vector<IconListClass>* List(const std::string& type);
    const std::vector<IconListClass>* List(const std::string& type) const {
        return const_cast<IconList*>(this)->List(type);
    }
};

#pragma once
// A round choice among a few (the check-in's moods): a disc with a picture and a caption below
// it. Selected: a deep teal disc with the picture in white; otherwise a half-strength white
// disc with an outline and the picture in deep teal.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"

namespace kit {

class ChoiceTile : public engine::Behaviour {
  public:
    static constexpr engine::Color kSelectedFill{15 / 255.f, 82 / 255.f, 91 / 255.f, 1};
    static constexpr engine::Color kIdleFill{1, 1, 1, 127 / 255.f};

    // A tile `size` square named `name`: child 0 "Icon" (the picture), child 1 "Name" (the
    // caption, `captionWidth` wide, below the disc).
    static ChoiceTile& Make(engine::SceneObject& parent, std::string name, std::shared_ptr<engine::media::Sprite> picture,
                            const std::string& caption, float size, float captionWidth, std::function<void()> onTap);

    void SetSelected(bool selected);
    bool selected() const { return selected_; }

  private:
    engine::Handle<engine::Image> disc_, icon_;
    bool selected_ = false;
};

}  // namespace kit

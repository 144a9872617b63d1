#pragma once
// One day's column entry of a mood graph: my mood's picture and, placed inside the cell relative
// to it, the partner's (child 0 "Partner", child 1 "Mine"). The cell itself is moved to my mood's
// height by its screen.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"

namespace kit {

class MoodCell : public engine::Behaviour {
  public:
    static MoodCell& Make(engine::SceneObject& parent, std::string name, float size,
                          std::shared_ptr<engine::media::Sprite> mine, std::shared_ptr<engine::media::Sprite> unknown);

    void SetMine(std::shared_ptr<engine::media::Sprite> picture);
    // The partner's mood at `size` square, or the question mark for a partner without one.
    void SetPartnerMood(std::shared_ptr<engine::media::Sprite> picture, float size);
    void SetPartnerUnknown(std::shared_ptr<engine::media::Sprite> picture, engine::Vec2 position, engine::Vec2 size);
    void SetPartnerY(float y);
    void SetPartnerSize(float size);
    void ShowPartner(bool shown);
    bool partnerShown() const;

  private:
    engine::Handle<engine::Image> partner_, mine_;
};

}  // namespace kit

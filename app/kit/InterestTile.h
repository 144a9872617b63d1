#pragma once
// A tile of a choice grid: a rounded body with its picture and label, and two selection marks (a
// lime ring round the body and a check in its corner). The tile owns its tree and its look; a
// screen changes it only through the methods below.
//
// Tree: the tile (a clear button that takes the taps) / "Body" (the image) / 0 "Text", 1 "Ring",
// 2 "Check", 3 "Icon".
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class InterestTile : public engine::Behaviour {
  public:
    // Builds a tile `width` x `height` under `parent`: a body in `fill` with `picture` in its top
    // left corner and `text` along its bottom, unselected.
    static InterestTile& Build(engine::SceneObject& parent, std::string name, std::string text,
                             std::shared_ptr<engine::media::Sprite> picture, engine::Color fill, float width,
                             float height);

    // Shows or hides both selection marks, the ring and the check.
    void SetSelected(bool selected);
    // Whether the check is shown.
    bool IsSelected() const;
    // The alpha of the body's fill (its colour kept).
    void SetBodyAlpha(float alpha);

    engine::Button* button() const { return button_.Get(); }

  private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Image> body_;
    engine::Handle<engine::SceneObject> ring_, check_;
};

}  // namespace kit

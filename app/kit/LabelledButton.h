#pragma once
// A primary button whose label lies beside it in their holder rather than inside it, so the
// label can move and drop its icon while the button stays: the finish button of a questionnaire.
// The holder carries the press animation. It owns its tree; a screen changes the label only
// through SetLabel.
//
// Tree: the holder / 0 the button, 1 "Shade", 2 "Label" / 0 "Icon".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace kit {

class LabelledButton : public engine::Behaviour {
  public:
    // Builds the holder `width` wide under `parent` with the button `buttonName` of the primary
    // height, its label `text` with a trailing chevron at `labelAt` (anchored to the holder's
    // top left corner). The button starts not interactable.
    static LabelledButton& Build(engine::SceneObject& parent, std::string name, std::string buttonName,
                                 std::string text, float width, engine::Vec2 labelAt);

    // The label's text, whether its icon shows, and where it rests.
    void SetLabel(const std::string& text, bool iconShown, engine::Vec2 at);

    engine::Button* button() const { return button_.Get(); }
    engine::Label* label() const { return label_.Get(); }

  private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Label> label_;
    engine::Handle<engine::SceneObject> icon_;
};

}  // namespace kit

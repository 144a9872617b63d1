#pragma once
// One answer option of a poll: a pill holding a round icon frame (a check mark, shown once
// chosen, and a ring) and the option's text. The row owns its two looks: normal (white with an
// outline in `line`, deep teal text and ring) and selected (teal, white text, the check shown).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class PollOptionRow : public engine::Behaviour {
  public:
    // Builds a row `width` x `height` under `parent`. Its own image is the background; child 0
    // "Content" holds "IconFrame" (its children "Mark" and "Icon"), "Label" and a hidden "Emoji"
    // text; child 1 "Edge" is the part the normal look shows and the selected look hides. The
    // row's button is the part a person taps.
    static PollOptionRow& Make(engine::SceneObject& parent, std::string name, float width, float height);

    void SetText(const std::string& text);
    // Normal or selected look.
    void SetSelected(bool selected);
    bool selected() const { return selected_; }

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Label> label;
    engine::Handle<engine::Label> emoji;

  private:
    engine::Handle<engine::Image> background_, frame_, mark_, icon_, edge_;
    bool selected_ = false;
};

}  // namespace kit

#pragma once
// One to-do item of a plan card: a row on the card's colour with its topic picture, its text
// under a kind line, the chips that tell who has answered, and its check. The item owns its look,
// done (dimmed, ticked) or not done; a screen changes it only through the methods below.
//
// Its children keep this order, which the plan relies on: 0 the check (its child 0 the outline,
// its child 1 the tick), 1 the text, 2 the kind line, 3 the answer chips, 4 the topic picture.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class TodoItem : public engine::Behaviour {
  public:
    // Builds the item `name` (a button `width` wide, a list row high) under `parent`, not done.
    static TodoItem& Build(engine::SceneObject& parent, std::string name, std::string kind, float width);

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Label> text, kind;

    void SetText(const std::string& value);
    void SetKind(const std::string& value);
    // Done: the row dimmed to a fifth of white, the outline hidden and the tick shown, the text
    // at 164/255 white. Not done: the row at half white, the outline shown, the tick hidden, the
    // text opaque white.
    void SetDone(bool done);
    bool Done() const { return done_; }
    // The topic picture; nothing keeps the placeholder disc.
    void SetIcon(std::shared_ptr<engine::media::Sprite> sprite);
    // A hidden chip `name` among the answer chips: `text` on `fill`.
    engine::SceneObject& AddMark(std::string name, const std::string& text, engine::Color fill);

  private:
    engine::Handle<engine::SceneObject> outline_, tick_, marks_;
    engine::Handle<engine::Image> icon_;
    bool done_ = false;
};

}  // namespace kit

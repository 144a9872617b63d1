#pragma once
// A speech bubble of one person's day: a card outlined in the person's colour with a header, the
// mood (a backdrop and the mood's picture, together "EmojiFrame") and the person's text. It has
// two layouts: with text (header, a small mood, the text below) and without (a large mood filling
// the bubble). A tap on it can open the whole text.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class MoodBubble : public engine::Behaviour {
  public:
    // A bubble `size` named `name` under `pair`, in `colour`; `pivotX` 1 hangs it left of its
    // anchor, 0 right of it. Children: "Card", "Header", "EmojiFrame" ("Backdrop", "Emoji"),
    // "TellMe".
    static MoodBubble& Make(engine::SceneObject& pair, std::string name, engine::Vec2 size, engine::Color colour,
                            engine::Color headerColour, float pivotX, const std::string& header);

    void SetMood(std::shared_ptr<engine::media::Sprite> picture);
    // The text layout with `text` shown; a tap calls `onTap`.
    void ShowText(const std::string& text, std::function<void()> onTap);
    // The layout without text: no header, the mood `emoji` and its backdrop `backdrop` square,
    // the frame stretched over the bubble `inset` units in from the left and right.
    void ShowWithoutText(float emoji, float backdrop, float inset);
    void HideText();
    // Whether a tap reaches the bubble; a bubble without text drops what a tap did.
    void SetTappable(bool tappable);
    void ClearTap();
    // Anchored at its pair's middle with its right edge there (beside the other bubble), or
    // centred on it.
    void PlaceBeside();
    void Centre();

  private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::SceneObject> header_, frame_;
    engine::Handle<engine::Image> backdrop_, emoji_;
    engine::Handle<engine::Label> text_;
};

}  // namespace kit

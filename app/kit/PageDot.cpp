/*
 * Keeps a dot's active flag and announces changes through an event; the colour methods only paint
 * and leave the flag alone, so listeners decide how a state looks.
 */
#include "app/kit/PageDot.h"

#include "engine/core/SceneObject.h"

// Index must be set before this runs, since the dot with index 0 starts as the active one.
void PageDot::Start() {
    // The image first, so the handlers that colour the dot find it on the first change.
    if (!myImage.Get()) myImage = object().GetComponent<engine::Image>();
    ChangeActiveState(Index == 0);
}

void PageDot::ChangeActiveState(bool active) {
    IsActive = active;
    OnActiveStateChanged.Invoke(active);
}

void PageDot::ChangeDotToActiveColor() {
    if (auto* image = myImage.Get()) image->color = kActiveColor;
}

void PageDot::ChangeDotToDiActiveColor() {
    if (auto* image = myImage.Get()) image->color = kInactiveColor;
}

namespace {

// Unlit, the background disappears but the emoji stays, at 128/255 or about half opacity.
void EmojiLook(engine::Image& background, bool lit) {
    background.enabled = lit;
    if (auto* emoji = background.object().GetChild(1)) {
        if (auto* image = emoji->GetComponent<engine::Image>())
            image->color = {1, 1, 1, lit ? 1.f : 128 / 255.f};
    }
}

}  // namespace

void PageDot::EnableEmoji() {
    if (auto* background = emojiBG.Get()) EmojiLook(*background, true);
}

void PageDot::DisableEmoji() {
    if (auto* background = emojiBG.Get()) EmojiLook(*background, false);
}

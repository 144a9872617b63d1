/*
 * Fit sizes the object to cover the canvas; Start runs it once and Refit repeats it each frame, so
 * a canvas that changes size stays covered.
 */
#include "app/kit/background_resize.h"

#include "engine/core/SceneObject.h"

void background_resize::Start() {
    Fit();
    StartRoutine(Refit());
}

void background_resize::Fit() {
    auto* canvas = rectCanvas.Get();
    if (!canvas) return;
    const float W = canvas->rect().width, H = canvas->rect().height;
    float width = W;
    float height = isPortrait ? W * 512 / 288 : W * 288 / 512;
    // Too short at full width, so height leads: a 1000 x 2000 portrait canvas gives 1777.8 first,
    // then 2000 high and 1125 wide.
    if (height < H) {
        height = H;
        width = isPortrait ? H * 288 / 512 : H * 512 / 288;
    }
    auto& own = object().Rect();
    own.SetSizeWithCurrentAnchors(0, width);
    own.SetSizeWithCurrentAnchors(1, height);
}

engine::Routine background_resize::Refit() {
    for (;;) {
        co_await engine::NextFrame();
        Fit();
    }
}

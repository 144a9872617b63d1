#include "engine/ui/Keyboard.h"

namespace engine {

void Keyboard::SetHeight(int pixels) {
    if (pixels < 0) pixels = 0;
    if (pixels == height_) return;
    height_ = pixels;
    onHeightChanged.Invoke(pixels);
}

void Keyboard::Reset() {
    onHeightChanged.RemoveAllListeners();
    simulatedHeight = 0;
    height_ = 0;
}

}  // namespace engine

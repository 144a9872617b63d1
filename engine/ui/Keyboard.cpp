/*
 * Stores the keyboard height and tells listeners about real changes, making sure the UiSystem
 * exists first.
 */
#include "engine/ui/Keyboard.h"

#include "engine/ui/UiSystem.h"

namespace engine {

Keyboard::HeightEvent::ListenerId Keyboard::HeightEvent::AddListener(Listener fn) {
    UiSystem::Ensure();
    return Event<int>::AddListener(std::move(fn));
}

void Keyboard::SetHeight(int pixels) {
    UiSystem::Ensure();
    if (pixels < 0) pixels = 0;
    if (pixels == height_) return;
    // Stored before the event so listeners calling height() see the new value.
    height_ = pixels;
    onHeightChanged.Invoke(pixels);
}

void Keyboard::Reset() {
    onHeightChanged.RemoveAllListeners();
    simulatedHeight = 0;
    height_ = 0;
}

}  // namespace engine

#pragma once
#include "engine/ui/Event.h"

namespace engine {

// The on-screen keyboard. The platform (or a test) reports its height in screen pixels; pages
// that move out of its way listen to onHeightChanged. When a test gives it a simulatedHeight, it
// shows at that height while a text input has focus, as a phone's would.
class Keyboard {
  public:
    // Listeners belong to the runtime they were added in: they are dropped when it ends.
    struct HeightEvent : Event<int> {
        ListenerId AddListener(Listener fn);
    };
    static inline HeightEvent onHeightChanged;
    static inline int simulatedHeight = 0;

    static int height() { return height_; }
    static bool visible() { return height_ > 0; }
    // Fires onHeightChanged when the height changes.
    static void SetHeight(int pixels);
    static void Show() { SetHeight(simulatedHeight); }
    static void Hide() { SetHeight(0); }
    static void Reset();

  private:
    static inline int height_ = 0;
};

}  // namespace engine

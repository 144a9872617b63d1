#pragma once
// The content of one page of a page strip; it tells its content when the page becomes or stops
// being the one on screen.
#include "engine/core/Behaviour.h"
#include "engine/ui/Event.h"

class PageView : public engine::Behaviour {
  public:
    // A change towards this page started, or a change away from it started.
    engine::Event<> OnChangingToActiveState;
    engine::Event<> OnChangingToInactiveState;
    // A change ended: true on the page now shown, false on the one left.
    engine::Event<bool> OnActiveStateChanged;
};

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutHash.h"

namespace engine {

// A behaviour that takes part in layout: groups (which place children) and size fitters (which
// size their own object). Calculate runs children first; Set runs parents first.
class LayoutController : public Behaviour {
  public:
    virtual bool isGroup() const { return false; }
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual void SetLayout(int axis) = 0;
    // Adds the settings layout depends on.
    virtual void HashLayoutInputs(LayoutHash&) const {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine

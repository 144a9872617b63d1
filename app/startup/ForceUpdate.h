#pragma once
// The forced-update page, shown by the page shell when the app's build is older than the remote
// "Build": its two main buttons open the store page (and quit), its small button swaps the page for
// a panel that says more.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

class ForceUpdate : public engine::Behaviour {
  public:
    engine::Handle<engine::Button> mainCTA1;
    engine::Handle<engine::Button> mainCTA2;
    engine::Handle<engine::Button> smallCTA;
    engine::Handle<engine::SceneObject> detailPopup;

    // Builds the page (hidden) and its detail panel under `parent`.
    static ForceUpdate& Build(engine::SceneObject& parent);

    void OnEnable() override;

  private:
    bool wired_ = false;
};

#pragma once
// Shows or hides one panel of the home container, for a control bound to it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class MainContainerFloatingManager : public engine::Behaviour {
  public:
    engine::Handle<engine::SceneObject> connectedFloatingUI;

    void ConnectedFloatingUI(bool b) {
        if (auto* panel = connectedFloatingUI.Get()) panel->SetActive(b);
    }
};

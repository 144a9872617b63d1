#pragma once
// A small message popup: a text and one button, which closes the popup and takes the person to
// the settings page. Whoever shows it builds it with Build and writes its text.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class ClosePopUp : public engine::Behaviour {
  public:
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Label> myMessageText;

    // Wires the button to CloseMe.
    void Start() override;

    void SetPopUpMessage(const std::string& message);
    // Opens the settings page and removes the popup.
    void CloseMe();

    // Builds the popup over `parent` (ClosePopUpView.cpp): a dimmed full-screen panel that takes
    // every touch, with a card holding the message and the button.
    static ClosePopUp& Build(engine::SceneObject& parent);
};

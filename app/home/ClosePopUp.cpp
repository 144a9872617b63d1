/*
 * Connects the popup's button to its closing, which opens the settings page and then destroys the
 * popup's own object.
 */
#include "app/home/ClosePopUp.h"

#include "app/home/UIManager.h"
#include "engine/core/Log.h"

void ClosePopUp::Start() {
    // The listener holds a handle, not a raw pointer, so a click arriving after the popup is
    // destroyed finds nothing to call.
    engine::Handle<ClosePopUp> self(this);
    if (auto* button = closeButton.Get()) {
        button->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->CloseMe();
        });
    }
}

void ClosePopUp::SetPopUpMessage(const std::string& message) {
    if (auto* label = myMessageText.Get()) label->SetText(message);
}

void ClosePopUp::CloseMe() {
    engine::Log::Info("Close PopUp");
    if (auto* ui = UIManager::Instance.Get()) ui->CreateSettingMain();
    engine::Destroy(&object());
}

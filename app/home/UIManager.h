#pragma once
// The four-page shell (home, packs, chat, settings). This file carries what the backend services
// call of it; the pages themselves are built with their subsystems.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class UIManager : public engine::Behaviour {
  public:
    static inline engine::Handle<UIManager> Instance;
    // -1 none, 0 home, 1 packs, 2 chat, 3 settings.
    int currentPage = -1;
    bool forceUpdateShown = false;
    // The forced-update page (ForceUpdate), shown by OpenForceUpdate.
    engine::Handle<engine::SceneObject> forceUpdatePage;

    void Awake() override { Instance = this; }

    // Opens the chat page, creating it (and its controller) at once; without a partner it opens
    // the pairing page instead.
    void CreateChatPanel(float openSpeed, std::string openFrom);
    void OpenPairingLanding();
    // Creates the chat page hidden (alpha 0, taking no input) as the last page, so the couple's
    // channel is joined before the chat is first opened. One chat page at most.
    void CreateHiddenChatPanel();
    void OpenSplashForPairing();
    // After 3500 ms marks the configuration as not loaded and shows the forced-update page.
    void OpenForceUpdate();
    void CloseForceUpdate();
    // Switches to the home page, creating it (with the dashboard) the first time; returns at once.
    void CreatePageMain();
    // Creates the packs page (its container starts the catalogue loading) unless it exists.
    void EnsurePackPage();
    // Switches to the packs page, creating it the first time.
    void CreatePackMain();
    // Shows the page shell (the main panel) under the landing screens.
    void ShowMainPanel() { object().SetActive(true); }

    engine::SceneObject* HomePageObject() const { return homePage_.Get(); }
    engine::SceneObject* PackPageObject() const { return packPage_.Get(); }

    engine::SceneObject* ChatPage() const { return chatPage_.Get(); }

  private:
    engine::Handle<engine::SceneObject> chatPage_;
    engine::Handle<engine::SceneObject> homePage_;
    engine::Handle<engine::SceneObject> packPage_;
    // The container the pages are created in ("Pages" under the shell, else the shell itself).
    engine::SceneObject& PageContainer();
    void ShowOnly(engine::SceneObject* page);
};

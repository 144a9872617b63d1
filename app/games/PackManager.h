#pragma once
// The pack browser's controller. This file carries what the backend services call of it.
#include <optional>

#include "app/core/VelmorClass.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class PackManager : public engine::Behaviour {
  public:
    static inline engine::Handle<PackManager> Instance;
    engine::Handle<engine::SceneObject> packTopicContainer;
    // The game the game screen was last opened with.
    std::optional<VelmorClass::LocalizedGame_main> openedGame;
    bool openedAsReplay = false;

    void Awake() override { Instance = this; }

    // Opens the game screen for `topic`; without a partner it opens the pairing page instead.
    void OpenGameScreen(VelmorClass::LocalizedGame_main topic, bool toMainMenu, bool forceReplay,
                        bool fromChat);
};

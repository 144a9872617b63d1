#pragma once
// The pack browser's controller. This file carries what the backend services call of it.
#include <optional>
#include <string>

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
    // The analytics event name of the main category opened last.
    std::string currentOpenedCat;
    // The packs grid: the children of its child 1's child 2 are the category tiles.
    engine::Handle<engine::SceneObject> allPackContainer;

    void Awake() override { Instance = this; }

    // Opens the game screen for `topic`; without a partner it opens the pairing page instead.
    void OpenGameScreen(VelmorClass::LocalizedGame_main topic, bool toMainMenu, bool forceReplay,
                        bool fromChat);
};

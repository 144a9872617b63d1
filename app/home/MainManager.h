#pragma once
// The home dashboard controller. This file carries the records and members the backend services
// use; the dashboard's own flows are built with the home subsystem.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/ChatCards.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/json/Field.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class ProfileUI;

class MainManager : public engine::Behaviour {
  public:
    using LocalizedStringDictionary = ChatCards::LocalizedStringDictionary;
    using TopicData = ChatCards::TopicData;
    using ChatShareData = ChatCards::ChatShareData;

    // A sticker message (object mapper): {"type":"sticker","stickerId":7}.
    struct StickerData {
        std::string type = "sticker";
        int stickerId = 0;
        static auto Fields() {
            return std::tuple{VELMOR_JSON_FIELD(StickerData, type),
                              VELMOR_JSON_FIELD(StickerData, stickerId)};
        }
    };

    // The remote "ReplayGames" settings (plain serialiser).
    struct ReplayGames {
        bool isActive = false;
        int days = 0;
        int askLaterNotification = 0;
        static auto Fields() {
            return std::tuple{VELMOR_JSON_FIELD(ReplayGames, isActive), VELMOR_JSON_FIELD(ReplayGames, days),
                              VELMOR_JSON_FIELD(ReplayGames, askLaterNotification)};
        }
    };

    static inline engine::Handle<MainManager> Instance;
    // Usable from the start: replays off until the remote configuration says otherwise.
    static inline ReplayGames replayGames{false, 0, 0};

    engine::Handle<engine::SceneObject> testingInfoText;
    engine::Handle<engine::Label> chatAboutItText;
    engine::Handle<engine::Button> chatAboutItButton;
    engine::Handle<ProfileUI> mainProfilePic;
    int myPartnerId = 0;
    int floatingOpen = 0;

    void Awake() override { Instance = this; }

    // Closes the open floating panel of the dashboard.
    void CloseFloating();
    // Puts this phone into the unpaired state after its relation ended elsewhere (`code`: empty,
    // or the pairing code to keep). Until forced unpairing lands it only records the request.
    void ForceUnpairedAfterOpen(std::string code);
    int forcedUnpairings = 0;
};

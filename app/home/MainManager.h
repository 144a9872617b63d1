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
#include "engine/core/Task.h"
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

    // Partner polling: seconds counted since the last poll started (only while a user is signed
    // in), the interval, and whether a poll is in flight (polls never overlap).
    double waitCheck = 0;
    double checkRate = 12.0;
    bool polling = false;

    void Awake() override { Instance = this; }
    // Starts a partner poll once more than `checkRate` seconds have passed, while the signed-in
    // user has no partner and no poll is in flight.
    void Update() override;

    // The partner poll: creates a relation when the account has none, reads it, and when its
    // second place holds a new partner starts the owner's side of pairing. Returns at once; the
    // argument is not used.
    void ReGetUserInfo(int myUserId);
    // The owner's side of pairing with the partner the poll found. Returns at once.
    void GetMyPartner(int myPartnerId);
    // Ends the couple on this phone: retires the relation on the service, gives the account a
    // new relation and code, and resets every piece of local state of the couple. Returns at
    // once; the argument is not used.
    void ForceUnpairedAfterOpen(std::string code);

    // Closes the open floating panel of the dashboard.
    void CloseFloating();

    // ---- poll results and the poll card (MainManagerPollResults.cpp) ----
    // Sends today's poll card to the couple's chat. Returns at once.
    void SendJsonToChat();
    // The results panel: the question, both partners' names, options and bonus answers, and the
    // bar chart of every vote.
    engine::Handle<engine::SceneObject> floatingPollResults;
    engine::Handle<engine::SceneObject> rectChartParent;
    engine::Handle<engine::Label> theQuestion, clientName, clientAnswer, clientBonius, partnerName, partnerAnswer,
        partnerBonius;
    // Builds the results panel under `root`, parked below the screen.
    void BuildPollResults(engine::SceneObject& root);
    // Slides the results panel in, filling it at its first opening. Returns at once.
    void OpenPollResults();
    // Fills the panel from today's poll and both partners' answers.
    engine::Task<void> pollResults();

  private:
    engine::Task<void> PollTask();
    engine::Task<void> PollOnce();
    engine::Task<void> GetMyPartnerTask();
    engine::Task<void> ForceUnpairTask();
    // The local half of forced unpairing (points, streaks, keys, files, screens).
    void ResetLocalCoupleState();
    engine::Task<void> OpenPollResultsTask();
    bool pollResultsFilling_ = false;
};

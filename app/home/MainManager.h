#pragma once
// The home dashboard controller: the header greeting, the partner check while unpaired, the
// one-time replay reminders, the testing gesture and the floating panels of the home page (poll,
// poll results, pack/game, daily check-in). Each flow keeps its members in its own block and its
// code in its own file (MainManager<Flow>.cpp).
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/ChatCards.h"
#include "app/core/EconomyServices.h"
#include "app/kit/PackPanel.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/json/Field.h"
#include "engine/services/AssetCatalogue.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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

    // The remote "ReplayGames" settings, as the remote configuration last applied them.
    using ReplayGames = EconomyServices::ReplayGames;

    static inline engine::Handle<MainManager> Instance;
    // Usable from the start: replays off until the remote configuration says otherwise.
    static inline ReplayGames& replayGames = EconomyServices::replayGames;

    // ---- dashboard (MainManager.cpp, screens in MainManagerView.cpp) ----
    // The packs page OpenPack slides in from the right edge.
    engine::services::ScreenBuilder packRect;
    // The dashboard's alpha group; its parent's width sizes the pack panel's picture.
    engine::Handle<engine::AlphaGroup> thisCanvasGroup;
    engine::Handle<engine::Label> topTitleTMP;
    engine::Handle<engine::Button> myPollButton;
    engine::Handle<engine::Button> myDailyCheckInButton;
    engine::Handle<engine::Button> closeDailyCheckIn;
    // The floating panels, by the names CloseFloating tells them apart by: "Poll",
    // "PackContainer", "DailyCheckIn"; the results panel has none of these names.
    engine::Handle<engine::RectTransform> floatingPoll;
    engine::Handle<engine::Button> closeFloatingButton;
    // (floatingPollResults: see the poll results block)
    engine::Handle<engine::RectTransform> floatingPackResults;
    // The pack/game panel's parts (the widget on floatingPackResults).
    engine::Handle<kit::PackPanel> packPanel;
    engine::Handle<engine::RectTransform> floatingDailyCheckIn;
    // The floating panel opened last; never cleared.
    engine::Handle<engine::RectTransform> currentfloating;
    // Id of a partner the partner poll has just found; back to 0 once the paired screen opened.
    int myPartnerId = 0;
    // Element 0 is the home content, shown by the header step.
    std::vector<engine::Handle<engine::SceneObject>> toShowMainContainor;
    engine::Handle<engine::Button> pingPartnerBtn;
    // The label of the ping button (its child 0).
    engine::Handle<engine::Label> pingPartnerText;
    // "notSent", "waitMate" or another value (the result was shared).
    std::string pollStatus = "notSent";
    // (rectChartParent: see the poll results block)
    engine::Handle<engine::Button> chatAboutItButton;
    engine::Handle<engine::Label> chatAboutItText;
    engine::Handle<engine::Button> closeCompareResaults;
    bool pollIsOpened = false;
    engine::Handle<ProfileUI> mainProfilePic;
    engine::Handle<engine::RectTransform> scrollContent;
    engine::Handle<engine::AlphaGroup> mainScrollView;
    engine::Handle<engine::SceneObject> item1Normal;
    // Takes every touch behind the poll panel while it is open.
    engine::Handle<engine::Image> clickBlocker;
    engine::Handle<engine::SceneObject> testingInfoText;
    int cheatingClickCount = 0;
    double cheatingClickTimer = 0;
    double cheatingMaxTimeBetweenClicks = 2.5;
    bool cheatingIsCounting = false;

    // The first dashboard becomes Instance, a later one removes itself; a stored "OpenPoll" of
    // "Yes" opens the poll panel shortly after.
    void Awake() override;
    // Wires the dashboard's buttons.
    void Start() override;
    // The partner check, the golden popup key (G) and the testing gesture's window.
    void Update() override;

    // Builds the dashboard's objects under the home page `page`: the floating panels (parked off
    // screen), the click blocker, the testing label and the hidden testing control.
    void Build(engine::SceneObject& page);
    // The header: greeting, photos, and the paired screen once for a partner the poll found.
    void SetupDataInTopContainer();
    // One replay reminder per completed game of the catalogue, shown from today.
    void GetCompletedGames();
    // Slides a new packs page in from the right edge; OpenPackTask completes when it is in place.
    void OpenPack();
    engine::Task<void> OpenPackTask();
    // Fades the dashboard out, then removes its object.
    void Back();
    void CheatingOnButtonClick();
    void CheatingResetClickCount();
    void CheatingEnableText();
    void CheatingDisableText();

    // ---- floating panels (MainManagerPanels.cpp) ----
    // Opens the poll panel; from today's plan (`fromTodoList`) without the dashboard's own event.
    void OpenPoll(bool fromTodoList);
    // Opens the poll panel 0.2 s later, unless it is open by then.
    void OpenPollStatic();
    void OpenDailyCheckIn();
    // Opens the pack/game panel with the category tile growing from `catPos`; the home page's own
    // openers ((0, 0)) open the pairing sheet instead while the user has no partner.
    void OpenPackFloating(engine::Vec2 catPos, bool fromCat);
    // Closes the floating panel opened last; "Bonus" when the poll result goes to the chat right
    // after the bonus answer (the chat then asks for the review itself).
    void CloseFloating(std::string from = "");

    // ---- partner polling and unpairing (MainManagerPolling.cpp, MainManagerUnpair.cpp) ----
    // Partner polling: seconds counted since the last poll started (only while a user is signed
    // in), the interval, and whether a poll is in flight (polls never overlap).
    double waitCheck = 0;
    double checkRate = 12.0;
    bool polling = false;

    // Starts a partner poll once more than `checkRate` seconds have passed, while the signed-in
    // user has no partner and no poll is in flight; counts the time while a user is signed in.
    void PartnerCheck();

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
    engine::Task<void> OpenPollTask(bool fromTodoList);
    engine::Routine OpenPollStaticRoutine();
    // The slide of a poll, results or check-in panel to `y`; `then` runs when it ends.
    void SlidePanel(engine::RectTransform& panel, float y, double seconds, std::function<void()> then);
    void ShowWaitingPopups(bool golden);
    void SendCloseSection(const engine::SceneObject& panel);
    engine::Task<void> PollTask();
    engine::Task<void> PollOnce();
    engine::Task<void> GetMyPartnerTask();
    engine::Task<void> ForceUnpairTask();
    // The local half of forced unpairing (points, streaks, keys, files, screens).
    void ResetLocalCoupleState();
    engine::Task<void> OpenPollResultsTask();
    bool pollResultsFilling_ = false;
};

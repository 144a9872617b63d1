#pragma once
// The daily poll's controller: the poll panel's four screens (options, results, bonus question,
// bonus answer), the vote, the bonus answer, the comparison with the partner's answers, the reset
// after a new pairing and the "Poll" card shared into the couple's chat. Its flows run as tasks
// on the frame clock, so they go on while another page covers the home page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/HttpResponse.h"
#include "app/core/RequestBodies.h"
#include "app/core/VelmorClass.h"
#include "app/daily/PollEntry.h"
#include "app/daily/RectanglePollEntry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

class ProfileUI;

class DailyPollManager : public engine::Behaviour {
  public:
    using AnswerPole = RequestBodies::AnswerPole;
    using AnswerOpenPoll = RequestBodies::AnswerOpenPoll;
    using Dictionary = VelmorClass::SerializableDictionary<std::string, std::string>;

    // Which screen the panel shows; the names are what "currentDailyPollState" holds.
    enum class DailyPollState { ShowPoll, ShowPollResult, AnswerOpenQuestion, WaitingForPartnerAnswer, FinishPoll };
    static const char* StateName(DailyPollState state);
    // The state named `value`, compared without regard to case; nothing for another text.
    static std::optional<DailyPollState> ParseEnum(const std::string& value);

    // The preference keys the poll owns.
    static constexpr const char* _stateOfDailyPoll = "currentDailyPollState";
    static constexpr const char* _latestPollIdDone = "latestPollIdDone";
    static constexpr const char* _latestChoiceDone = "latestChoiceDone";
    static constexpr const char* _toldPartner = "toldPartner";

    static inline engine::Handle<DailyPollManager> Instance;

    // ---- state ----
    DailyPollState currentPollState = DailyPollState::ShowPoll;
    VelmorClass::LocalizedPoleClass todayPole;
    VelmorClass::LocalizedPoleClassJson todayPoleJson;
    // The poll as the vote returned it (counts with this phone's vote); none until a vote.
    std::optional<VelmorClass::LocalizedPoleClass> poleAfterAnswer;
    AnswerPole finalAnswer;
    int storeButtonIndex = -1;  // 1-based option tapped and not yet confirmed; -1 none
    int selected = -1;          // 0-based own option
    std::string currentPollQusetion, currentPollBonus, currentPollDate;
    std::vector<VelmorClass::OpenPole> listOfAnswer;

    // ---- the panel's objects (DailyPollManagerView.cpp) ----
    engine::Handle<engine::SceneObject> todayPollPanel, pieChartMain, doOpenPollMain, openPollAnswerMain;
    engine::Handle<engine::SceneObject> parent;  // the option rows
    engine::Handle<engine::SceneObject> todayPollMain;
    engine::Handle<engine::Label> titleTMP, bonusQTMP, bonusQTMPResault, openPollTitle_Tmp;
    // The bonus answer: one field, typed on the bonus screen and restored by the results view.
    engine::Handle<engine::TextInput> doOpenPollInput;
    // The option panel's confirm button; the dashboard shows it when it opens the poll panel and
    // hides it when the panel has slid away.
    engine::Handle<engine::Button> confirmPollButton;
    engine::Handle<engine::Button> bonusButton, finishOpenPoll, tutorialCloseButton, finishPieChartBtn,
        pingMyPartner;
    engine::Handle<engine::SceneObject> tutorialCanvas;
    engine::Handle<engine::SceneObject> bonusRectTransform, ScrollerContentBonus, bonusArrow;
    engine::Handle<engine::SceneObject> rectChartParent, rectChartParentResult;
    std::vector<engine::Handle<engine::SceneObject>> loadingSkeletons, chartLoadingSkeletons;
    std::vector<engine::Handle<engine::SceneObject>> dataToEnable;
    engine::Handle<engine::Label> partnerNameText, partnerAnswerTMP, resultMyAnswer, resultpartnerAnswer,
        resultMyBonusAnswer, resultpartnerBonusAnswer, chartTitleTMP, totalVoteTMP, xpMainScreenText,
        xpResultScreenText;
    engine::Handle<engine::Image> partnerIcon;
    std::shared_ptr<engine::media::Sprite> waittingSprite, warningSprite;
    engine::Handle<ProfileUI> myUserProfileUI, myPartnerProfileUI;
    // The row templates, built under `parent` (PollRowsView.cpp): an option row of the option list
    // and a bar of a result chart (the chat's poll card builds its bars with chartEntry while the
    // poll lives).
    PollEntry& pollEntry(engine::SceneObject& parent) const { return PollEntry::Make(parent); }
    RectanglePollEntry& chartEntry(engine::SceneObject& parent) const { return RectanglePollEntry::Make(parent); }

    void Awake() override;
    void Start() override;

    // Builds the panel's screens under `panel` (the dashboard's poll panel) and keeps Handles.
    void Build(engine::SceneObject& panel);

    // ---- opening (DailyPollManager.cpp) ----
    // Prepares today's poll for the poll panel (the screen matching the decided state).
    engine::Task<void> SetupTodayPoll();
    // The text of a language dictionary for `language`, else English, else "Loc not found"; a
    // missing dictionary reads as empty.
    static std::string GetLoc(const Dictionary& dic, const std::string& language);
    static std::string GetLoc(const std::optional<VelmorClass::LocMap>& dic, const std::string& language);
    std::string GetLoc(const Dictionary& dic) const;
    void SetupSizeOfPanel(int answer);
    void ShowData();
    // Option text `n` (1 to 5) of today's poll in the app language.
    std::string OptionText(int n) const;
    // A vote count as the service sends it (decimal text); a missing or bad count reads as 0.
    static int Count(const std::optional<std::string>& text, int option);
    // The vote count and the emoji of option `n` (1 to 5) of `poll`; any other `n` reads the fifth.
    static const std::optional<std::string>& ResultOf(const VelmorClass::LocalizedPoleClass& poll, int n);
    static const std::optional<std::string>& EmoteOf(const VelmorClass::LocalizedPoleClass& poll, int n);
    // The votes for option `n` of `poll`, read as `Count` reads them.
    static int VotesOf(const VelmorClass::LocalizedPoleClass& poll, int n) { return Count(ResultOf(poll, n), n); }
    // The entry's author id; nothing when `user` is not a decimal number.
    static std::optional<int> EntryUser(const VelmorClass::OpenPole& entry);

    // ---- answering (DailyPollManagerAnswer.cpp) ----
    engine::Task<void> Answer(AnswerPole ans, engine::Handle<engine::Button> btn);
    engine::Task<void> ConfirmPoll();
    // Every row gets the normal style, no option is tapped, the confirm button is disabled.
    void ResetOptions();

    // ---- bonus question (DailyPollManagerBonus.cpp) ----
    engine::Task<void> FinishOpenPoll(bool toChat);
    void GoToDoOpenPoll();
    void OpenBonusWindow();
    void CloseBonusWindow();

    // ---- reset after a new pairing (DailyPollManagerReset.cpp) ----
    // Clears this user's answer of today's poll on the relation it had before. Returns at once.
    void ResetDailyPoll(int myOldRelationID);

    // ---- the poll card in the chat (DailyPollManagerCard.cpp) ----
    engine::Task<void> SendNotification();
    engine::Task<void> SendNotificationThenGoToChat(std::string from);
    void SendNotificationToChat();
    // Copies the counts and dates of the poll as it stands after this phone's vote into the card's poll.
    void CompletePollJson();

    // ---- tutorial (DailyPollManagerTutorial.cpp) ----
    void CloseTutorial(bool value);

    // ---- results (DailyPollManagerResults.cpp) ----
    engine::Task<void> SetupPieChart();
    void DoChartForResult(int countAnswers, int summaryOfAllAnswers);
    void ShowChartData();
    engine::Task<void> ShowOpenPollResult();
    // A bonus answer as a person reads it: "NO" (none given yet) and an empty one read as the
    // not-answered text, never as the marker itself.
    static std::string BonusText(const std::string& answer);
    // The poll as it stands after this phone's vote: `poleAfterAnswer` when set, else `todayPole`.
    const VelmorClass::LocalizedPoleClass& CurrentCounts() const;

    // Saves GameData::myUser on the service after every save started before it
    // (DailyPollManagerAnswer.cpp).
    engine::Task<void> SaveUserInOrder();
    // Waits until no save of the user record is under way (DailyPollManagerAnswer.cpp).
    engine::Task<void> SavesDone();

  private:
    engine::Task<void> ResetPollTask(int myOldRelationID);
    void ShowOnly(const engine::Handle<engine::SceneObject>& screen);
    void StartState(DailyPollState state);
    void StoreState(DailyPollState state);
    void WireChatAboutIt();
    void SetRowStyle(engine::SceneObject& row, bool selectedStyle);
    void BuildOptionRows();
    // The label of `button` (its child `labelChild`) shows `text`; a positive `height` sizes the
    // label's box to (its measured width, height).
    void SetButtonLabel(const engine::Handle<engine::Button>& button, int labelChild, const std::string& text,
                        float height);
    void WireSeeResults();
    void WireInvite();
    void WireNudge();
    void SizeXpBadge();
    // Option texts of both partners from the partner's record when it names today's poll.
    void TakePartnerAnswerFromRecord(const VelmorClass::User& partner);
    int savesInFlight_ = 0;
    int nextSaveTicket_ = 0, servedSaveTicket_ = 0;
    bool voting_ = false;         // a vote is being posted: a second tap waits for it
    bool pieChartBuilding_ = false;
};

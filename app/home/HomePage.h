#pragma once
// The home tab's controller: today's plan (the daily poll, the quiz of the week and the daily
// check-in as three to-do items, kept in "/AppData.json"), the featured game, the partner answer
// marks, the streak, the couple level, the home popups and the notification list's filter tabs.
// One instance lives on the home page (HomePage::Instance). Where each flow is:
//   HomePage.cpp              creation and the helpers the flows share
//   HomePagePlan.cpp          the plan record, the items' done looks and the day rollover
//   HomePageGames.cpp         start-up, today's topic and its check-in question
//   HomePageQuiz.cpp          the quiz of the week and its decision
//   HomePagePoll.cpp          the poll item (today's poll, its marks) and the check-in check
//   HomePageFeatured.cpp      the featured game and the game of the week
//   HomePageStreaks.cpp       the streak badge and its loss
//   HomePageLevel.cpp         the couple level
//   HomePagePopups.cpp        opening and closing the popups
//   HomePageNotifications.cpp the notification list's filter
//   HomePageView.cpp          the tab's screen (a column of sections; the items are kit::TodoItem)
//   HomePagePopupsView.cpp    the popup slots and their dimmed background
// The poll item: it stands in HomePageView.cpp ("TodayPlan/DailyPoll"), looks as app/kit's
// TodoItem draws it, and HomePagePoll.cpp feeds it (its tap opens MainManager::OpenPoll).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/core/HttpResponse.h"
#include "app/core/VelmorClass.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/media/Sprite.h"
#include "engine/json/Field.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
class VerticalLayoutGroup;
}

// The home popup slots (positions in HomePage::popUpPanels).
enum class HomePopup {
    Milestone = 0,
    Notifications = 1,
    ForcedUnpair = 6,
    StreakLost = 7,
    CurrentStreak = 8,
    GoldenMilestone = 9,
};

class HomeNotification;

class HomePage : public engine::Behaviour {
  public:
    // The home-plan record, stored as compact plain JSON in "/AppData.json".
    struct DataToSave {
        std::string toDayPollQuestion;
        std::string toDayDailyCheckenQuestion;
        std::string toDayDailyCheckenTitle;
        std::string targetGameTitle;
        std::string targetGameDescription;
        bool pollDone = false;
        bool quizDone = false;
        bool dailyCheckInDone = false;
        int gameOfTheWeekID = 0;
        bool gameOfTheWeekDoneByMe = false;
        bool gameOfTheWeekDoneByMyPartner = false;
        bool dailyPollDoneByMe = false;
        bool dailyPollDoneByMyPartner = false;
        static auto Fields() {
            using D = DataToSave;
            return std::tuple{VELMOR_JSON_FIELD(D, toDayPollQuestion),
                              VELMOR_JSON_FIELD(D, toDayDailyCheckenQuestion),
                              VELMOR_JSON_FIELD(D, toDayDailyCheckenTitle),
                              VELMOR_JSON_FIELD(D, targetGameTitle),
                              VELMOR_JSON_FIELD(D, targetGameDescription),
                              VELMOR_JSON_FIELD(D, pollDone),
                              VELMOR_JSON_FIELD(D, quizDone),
                              VELMOR_JSON_FIELD(D, dailyCheckInDone),
                              VELMOR_JSON_FIELD(D, gameOfTheWeekID),
                              VELMOR_JSON_FIELD(D, gameOfTheWeekDoneByMe),
                              VELMOR_JSON_FIELD(D, gameOfTheWeekDoneByMyPartner),
                              VELMOR_JSON_FIELD(D, dailyPollDoneByMe),
                              VELMOR_JSON_FIELD(D, dailyPollDoneByMyPartner)};
        }
    };
    // A remote JSON array read through the plain serialiser, wrapped as {"data": [...]}.
    struct ThisWeekPoll {
        std::vector<int> data;
        static std::string Wrap(const std::string& array) { return "{\"data\": " + array + "}"; }
        static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(ThisWeekPoll, data)}; }
    };

    static constexpr const char* kAppDataPath = "/AppData.json";
    // The record a fresh home plan starts from (and the unpairing and deletion resets write).
    static DataToSave DefaultData();

    static inline engine::Handle<HomePage> Instance;
    // The check-in week of today's topic; -1 until it is known.
    static inline int dailyCheckInId = -1;

    // A local date and time from a stored or served date text (the forms of DateText::Parse:
    // "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "MM/dd/yyyy HH:mm:ss", ISO 8601 with "Z" or an offset,
    // turned into local time); `defaultValue` for an empty or unreadable text. Never throws.
    static engine::Clock::LocalTime ParseDate(std::string_view text, engine::Clock::LocalTime defaultValue);
    // Today's question texts as the home tab shows them: the first `units` UTF-16 units of
    // `text` (never splitting a pair or a character as seen), then `suffix` in every case.
    static std::string Cut(const std::string& text, const std::string& suffix, size_t units = 25);

    void Awake() override;

    // ---- the plan record and the to-do items (HomePagePlan.cpp) ----
    std::string appDataFilePath;
    DataToSave appData = DefaultData();
    // The three to-do items (kit::TodoItem), named "DailyPoll", "Quiz of the day" and "Love
    // Check-up". Child 0 holds the outline (its child 0) and the tick (its child 1); child 1 is
    // the item's text; the item shows itself done or not done.
    engine::Handle<engine::SceneObject> planDailyPoll, planTodayQuiz, planDialyCheckIn;
    // The record in "/AppData.json"; the default record (written) when there is none, a new
    // record when the file does not decode.
    DataToSave LoadAppDataFromJson();
    // Writes `data` to "/AppData.json"; a failed write logs a warning (the record in memory holds).
    void SaveMyClassToJson(const DataToSave& data);
    void PlanDone(engine::SceneObject* item);
    void PlanNotDone(engine::SceneObject* item);
    void DailyPollDone();
    void ToDayQuizDone();
    void ClearTodoList();
    // The day rollover: restores today's record on a same-day start, else lets the loaders
    // rebuild the plan.
    void CheckForSaveData();

    // ---- start-up and today's games (HomePageGames.cpp; the quiz: HomePageQuiz.cpp) ----
    int todaySubCatId = 0;
    // The home page's builds (one per account load that asked for it).
    int initCount = 0;
    engine::Handle<engine::Label> dailyCheckInQuestion, dailyCheckInTitle;
    // Entry 1: the quiz item's button; entry 2: the check-in item's button.
    std::vector<engine::Handle<engine::Button>> toDayPlansButtons;
    // This week's check-in record as fetched (one question per weekday); empty until then.
    std::optional<VelmorClass::Vl_DailyCheckIn> dailyCheckInRespone;
    // The streak badge's label (its parent is the badge; the streak flow fills it).
    engine::Handle<engine::Label> streaksText;
    // Fills the page for the signed-in user once the game catalogue is in. Returns at once.
    void InitHomePage(bool fromsettings);
    // Loads the games of topic `iD` into today's plan. Returns at once; `type` is not used.
    void GetSubCat(int iD, std::string type);
    // The localised title of topic `index`; `from` only names the caller.
    std::string GetSubCatTitleFromIndex(int index, const std::string& from) const;
    void SaveCurrentDate(const std::string& gameDate);
    // The to-do list's "Main" / "open" event for section `index` (0 to 3).
    void TodoListEvent(int index);

    // ---- the poll item and the daily answer checks (HomePagePoll.cpp) ----
    engine::Handle<engine::Button> toDayPlansButtonPoll;
    engine::Handle<engine::Label> dailyPollQuestion;
    // Poll marks: [0] both answered, [1] only this user, [2] only the partner.
    std::vector<engine::Handle<engine::SceneObject>> dailyPollResults;
    engine::Handle<engine::Label> partnerWaiting;
    std::optional<HttpResponse<VelmorClass::LocalizedPoleClass>> todayPoll;
    // Fetches poll `pollOfToday` for the poll item, then both partners' answers. Returns at once.
    void GetDailyPoll(int pollOfToday, bool fromSettings);
    void CheckDailyPollCheckMarks(bool reset);
    void CheckDailyCheckInAnswered(int dailyCheckInId);

    // ---- the featured game and the game of the week (HomePageFeatured.cpp) ----
    // The featured game (game of the week); 0 until one is chosen.
    int targetID = 0;
    int gameOfToday = 0;
    bool settingFeatureGame = false;
    std::string todayQuestion;
    std::optional<VelmorClass::Vl_Game> todayGameData;
    std::string gameOfTheDayType, gameOfTheDaySubCat, subCatQuizDes, subCatQuizTitle;
    int lastParameterValue = 0;
    float lastChangeTime = 0;
    float checkInterval = 0.8f;
    int gameCheckCounter = 0;
    engine::Handle<engine::Button> targetGameBtn;
    engine::Handle<engine::Label> targetGameTitle, targetGameDes;
    // The featured card's topic picture (the quiz item shows the same one).
    engine::Handle<engine::Image> targetGameIcon;
    // The quiz item's own copy of the featured texts.
    engine::Handle<engine::Label> quizItemText;
    // Quiz-of-the-week marks: [0] only this user, [1] only the partner, [2] both.
    std::vector<engine::Handle<engine::SceneObject>> partnerAnswerGameOfTheWeek;
    // The two placeholders shown until the featured card has settled.
    std::vector<engine::Handle<engine::SceneObject>> featureGameSkeletonLoadingGO;
    // Walks the remote "targetGame" list and shows the first game the couple has not completed.
    // Returns at once.
    void FeatureGameFromRC();
    engine::Task<bool> CheckFeatureGame(int gameID);
    bool IsNextDayOrAfter();
    engine::Routine MonitorParameterChange();
    // Marks which partner has played `gameId` and saves the plan. Returns at once.
    void CheckGameOfTheWeekCompletion(int gameId, bool fromChat);
    void ResetFeatureGameTitle();
    void DoGameOftheDay(int id);

    // ---- the couple level (HomePageLevel.cpp) ----
    // The milestone popups' level picture, texts and progress, and the header badge.
    struct LevelView {
        engine::Handle<engine::Image> image, bar;
        engine::Handle<engine::Label> name, description, progress, callToAction;
    };
    LevelView milestoneView, goldenView;
    // The level badge beside today's plan (it opens the milestone popup).
    engine::Handle<engine::Image> levelBadgeImage;
    engine::Handle<engine::Label> levelBadgeName;
    // Writes the couple's level into the milestone popups; 0 shows the points as 0.
    void CalculateCoupleLevel(int SettedXP);

    // ---- the home popups (HomePagePopups.cpp) ----
    engine::Handle<engine::Image> popUpBG;
    std::vector<engine::Handle<engine::SceneObject>> popUpPanels;
    engine::Handle<engine::Button> badgeCTA;
    engine::Handle<engine::VerticalLayoutGroup> notificationLayoutGroup;
    engine::Handle<engine::Label> currentStreakText;
    // The popup OpenPopUp showed last; -1 before any.
    int openedPopUp = -1;
    // A popup is up over the home page (its dimmed background shows): the bar stays hidden.
    bool PopupShown() const;
    void OpenPopUp(int index);
    // Closes the popups open now, one after another: 900 ms after the press animation for each
    // one with a call-to-action. Returns at once.
    void ClosePopUp(bool toGame);
    void ClosePopUpWithoutTime(bool toGame);
    void CloseNormalPopup(int index);
    void ClosePopUpEvents(int index);
    void EnablePopUpBG();
    void DisablePopUpBG();

    // ---- the builder (HomePageView.cpp) ----
    engine::Handle<engine::Label> greeting;
    // Builds the home tab's objects under `page` (the page shell's home page).
    void Build(engine::SceneObject& page);
    // The ten popup slots and their dimmed background (HomePagePopupsView.cpp).
    void BuildPopups(engine::SceneObject& page);

  private:
    engine::Task<void> InitTask(bool fromsettings);
    engine::Task<void> GetSubCatTask(int iD);
    engine::Task<void> CheckInSteps(VelmorClass::Vl_Game game, int iD);
    engine::Task<void> QuizSteps(std::vector<VelmorClass::Vl_Game> games, size_t q);
    engine::Task<void> MoveOn(VelmorClass::Vl_Game first, int relation, int firstSlot, bool checkDates,
                              std::string titleTag);
    engine::Task<void> GetDailyPollTask(int pollOfToday, bool fromSettings);
    engine::Task<void> CheckMarksTask();
    engine::Task<void> CheckInAnsweredTask(int checkInId);
    engine::Task<void> FeatureGameTask();
    engine::Task<void> GameOfTheWeekTask(int gameId);
    engine::Task<void> GameOfTheDayTask(int id);
    engine::Task<void> ClosePopUpTask(bool toGame);
    // The featured texts of `game` (question, description, title) onto the card and the record.
    void ShowCardTexts(const VelmorClass::Vl_Game& game);
    // The card and quiz item show `game`, their taps open it; targetID becomes its id.
    void ShowOnCard(int gameId);
    // The featured texts onto the card and the quiz item, with the topic picture of the game
    // behind them when it is known.
    void SetFeaturedLabels(const std::string& title, const std::string& description);
    // The picture of topic `topicId` (its icon name in the catalogue's topics); none when the
    // topic or its picture is unknown.
    static std::shared_ptr<engine::media::Sprite> TopicIcon(int topicId);
    // The localised first question of a game, with "{Player2}" still in it.
    static std::string FirstQuestion(const VelmorClass::Vl_Game& game);
    // "{Player2}" replaced by the partner's name, or "Game/myPartner" while unpaired.
    static std::string WithPartnerName(std::string text);
    void ShowMarks(std::vector<engine::Handle<engine::SceneObject>>& marks, int shown);
    void Wire(engine::Button* button, std::vector<std::function<void()>> actions);
    // The tap actions of the quiz item and the featured card (each set replaces what it wires).
    enum class TapSet { Quiz, PairedFeatured, Pairing, Solo, Full };
    void WireSet(TapSet set, int quizId = 0);
    // The completed-games answer of this start-up has arrived (successful or not).
    bool completedGamesSettled = false;

    // ---- streaks (HomePageStreaks.cpp) ----
  public:
    // Asks for the current-streak popup when the open floating panel closes.
    bool showCurrentStreak = false;
    // The start of the page's streaks: "StreakCount" created at 0, else the loss check when a day
    // is stored; then the badge redrawn and the loss check once more.
    void StartStreaks();
    // An activity of the day (the poll answered, a game finished, the check-in answered): the
    // reminder rescheduled, and the first activity of a day counted.
    void CheckingStreaks();
    // Two or more calendar days since the last counted day lose the streak (popup 7).
    void CheckIfLoseStreak();
    // Redraws the badge: the count, and its width by the number of digits.
    void updateSteak();
    void OpenCurrentStreak();
    // Reports a lost streak ("Strikespopup" / "Shown") 5 s after it was lost.
    engine::Routine LostStreakSendEvent(int amount);

    // ---- the notification list's filter (HomePageNotifications.cpp) ----
  public:
    // The category of a notification row; the filter tabs show one category at a time.
    enum class NotificationsFilter { YesOrNo = 0, MostLikely = 1, DailyPoll = 2, YouAndMe = 3 };
    // The list rows on screen, in the order they were made.
    std::vector<engine::Handle<HomeNotification>> currentNotificationsFilter;
    // Shows the rows of category `filterIndex` (below 0: every row), then lays the list out again.
    void FilterNotifications(int filterIndex);
    // Set by the start-up when today has no poll: a daily-poll row then stops waiting for one.
    bool noPollThisRun = false;
};

#pragma once
// The home page controller. This file carries what the backend, pairing and unpairing flows use
// of it: the home-plan record kept in "/AppData.json", today's to-do marks, the streak labels,
// the partner markers and the home popups; the page itself is built with the home subsystem.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/HttpResponse.h"
#include "app/core/VelmorClass.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/json/Field.h"
#include "engine/ui/Label.h"

class HomePage : public engine::Behaviour {
  public:
    // The home-plan record, stored as plain JSON in "/AppData.json".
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
    static constexpr const char* kAppDataPath = "/AppData.json";
    // The record a fresh home plan starts from (and forced unpairing writes).
    static DataToSave DefaultData();

    static inline engine::Handle<HomePage> Instance;
    // Id of today's featured game of the week.
    int targetID = 0;
    // Id of today's sub-category.
    int todaySubCatId = 0;
    DataToSave dataToSave = DefaultData();
    engine::Handle<engine::Label> currentStreakText;
    engine::Handle<engine::Label> streaksText;
    // The partner's answer markers of today's poll and of the game of the week.
    std::vector<engine::Handle<engine::SceneObject>> dailyPollResults;
    std::vector<engine::Handle<engine::SceneObject>> partnerAnswerGameOfTheWeek;
    // The home popups by index (6: the couple has been unpaired) and the dimmed background.
    std::vector<engine::Handle<engine::SceneObject>> popUps;
    engine::Handle<engine::SceneObject> popUpBackground;
    // The popup OpenPopUp showed last; -1 before any.
    int openedPopUp = -1;

    void Awake() override { Instance = this; }

    // Loads the games of sub-category `iD` into today's plan, then saves "/AppData.json". Returns
    // at once; `type` is not used.
    void GetSubCat(int iD, std::string type);
    // Marks the daily poll, the daily check-in and the quiz of the week not done; each mark
    // rewrites "/AppData.json".
    void ClearTodoList();
    // Reads both partners' answers of the game from the service, sets the game-of-the-week marks
    // and saves "/AppData.json". Returns at once.
    void CheckGameOfTheWeekCompletion(int gameId, bool fromChat);
    // Shows the popup background and home popup `index` and hides the bottom bar; 9 is the
    // golden milestone popup of a new couple level.
    void OpenPopUp(int index);
    // Redraws the couple-level badge; -1 reads the level from the couple's points.
    void CalculateCoupleLevel(int level);
    // Rebuilds the featured game's description from today's question ("{Player2}" becomes the
    // partner's name, else "Game/myPartner"; cut to 25 characters plus " ..."), then saves.
    void ResetFeatureGameTitle();
    // Writes the home-plan record to "/AppData.json" as plain JSON.
    void SaveData();
    // Today's question of the featured game ("{Player2}" stands for the partner).
    std::string featureGameQuestion;

  private:
    engine::Task<void> GetSubCatTask(int iD);
    engine::Task<void> GameOfTheWeekTask(int gameId);

  public:
    // The home page's builds (one per account load that asked for it).
    int initCount = 0;
    engine::Handle<engine::Label> greeting;

    // Builds the home page's objects under `page` (the page shell's home page).
    void Build(engine::SceneObject& page);
    // Fills the page for the signed-in user once the game catalogue is in, then uncovers the screen.
    void InitHomePage(bool fromsettings);

  private:
    engine::Task<void> InitTask(bool fromsettings);

  public:
    // ---- daily poll (what the poll panel reads and calls; HomePagePoll.cpp) ----
    // Today's poll as the home page fetched it; empty until the first fetch returns.
    std::optional<HttpResponse<VelmorClass::LocalizedPoleClass>> todayPoll;
    // Ticks the poll's to-do item and saves the plan record.
    void DailyPollDone();
    // With `reset`: hides the three poll marks and clears the poll flags of the plan record.
    void CheckDailyPollCheckMarks(bool reset);

    // ---- check-in ----
  public:
    // This week's check-in game (a catalogue id); -1 until today's games have named one.
    static inline int dailyCheckInId = -1;
    // This week's check-in record as the home page loaded it (one question per weekday).
    std::optional<VelmorClass::Vl_DailyCheckIn> dailyCheckInRespone;

  public:
    // ---- popup background and the waiting streak popup (the dashboard's panels use them) ----
    // Shows and hides the dimmed background without a popup.
    void EnablePopUpBG();
    void DisablePopUpBG();
    // A request to show the current-streak popup once the open floating panel closes.
    bool showCurrentStreak = false;
    // Shows the current-streak popup (8) with the stored streak count.
    void OpenCurrentStreak();
};

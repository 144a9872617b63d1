// The featured game: the card and the quiz item showing the game of the week, the chooser that
// walks the remote "targetGame" list, the watcher that checks who has played the game once the
// featured id has settled, and the card texts rebuilt after an unpairing.
#include <algorithm>

#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/Shell.h"
#include "app/home/HomeLinks.h"
#include "app/home/HomePage.h"
#include "app/kit/IconList.h"
#include "app/kit/TodoItem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Plain.h"
#include "engine/storage/Prefs.h"

namespace {

// The weekday a remote "toDay" forces (0 to 6); any other value follows the calendar.
int ForcedOrTodayIndex() {
    const int forced = EconomyServices::RemoteInt("toDay");
    // Both ends are valid, so a forced 0 picks the first entry, while -1 or 7 falls back to the
    // calendar.
    return forced >= 0 && forced <= 6 ? forced : GlobalDataStore::ToDayDate();
}

// Adds the reason to the common event parameters, so a bad remote list shows up in analytics as
// well as in the log.
void ReportChooserFault(const std::string& reason) {
    auto params = Shell::GetEventNormalParameters();
    params["exceptionDes"] = reason;
    LudraAnalyticsManager::Send("devEvent", "FeatureGameFromRC", params);
}

// Returns a copy. An id that is not in the catalogue gives a default-constructed game, so callers
// get no sign that the lookup failed.
VelmorClass::Vl_Game CatalogueGame(int id) {
    auto found = std::find_if(GameData::allGames.begin(), GameData::allGames.end(),
                              [id](const VelmorClass::Vl_Game& g) { return g.id == id; });
    return found != GameData::allGames.end() ? *found : VelmorClass::Vl_Game{};
}

}  // namespace

// Writes the texts before looking for the icon, so a missing icon leaves the old picture in place
// but still updates the words. The quiz item shows the description, not the title.
void HomePage::SetFeaturedLabels(const std::string& title, const std::string& description) {
    if (auto* label = targetGameTitle.Get()) label->SetText(title);
    if (auto* label = targetGameDes.Get()) label->SetText(description);
    if (auto* label = quizItemText.Get()) label->SetText(description);
    // The icon comes from todayGameData, not from an argument, so that field must hold the right
    // game before this call.
    auto icon = todayGameData ? TopicIcon(todayGameData->subCategory) : nullptr;
    if (!icon) return;
    if (auto* picture = targetGameIcon.Get()) {
        picture->SetSprite(icon);
        picture->color = engine::Color::White();
        picture->SetCornerRadius(0);
    }
    if (auto* quiz = planTodayQuiz.Get() ? planTodayQuiz->GetComponent<kit::TodoItem>() : nullptr) quiz->SetIcon(icon);
}

// Searches the categories for the topic's icon name, then asks the icon list for the sprite.
// Returns null when either step finds nothing, and callers must accept that.
std::shared_ptr<engine::media::Sprite> HomePage::TopicIcon(int topicId) {
    auto* icons = IconList::Instance.Get();
    if (!icons) return nullptr;
    for (const auto& topic : GameData::packCategories) {
        // A matching topic without an icon name does not end the search. The first match that has
        // a name does, even if its sprite is missing.
        if (topic.id != topicId || !topic.iconName) continue;
        auto entry = icons->GetSprite(*topic.iconName, "TopicIcon");
        return entry ? entry->icon : nullptr;
    }
    return nullptr;
}

// Keeps the raw question and the game in fields before building the texts: SetFeaturedLabels reads
// the game for its icon, and ResetFeatureGameTitle later rebuilds the description from the
// question.
void HomePage::ShowCardTexts(const VelmorClass::Vl_Game& game) {
    todayQuestion = FirstQuestion(game);
    todayGameData = game;
    const auto description = Cut(WithPartnerName(todayQuestion), " ...");
    const auto title = GetSubCatTitleFromIndex(game.subCategory, "feature game");
    gameOfTheDayType = subCatQuizDes = appData.targetGameDescription = description;
    gameOfTheDaySubCat = subCatQuizTitle = appData.targetGameTitle = title;
    SetFeaturedLabels(title, description);
    SaveMyClassToJson(appData);
}

void HomePage::ShowOnCard(int gameId) {
    ShowCardTexts(CatalogueGame(gameId));
    // The button actions can run long after this call, so they hold a handle and look the page up
    // again instead of keeping a raw pointer.
    engine::Handle<HomePage> me(this);
    auto actions = [me, gameId](int section) {
        return std::vector<std::function<void()>>{[] { HomeLinks::OpenPackPanel(); },
                                                  [gameId] { HomeLinks::GoToGame(gameId); },
                                                  [me, section] {
                                                      if (auto* home = me.Get()) home->TodoListEvent(section);
                                                  }};
    };
    Wire(toDayPlansButtons.size() > 1 ? toDayPlansButtons[1].Get() : nullptr, actions(1));
    Wire(targetGameBtn.Get(), actions(3));
    // MonitorParameterChange watches this id. A new value restarts its settling time.
    targetID = gameId;
}

// The result tells the chooser whether to move on. An uncompleted game is shown and ends the walk.
// A completed one ends it too, leaving the card as it is, until the saved date lies on an earlier
// day. From then on it is shown and the walk goes on to the next entry.
engine::Task<bool> HomePage::CheckFeatureGame(int gameID) {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[feature game] check game with id: {}", gameID);
    const auto& done = GameData::completedGames;
    if (std::find(done.begin(), done.end(), gameID) == done.end()) {
        ShowOnCard(gameID);
        co_return false;
    }
    if (!IsNextDayOrAfter()) co_return false;
    ShowOnCard(gameID);
    co_return true;
}

void HomePage::FeatureGameFromRC() { FeatureGameTask(); }

engine::Task<void> HomePage::FeatureGameTask() {
    auto self = co_await engine::Bind(this);
    settingFeatureGame = true;
    // The couple's completed games come with the start-up; until they are in, none would count.
    while (!completedGamesSettled) co_await engine::Yield();
    // The wrapped text is validated before it is parsed, and the same text goes into the fault
    // reports.
    const auto wrapped = ThisWeekPoll::Wrap(EconomyServices::RemoteJson("targetGame"));
    if (!GlobalDataStore::IsValidJson<ThisWeekPoll>(wrapped)) {
        engine::Log::Error("Invalid JSON");
        ReportChooserFault("Json is Invalid! Json: " + wrapped);
        co_return;
    }
    engine::Log::Info("Valid JSON");
    auto read = engine::json::FromPlainJson<ThisWeekPoll>(wrapped);
    const bool usable = read.value && !read.value->data.empty() && EconomyServices::Instance;
    if (!usable) {
        engine::Log::Warning("this week game json is null or invalid! and the Service is: {}",
                             EconomyServices::Instance ? "EconomyServices" : "");
        ReportChooserFault("This week game or its data is Null! Json: " + wrapped);
        co_return;
    }
    const auto data = read.value->data;
    const auto entries = static_cast<int>(data.size());
    // Today's game is picked by weekday, apart from the walk below. With five entries and index 6,
    // gameOfToday keeps its earlier value.
    if (const int index = ForcedOrTodayIndex(); index < entries) gameOfToday = data[index];
    // The first five entries in turn; a shorter list is walked as far as it goes.
    for (int k = 0; k < std::min(5, entries); ++k) {
        const bool moveOn = co_await CheckFeatureGame(data[k]);
        if (!moveOn) {
            SaveMyClassToJson(appData);
            co_return;
        }
    }
    engine::Log::Info("[feature game] last game!");
    // Reached when every entry walked told the chooser to move on. The fallback goes by the
    // calendar day, not the forced one: days 0 to 2 give entry 0, day 4 gives entry 2 and day 6
    // gives entry 4. With three entries, day 6 is out of range and is reported instead.
    const int day = GlobalDataStore::ToDayDate();
    const int j = day >= 2 ? day - 2 : 0;
    if (j >= entries) {
        ReportChooserFault("This week game or its data is Null! Json: " + wrapped);
        co_return;
    }
    ShowOnCard(data[j]);
    SaveMyClassToJson(appData);
}

// False also covers a missing or unreadable date, which keeps the chooser from moving past a
// completed game.
bool HomePage::IsNextDayOrAfter() {
    if (!engine::Prefs::HasKey(PrefKeys::FeatureGameSavedDate)) return false;
    auto saved = DateText::Parse(engine::Prefs::GetString(PrefKeys::FeatureGameSavedDate, ""));
    if (!saved) {
        engine::Log::Error("Failed to parse saved date.");
        return false;
    }
    // Compares calendar days, not elapsed hours: a date saved at 23:50 counts as an earlier day at
    // 00:05.
    return date::local_days{engine::Clock::TodayLocal()} > date::floor<date::days>(*saved);
}

// Waits until targetID has stayed the same for checkInterval, then runs the completion check once
// and ends. GetSubCatTask sets the starting id and time before launching it.
engine::Routine HomePage::MonitorParameterChange() {
    while (true) {
        const auto now = static_cast<float>(engine::Time::time);
        // A change restarts the wait. If the interval were 2 seconds and a change was noticed at
        // second 10, the check would run on the first poll at or after second 12.
        if (targetID != lastParameterValue) {
            lastParameterValue = targetID;
            lastChangeTime = now;
        }
        if (now - lastChangeTime >= checkInterval) {
            CheckGameOfTheWeekCompletion(targetID, false);
            // The labels appear and the placeholders go away only after the id has settled, so the
            // texts of games passed over in the walk are not revealed by this step.
            for (auto* label : {targetGameDes.Get(), targetGameTitle.Get()}) {
                if (label) label->enabled = true;
            }
            for (auto& placeholder : featureGameSkeletonLoadingGO) {
                if (auto* p = placeholder.Get()) p->SetActive(false);
            }
            co_return;
        }
        co_await engine::WaitSeconds(0.3);
    }
}

void HomePage::CheckGameOfTheWeekCompletion(int gameId, bool fromChat) {
    // A chat card cannot run the first check of the page.
    if (fromChat && gameCheckCounter == 0) return;
    GameOfTheWeekTask(gameId);
}

engine::Task<void> HomePage::GameOfTheWeekTask(int gameId) {
    auto self = co_await engine::Bind(this);
    // Counted before the answers are requested, so a chat card can run its own check while the
    // first one is still waiting.
    ++gameCheckCounter;
    // Both flags are cleared first, so a failed request or an empty history is saved as done by
    // neither.
    appData.gameOfTheWeekDoneByMe = appData.gameOfTheWeekDoneByMyPartner = false;
    auto history = co_await ApiManager::Instance->GetQuizAnswerList(gameId, 0);
    if (history.Success && history.Payload && !history.Payload->empty()) {
        const auto& first = history.Payload->front();
        // Slot 0 owns user1_answer and the other slot owns user2_answer. Swapping them would
        // credit the partner's answer to this user.
        const bool slotZero = GlobalDataStore::WhichUserInRelation() == 0;
        const auto& mine = slotZero ? first.user1_answer : first.user2_answer;
        const auto& theirs = slotZero ? first.user2_answer : first.user1_answer;
        const bool byMe = mine && !mine->empty(), byPartner = theirs && !theirs->empty();
        appData.gameOfTheWeekDoneByMe = byMe;
        appData.gameOfTheWeekDoneByMyPartner = byPartner;
        ShowMarks(partnerAnswerGameOfTheWeek, -1);
        // The mark is 2 when both have answered, 0 for this user alone and 1 for the partner
        // alone. With no answers, the -1 call above stands by itself.
        if (byMe || byPartner) ShowMarks(partnerAnswerGameOfTheWeek, byMe && byPartner ? 2 : byMe ? 0 : 1);
        if (byMe) {
            PlanDone(planTodayQuiz.Get());
        } else if (byPartner) {
            PlanNotDone(planTodayQuiz.Get());
        }
    }
    SaveMyClassToJson(appData);
}

// Rebuilds the texts from the kept question and game without a new request, because the partner
// name put into the question may have changed. With no game kept, it just saves.
void HomePage::ResetFeatureGameTitle() {
    if (todayGameData) {
        const auto description = Cut(WithPartnerName(todayQuestion), " ...");
        const auto title = GetSubCatTitleFromIndex(todayGameData->subCategory, "reset feature game");
        gameOfTheDayType = subCatQuizDes = appData.targetGameDescription = description;
        gameOfTheDaySubCat = subCatQuizTitle = appData.targetGameTitle = title;
        SetFeaturedLabels(title, description);
    }
    SaveMyClassToJson(appData);
}

void HomePage::DoGameOftheDay(int id) { GameOfTheDayTask(id); }

engine::Task<void> HomePage::GameOfTheDayTask(int id) {
    auto self = co_await engine::Bind(this);
    // Reads the remote list itself only when today's game has not been chosen yet.
    if (gameOfToday == 0) {
        auto read = engine::json::FromPlainJson<ThisWeekPoll>(
            ThisWeekPoll::Wrap(EconomyServices::RemoteJson("targetGame")));
        const int index = ForcedOrTodayIndex();
        if (read.value && index < static_cast<int>(read.value->data.size())) gameOfToday = read.value->data[index];
    }
    // A non-zero id overrides the weekday's choice and stays in gameOfToday for later calls.
    if (id != 0) gameOfToday = id;
    auto fetched = co_await ApiManager::Instance->GetGame(gameOfToday);
    if (!fetched.Success || !fetched.Payload) co_return;
    const auto description = Cut(WithPartnerName(FirstQuestion(*fetched.Payload)), " ...");
    const auto title = GetSubCatTitleFromIndex(fetched.Payload->subCategory, "game of the day");
    // Updates just the stored texts. The labels, todayQuestion and todayGameData stay untouched,
    // so ResetFeatureGameTitle still works from the featured game.
    gameOfTheDayType = subCatQuizDes = appData.targetGameDescription = description;
    gameOfTheDaySubCat = subCatQuizTitle = appData.targetGameTitle = title;
}

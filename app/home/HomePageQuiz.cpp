// The quiz of the week: its texts on the quiz item and the featured card, and the decision, from
// both partners' plays, whether it stays featured or the topic's first game (and then the remote
// featured list) takes its place.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/home/HomeLinks.h"
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/json/Mapper.h"

namespace {

using Answers = std::optional<std::vector<VelmorClass::QuizAnswer>>;

// A side has played when its list holds an answer (a present but empty list is no play).
bool Played(const Answers& answers) { return answers && !answers->empty(); }

// An entry counts as finished by the couple only when both lists hold an answer; an entry with one
// empty list does not pass.
bool BothPlayed(const VelmorClass::Quizz_history& history) {
    return Played(history.user1_answer) && Played(history.user2_answer);
}

// Takes the date of the first answer in the list. A side that has not played, or whose first
// answer carries no date, gives an empty string.
std::string DateOf(const Answers& answers) {
    return Played(answers) ? answers->front().answerDate.value_or("") : "";
}

// Used for the log lines only; a missing list prints as nothing.
std::string TextOf(const Answers& answers) { return answers ? engine::json::ToJson(*answers) : ""; }

void ShowAll(std::vector<engine::Handle<engine::SceneObject>>& marks) {
    for (auto& mark : marks) {
        if (auto* m = mark.Get()) m->SetActive(true);
    }
}

// These two differ while a partner record exists without its data. Reading myPartner->data needs
// the second test, not this one.
bool PartnerLoaded() { return GameData::myPartner.has_value(); }
bool PartnerWithData() { return GameData::myPartner && GameData::myPartner->data; }

}  // namespace

// Picks the handlers for the quiz item, the featured card or both. They hold a handle to the page
// rather than `this`, so a tap after the page is gone does nothing.
void HomePage::WireSet(TapSet set, int quizId) {
    engine::Handle<HomePage> me(this);
    // The id is fixed when the button is wired, while openFeatured below reads targetID at the
    // moment of the tap. Changing targetID later therefore redirects the tap without wiring again.
    auto open = [](int id) {
        return [id] { HomeLinks::GoToGame(id); };
    };
    auto openFeatured = [me] {
        if (auto* home = me.Get()) HomeLinks::GoToGame(home->targetID);
    };
    auto event = [me](int index) {
        return [me, index] {
            if (auto* home = me.Get()) home->TodoListEvent(index);
        };
    };
    auto packPanel = [] { HomeLinks::OpenPackPanel(); };
    // The quiz item is the second entry of the list, the same index that event(1) passes on. A
    // shorter list gives null.
    auto* quizItem = toDayPlansButtons.size() > 1 ? toDayPlansButtons[1].Get() : nullptr;
    auto* card = targetGameBtn.Get();
    switch (set) {
        case TapSet::Quiz:
            Wire(quizItem, {open(quizId), packPanel, event(1)});
            break;
        case TapSet::PairedFeatured:
            Wire(card, {packPanel, open(quizId), event(3)});
            break;
        // This set ignores quizId, so its caller can leave the argument out.
        case TapSet::Pairing:
            Wire(card, {[] {
                     if (auto* landing = LandingManager::Instance.Get()) landing->OpenPackFloating(false);
                 }});
            break;
        case TapSet::Solo:
            Wire(quizItem, {openFeatured, event(1)});
            Wire(card, {openFeatured});
            break;
        case TapSet::Full:
            Wire(quizItem, {packPanel, openFeatured, event(1)});
            Wire(card, {packPanel, openFeatured, event(3)});
            break;
    }
}

// The list is taken by value so that it lives in the coroutine's frame across the awaits. q must
// be a valid index: with ids 11, 14, 17 and q = 2, the quiz is 17 and the game before it 14.
engine::Task<void> HomePage::QuizSteps(std::vector<VelmorClass::Vl_Game> games, size_t q) {
    auto self = co_await engine::Bind(this);
    const auto quiz = games[q];
    // The game before the quiz takes the featured place once the quiz is behind the couple; a
    // quiz that opens the list stays featured itself.
    const int before = q > 0 ? games[q - 1].id : quiz.id;
    // Wired before the request, so the item answers taps while the game is still loading.
    WireSet(TapSet::Quiz, quiz.id);
    auto fetched = co_await ApiManager::Instance->GetGame(quiz.id);
    // When the fetch fails the texts keep their earlier values, and the steps below still run.
    if (fetched.Success && fetched.Payload) {
        todayQuestion = FirstQuestion(*fetched.Payload);
        todayGameData = *fetched.Payload;
        gameOfTheDayType = Cut(WithPartnerName(todayQuestion), " ...");
        gameOfTheDaySubCat = GetSubCatTitleFromIndex(fetched.Payload->subCategory, "get sub cat 2");
        // These two fields carry the texts to the end of the method, where the labels are set;
        // MoveOn overwrites them when another game takes the place.
        subCatQuizDes = gameOfTheDayType;
        subCatQuizTitle = gameOfTheDaySubCat;
    }
    const auto& user = GameData::myUser;
    // The card opens the quiz only when the user has a partnerId and the partner's data is loaded;
    // otherwise it leads to pairing and targetID stays as it was.
    if (user && user->data && user->data->partnerId && PartnerWithData()) {
        WireSet(TapSet::PairedFeatured, quiz.id);
        targetID = quiz.id;
    } else {
        WireSet(TapSet::Pairing);
    }
    if (GameData::myRelation) {
        auto history = co_await ApiManager::Instance->GetQuizAnswerList(quiz.id, 0);
        if (history.Success) {
            // A successful reply without a payload is treated as an empty list.
            const auto entries = history.Payload.value_or(std::vector<VelmorClass::Quizz_history>{});
            if (entries.empty() && !PartnerLoaded()) {
                // With no partner record, both the item and the card open the game in targetID,
                // without the pack panel.
                WireSet(TapSet::Solo);  // A
            } else if (entries.empty() && !PartnerWithData()) {
                // B: the partner's record is still on its way; nothing to decide yet.
            } else if (entries.empty()) {
                // C: the partner's relation may hold the couple's plays.
                auto partner = co_await ApiManager::Instance->GetQuizAnswerList(
                    quiz.id, GameData::myPartner->data->relation);
                if (partner.Success) {
                    const auto theirs = partner.Payload.value_or(std::vector<VelmorClass::Quizz_history>{});
                    targetID = quiz.id;
                    // Neither request found a play, so the quiz stays featured and its plan item
                    // open.
                    if (theirs.empty()) {
                        WireSet(TapSet::Full);
                        PlanNotDone(planTodayQuiz.Get());
                    } else {
                        const auto first = theirs.front();
                        bool movedOn = false;
                        if (BothPlayed(first)) {
                            // IsNextDayOrAfter takes no argument, so the date has to be saved
                            // first. Only user2's date is tested in this branch.
                            SaveCurrentDate(DateOf(first.user2_answer));
                            movedOn = IsNextDayOrAfter();
                        }
                        if (movedOn) {
                            engine::Log::Info("It's the next day or after!");
                            targetID = before;
                            engine::Log::Info("Enable the feature game check");
                            ShowAll(partnerAnswerGameOfTheWeek);
                            // The partner is looked up again because the shared record may have
                            // changed during the request above; 0 is passed if its data is gone.
                            const int partnerRelation = PartnerWithData() ? GameData::myPartner->data->relation : 0;
                            // The date was settled just above, so checkDates is false: MoveOn goes
                            // to the remote list as soon as both have played the first game.
                            co_await MoveOn(games.front(), partnerRelation, 1, false, "get sub Cat 3");
                            PlanNotDone(planTodayQuiz.Get());
                        } else if (BothPlayed(first)) {
                            appData.targetGameDescription = subCatQuizDes;
                            appData.targetGameTitle = subCatQuizTitle;
                        }
                        // Here user2's answers decide the plan item's state, and user1's are taken
                        // as the partner's.
                        Played(first.user2_answer) ? PlanDone(planTodayQuiz.Get()) : PlanNotDone(planTodayQuiz.Get());
                        if (Played(first.user1_answer)) {
                            engine::Log::Info("My partner already answered the quiz of the week");
                            ShowAll(partnerAnswerGameOfTheWeek);
                        }
                        WireSet(TapSet::Full);
                    }
                }
            } else {
                const auto first = entries.front();
                // The slot decides how strict the date test is: slot zero needs both answer dates
                // to pass, the other slot moves on after the first test.
                const bool slotZero = GlobalDataStore::WhichUserInRelation() == 0;
                if (!slotZero) {  // E
                    engine::Log::Info("user1 data: {}", TextOf(first.user1_answer));
                    engine::Log::Info("user2 data: {}", TextOf(first.user2_answer));
                }
                if (Played(first.user1_answer)) SaveCurrentDate(DateOf(first.user1_answer));
                // Saved after user1's date, so when both have played it is user2's date that the
                // test below is about.
                if (Played(first.user2_answer)) SaveCurrentDate(DateOf(first.user2_answer));
                if (IsNextDayOrAfter()) {
                    if (BothPlayed(first) && slotZero) {  // D
                        SaveCurrentDate(DateOf(first.user1_answer));
                        // If user2 answered yesterday and user1 today, the first test passes and
                        // this one fails, so the quiz keeps its place.
                        if (IsNextDayOrAfter()) {
                            targetID = before;
                            co_await MoveOn(games.front(), 0, 1, true, "get sub cat 2");
                        } else {
                            engine::Log::Info("It's still the same day.");
                        }
                    } else if (BothPlayed(first)) {  // E
                        SaveCurrentDate(DateOf(first.user1_answer));
                        engine::Log::Info("It's the next day or after!");
                        targetID = before;
                        co_await MoveOn(games.front(), 0, 2, true, "get sub cat 2");
                    } else {
                        if (!slotZero) engine::Log::Info("My partner don't answered the quiz of the week");
                        // At least one side has not played, so the quiz stays featured however old
                        // the other answer is.
                        targetID = quiz.id;
                        PlanNotDone(planTodayQuiz.Get());
                    }
                    WireSet(TapSet::Full);
                    // Comes after the branches so that a quiz already marked done overrides the
                    // open state set above.
                    if (appData.quizDone) PlanDone(planTodayQuiz.Get());
                }
            }
        }
    }
    // If MoveOn replaced the two texts, the first game's are shown here, otherwise the quiz's.
    // While settingFeatureGame is set, labels and stored texts are left alone.
    if (!settingFeatureGame) {
        SetFeaturedLabels(subCatQuizTitle, subCatQuizDes);
        appData.targetGameDescription = subCatQuizDes;
        appData.targetGameTitle = subCatQuizTitle;
    }
}

// The topic's first game takes the featured card; when the couple has played it too (on an
// earlier day, unless the dates were settled already), the remote featured list takes over.
// `firstSlot` names whose date is tested first (1 or 2).
engine::Task<void> HomePage::MoveOn(VelmorClass::Vl_Game first, int relation, int firstSlot, bool checkDates,
                                    std::string titleTag) {
    auto self = co_await engine::Bind(this);
    auto fetched = co_await ApiManager::Instance->GetGame(first.id);
    // A failed fetch leaves the quiz's texts in place, but the history below is still checked.
    if (fetched.Success && fetched.Payload) {
        todayGameData = *fetched.Payload;
        todayQuestion = FirstQuestion(*fetched.Payload);
        gameOfTheDayType = Cut(WithPartnerName(todayQuestion), " ...");
        gameOfTheDaySubCat = GetSubCatTitleFromIndex(fetched.Payload->subCategory, titleTag);
        subCatQuizDes = appData.targetGameDescription = gameOfTheDayType;
        subCatQuizTitle = appData.targetGameTitle = gameOfTheDaySubCat;
    }
    auto history = co_await ApiManager::Instance->GetQuizAnswerList(first.id, relation);
    // Without a recorded play, or when the request fails, the first game keeps the card.
    if (!history.Success || !history.Payload || history.Payload->empty()) co_return;
    const auto entry = history.Payload->front();
    if (!BothPlayed(entry)) co_return;
    // Returns before firstSlot is read, so the slot matters only when dates are checked.
    if (!checkDates) {
        FeatureGameFromRC();
        co_return;
    }
    // A firstSlot other than 1 starts with user2. Both sides are known to have played by now.
    const auto& tested = firstSlot == 1 ? entry.user1_answer : entry.user2_answer;
    const auto& other = firstSlot == 1 ? entry.user2_answer : entry.user1_answer;
    SaveCurrentDate(DateOf(tested));
    bool before = IsNextDayOrAfter();
    // The second date is saved and tested only once the first has passed. One answer from
    // yesterday and one from today therefore end in the same-day branch, whichever slot comes
    // first.
    if (before) {
        SaveCurrentDate(DateOf(other));
        before = IsNextDayOrAfter();
    }
    if (before) {
        FeatureGameFromRC();
    } else {
        engine::Log::Info("It's still the same day.");
    }
}

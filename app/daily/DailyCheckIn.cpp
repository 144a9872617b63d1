// Opening the check-in panel, the question of the day, the mood buttons and the share switch.
#include "app/daily/DailyCheckIn.h"

#include <date/date.h>

#include "app/core/ApiManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckInLook.h"
#include "app/home/HomePage.h"
#include "app/kit/ChoiceTile.h"
#include "app/kit/DayRow.h"
#include "app/kit/LiveChildren.h"
#include "app/kit/MoodCell.h"
#include "app/kit/Switch.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace {


std::string DayText(int daysFromToday, const char* format) {
    // The offset is added to a count of whole days, so month and year ends need no special care;
    // -1 on 1 March gives the last day of February.
    auto day = date::sys_days{engine::Clock::TodayLocal()} + date::days{daysFromToday};
    return date::format(format, day);
}

}  // namespace

void DailyCheckIn::Start() {
    if (auto* a = leftArrow.Get()) a->SetActive(false);
    if (auto* a = rightArrow.Get()) a->SetActive(false);
}

void DailyCheckIn::Update() {
    // A pairing reset waits until the home page has named this week's check-in.
    if (resetPending_ && HomePage::dailyCheckInId != -1) {
        // Cleared before the task starts, so that the following updates do not start the same
        // reset again.
        resetPending_ = false;
        ResetTask(HomePage::dailyCheckInId);
    }
}

void DailyCheckIn::StartDailyCheckIn(bool fromTodo) {
    thisWeekSTR = LxLocManager::text("DailyCheckIn/thisWeek");
    lastWeekSTR = LxLocManager::text("DailyCheckIn/lastWeek");
    weekAgoSTR = LxLocManager::text("DailyCheckIn/weekAgo");
    weekSTR = LxLocManager::text("DailyCheckIn/week");

    // Going back by today's weekday index lands on Monday: on a Wednesday the index is 2, so the
    // labels start at -2 and end at +4. They follow the device's weekday even when the remote
    // "toDay" forces another day below.
    SetDayLabels(-GlobalDataStore::ToDayDate());

    if (auto* save = saveAndAnswerBTN.Get()) {
        // The panel can be opened many times on the same button. Without this, each opening would
        // add a listener and one tap would call AnswerQuestion several times.
        save->onClick.RemoveAllListeners();
        save->onClick.AddListener([this] { AnswerQuestion(); });
    }
    isOpen = true;

    // Only an opening from outside the to-do item counts as a "Main" event; the "checkin" event
    // below is sent for both.
    if (!fromTodo) {
        auto p = Shell::GetEventNormalParameters();
        p["section"] = std::string("Checkin");
        LudraAnalyticsManager::Send("Main", "open", p);
    }
    auto p = Shell::GetEventNormalParameters();
    p["weekday"] = date::format("%A", engine::Clock::TodayLocal());
    LudraAnalyticsManager::Send("checkin", "open", p);

    engine::Log::Info("DailyCheckIn open with ID: {}", HomePage::dailyCheckInId);
    dailyCheckInId = HomePage::dailyCheckInId;
    nextWeek = 0;
    // Must be set before the question is loaded, since GetDailycheckInQestions uses it as the
    // index into the week's content.
    today = CheckInRules::DayFromRemote(EconomyServices::RemoteInt("toDay"), GlobalDataStore::ToDayDate());

    GetDailycheckInQestions(dailyCheckInId);
    CheckIfAlreadyAnswered();
}

// Day labels "MM/dd" and the rows' dates "dd/MM/yyyy" of the week whose Monday is
// `mondayOffsetDays` days from today.
void DailyCheckIn::SetDayLabels(int mondayOffsetDays) {
    for (int i = 0; i < CheckInRules::kDays; ++i) {
        // Child i of the day labels is day i.
        if (auto* parent = daysTextParent.Get()) {
            if (auto* child = LiveChildren::At(*parent, i)) {
                if (auto* label = child->GetComponent<engine::Label>()) {
                    label->SetText(DayText(mondayOffsetDays + i, "%m/%d"));
                }
            }
        }
        if (auto* row = DayRowOf(i)) row->SetDate(DayText(mondayOffsetDays + i, "%d/%m/%Y"));
    }
}

std::string DailyCheckIn::PartnerWord() const {
    const auto& user = GameData::myUser;
    // The partner's name needs both a partner id on the user and a loaded partner record;
    // otherwise the localised general word stands in.
    if (user && user->data && user->data->partnerId && GameData::myPartner)
        return GameData::myPartner->name.value_or("");
    return LxLocManager::text("Game/myPartner");
}

engine::Task<void> DailyCheckIn::GetDailycheckInQestions(int id) {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[DC] Get questions, with id: {}", id);
    // Stays empty on both warning paths below and is still written to the label, which clears a
    // question left from an earlier opening.
    std::string q;
    auto* home = HomePage::Instance.Get();
    const auto* week = home && home->dailyCheckInRespone ? &*home->dailyCheckInRespone : nullptr;
    if (!week || !week->content) {
        engine::Log::Warning("[DC] no check-in week loaded; the question stays empty");
    } else if (today < 0 || today >= static_cast<int>(week->content->size())) {
        engine::Log::Warning(
            "[DC] the check-in week holds {} questions, none for day {}; the question stays empty",
            week->content->size(), today);
    } else {
        q = GlobalDataStore::GetLoc((*week->content)[today].question, GlobalDataStore::AppLanguage);
        // Each search resumes after the inserted word, so a name that itself contains "{Player2}"
        // cannot keep the loop running. The 9 is the placeholder's length.
        for (size_t at = q.find("{Player2}"); at != std::string::npos; at = q.find("{Player2}", at)) {
            auto word = PartnerWord();
            q.replace(at, 9, word);
            at += word.size();
        }
        std::string userGender;
        if (GameData::myUser && GameData::myUser->data)
            userGender = GameData::myUser->data->gender.value_or("");
        // No partner leaves this unset, while a partner without data or gender gives an empty
        // string. For a "p2" part both leave the question as it is.
        std::optional<std::string> partnerGender;
        if (GameData::myPartner) {
            partnerGender = GameData::myPartner->data ? GameData::myPartner->data->gender.value_or("") : "";
        }
        q = CheckInRules::GenderedQuestion(q, userGender, partnerGender);
    }
    if (auto* label = questiontext.Get()) label->SetText(q);
    // The home to-do item's tick follows this week's record.
    if (home && id != -1) home->CheckDailyCheckInAnswered(id);
    co_return;
}

void DailyCheckIn::ButtonClick(int value) {
    // The choice is only remembered and shown here; a tap on a mood saves nothing by itself.
    currentChoice = value;
    ColourChoices(value);
    auto p = Shell::GetEventNormalParameters();
    p["emotion"] = CheckInRules::EmotionName(value);
    LudraAnalyticsManager::Send("checkin", "answerTap", p);
}

void DailyCheckIn::ColourChoices(int selected) {
    auto* parent = choicesButtonParent.Get();
    if (!parent) return;
    // Child i of the moods is mood i.
    auto buttons = LiveChildren::All(*parent);
    // Every tile is written, not just the chosen one, so the previous choice loses its mark. An
    // index that matches no tile, such as -1, leaves them all unselected.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (auto* tile = buttons[i]->GetComponent<kit::ChoiceTile>()) tile->SetSelected(static_cast<int>(i) == selected);
    }
}

namespace {

// Flips one switch: knob to x 0 (on) or -76 (off) over 0.2 s, background lime or grey.
void FlipSwitch(engine::SceneObject* toggle, bool on) {
    // A missing object or one without the switch widget is skipped, so the caller's flag can
    // change even when there is nothing to draw.
    if (auto* widget = toggle ? toggle->GetComponent<kit::Switch>() : nullptr) widget->SetOn(on);
}

}  // namespace

void DailyCheckIn::ToggleClick(int value) {
    if (value == 0) {
        answerToggle = !answerToggle;
        FlipSwitch(answerToggleButton.Get(), answerToggle);
        return;
    }
    // The flag flips first, so the switch and the loop below both work from the new state.
    resultToggle = !resultToggle;
    FlipSwitch(resultToggleButton.Get(), resultToggle);
    for (int i = 0; i < CheckInRules::kDays; ++i) {
        auto* mine = BubbleOf(i, 0);
        auto* theirs = BubbleOf(i, 1);
        // The partner's own share flag decides for each day, whatever the user's switch says; an
        // absent partner list counts as not shared.
        bool shared = CheckInRules::SharedOn(currentHistory.user2_answer, i);
        auto* cell = CellOf(i);
        if (!resultToggle) {
            if (cell) cell->ShowPartner(false);
            // Hiding shrinks the partner's bubble on every day, but mine moves to 222 only on
            // shared days. On the others it keeps its place.
            if (theirs) engine::Tween::Scale(theirs->object().Rect(), 0.f, 0.5);
            if (mine && shared) engine::Tween::MoveX(mine->object().Rect(), 222.f, 0.5);
        } else if (shared) {
            if (cell) {
                cell->ShowPartner(true);
                cell->SetPartnerSize(45);
            }
            if (theirs) engine::Tween::Scale(theirs->object().Rect(), 1.f, 0.5);
            if (mine) engine::Tween::MoveX(mine->object().Rect(), 0.f, 0.5);
        }
    }
}

std::shared_ptr<engine::media::Sprite> DailyCheckIn::EmojiSprite(int emotion) const {
    // Checked against the pictures actually loaded, not the number of moods. Minus one (no mood)
    // gives null, so callers must be ready for a missing picture.
    if (emotion >= 0 && emotion < static_cast<int>(allEmojies.size())) return allEmojies[emotion];
    return nullptr;
}

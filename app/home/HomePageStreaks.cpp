// The streak: the days in a row with at least one daily activity, its badge, its loss and the
// evening reminder each activity schedules.
#include <date/date.h>

#include <optional>
#include <string>

#include "app/core/DateText.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/storage/Prefs.h"

namespace {

constexpr int kStreakLostPopup = 7;
constexpr int kCurrentStreakPopup = 8;

// The stored day, or none when the text is no date (then it reads as now).
std::optional<date::local_days> StoredDay() {
    auto day = DateText::ParseDay(engine::Prefs::GetString(PrefKeys::LastDateStreak));
    if (!day) return std::nullopt;
    return date::local_days{*day};
}

date::local_days Today() { return date::local_days{engine::Clock::TodayLocal()}; }

// Whole local calendar days from the stored day to today. Calendar days, not 24-hour spans, so a
// change of summer time never makes two days one. Text that is no date counts as now: 0.
int GapInDays() {
    auto day = StoredDay();
    if (!day) return 0;
    return static_cast<int>((Today() - *day).count());
}

void StoreToday() { engine::Prefs::SetString(PrefKeys::LastDateStreak, DateText::LocalDay(0)); }

}  // namespace

void HomePage::StartStreaks() {
    if (!engine::Prefs::HasKey(PrefKeys::StreakCount)) {
        engine::Prefs::SetInt(PrefKeys::StreakCount, 0);
    } else if (engine::Prefs::HasKey(PrefKeys::LastDateStreak)) {
        CheckIfLoseStreak();
    }
    updateSteak();
    CheckIfLoseStreak();
}

void HomePage::CheckIfLoseStreak() {
    if (!engine::Prefs::HasKey(PrefKeys::LastDateStreak)) return;
    if (GapInDays() <= 1) {
        engine::Log::Info("Streak you still have your streak!");
        return;
    }
    engine::Log::Info("Streak you lose your streak!");
    StartRoutine(LostStreakSendEvent(engine::Prefs::GetInt(PrefKeys::StreakCount)));
    engine::Prefs::SetInt(PrefKeys::StreakCount, 0);
    OpenPopUp(kStreakLostPopup);
    StoreToday();
    updateSteak();
}

void HomePage::CheckingStreaks() {
    if (auto* landing = LandingManager::Instance.Get()) landing->ScheduleNotifications();
    auto day = StoredDay();
    if (engine::Prefs::HasKey(PrefKeys::LastDateStreak) && day && *day == Today()) {
        engine::Log::Info("you already have the streak of today!");
        updateSteak();
        return;
    }
    showCurrentStreak = true;
    int count = engine::Prefs::GetInt(PrefKeys::StreakCount) + 1;
    engine::Prefs::SetInt(PrefKeys::StreakCount, count);
    StoreToday();
    engine::Log::Info("Streak updates, and now you have {} days.", count);
    updateSteak();
}

void HomePage::updateSteak() {
    auto* label = streaksText.Get();
    if (!label) return;
    std::string digits = std::to_string(engine::Prefs::GetInt(PrefKeys::StreakCount));
    label->SetText(digits);
    static constexpr float kWidths[] = {147, 171, 207};
    auto* badge = label->object().parent();
    if (!badge || digits.size() > 3) return;
    badge->Rect().sizeDelta = engine::Vec2{kWidths[digits.size() - 1], 78};
}

void HomePage::OpenCurrentStreak() {
    if (auto* label = currentStreakText.Get()) {
        const int count = engine::Prefs::GetInt(PrefKeys::StreakCount);
        label->SetText(std::to_string(count));
        // The words under the count agree with it: "1 day in a row", "2 days in a row".
        auto* card = label->object().parent();
        auto* words = card ? card->Find("Days") : nullptr;
        if (auto* days = words ? words->GetComponent<engine::Label>() : nullptr)
            days->SetText(LxLocManager::text(count == 1 ? "Home/streakDay" : "Home/streakDays"));
    }
    OpenPopUp(kCurrentStreakPopup);
}

engine::Routine HomePage::LostStreakSendEvent(int amount) {
    co_await engine::WaitSeconds(5);
    auto params = LandingManager::GetEventNormalParameters();
    params["Strikes"] = static_cast<int64_t>(amount);
    LudraAnalyticsManager::Send("Strikespopup", "Shown", params);
}

/*
 * Each frame works out the time left until nextDay, then redraws the label and the fill from it;
 * Start fills nextDay from targetDate, so a targetDate changed after that has no effect.
 */
#include "app/kit/CountdownTimer.h"

#include <fmt/format.h>

void CountdownTimer::Update() {
    if (!isTimerActive) return;
    CalculateTimeRemaining();
    UpdateCountdownText();
}

void CountdownTimer::CalculateTimeRemaining() {
    timeRemaining = nextDay - engine::Clock::LocalNow();
    if (timeRemaining <= std::chrono::seconds(0)) {
        timeRemaining = {};
        // Update still redraws after this, so the last pass leaves 00:00 and a full fill on
        // screen.
        isTimerActive = false;
    }
}

void CountdownTimer::UpdateCountdownText() {
    using namespace std::chrono;
    // With 49.5 hours left the label reads 01:30.
    const auto hours = duration_cast<std::chrono::hours>(timeRemaining).count() % 24;
    const auto minutes = duration_cast<std::chrono::minutes>(timeRemaining).count() % 60;
    if (auto* label = countdownText.Get()) label->SetText(fmt::format("{:02}:{:02}", hours, minutes));
    // With 6 hours left this is 1 - 21600 / 86400 = 0.75.
    percentageRemaining = static_cast<float>(1 - duration<double>(timeRemaining).count() / 86400);
    if (auto* fill = counterPerc.Get()) fill->SetFillAmount(percentageRemaining);
}

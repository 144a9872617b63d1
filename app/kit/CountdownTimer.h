#pragma once
// Counts down to a date: the label shows the hours and minutes left ("HH:MM", whole days not
// shown) and the fill grows from 0 (a day or more left) to 1 (time is up). It stops for good at
// zero.
#include <chrono>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class CountdownTimer : public engine::Behaviour {
  public:
    engine::Clock::LocalTime targetDate{};
    engine::Clock::LocalTime nextDay{};
    engine::Handle<engine::Label> countdownText;
    std::chrono::system_clock::duration timeRemaining{};
    bool isTimerActive = true;
    float percentageRemaining = 0;
    engine::Handle<engine::Image> counterPerc;

    void Start() override { nextDay = targetDate; }
    void Update() override;
    void CalculateTimeRemaining();
    void UpdateCountdownText();
};

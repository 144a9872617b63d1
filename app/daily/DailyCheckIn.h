#pragma once
// The weekly mood check-in's controller. This file carries what pairing and unpairing use of it;
// the check-in screens are built with the daily subsystem.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"

class DailyCheckIn : public engine::Behaviour {
  public:
    static inline engine::Handle<DailyCheckIn> Instance;
    // Whether today's check-in is answered on this device.
    bool anseredToday = false;
    // The check-in week on show (a game id of the catalogue); 0 while none is.
    int currentCheckInId = 0;
    // The mood selected on the question screen (0: the first).
    int selectedMood = 0;
    // Whether the panel has been opened at least once.
    bool isOpen = false;
    // The save-and-answer button; the dashboard shows its parent bar while the panel is open.
    engine::Handle<engine::Button> saveAndAnswerBTN;

    void Awake() override { Instance = this; }

    // After a new pairing: clears both partners' answers of the week's record of the current
    // relation on the service (when there is one), then shows the question screen with nothing
    // answered today and the first mood selected. Returns at once.
    void ResetDailyCheckIn();
    // Opens the panel's content; `fromTodo` is true when opened from the home to-do item.
    void StartDailyCheckIn(bool fromTodo);

  private:
    engine::Task<void> ResetTask();
};

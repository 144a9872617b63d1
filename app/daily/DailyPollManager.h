#pragma once
// The daily poll's controller. It names the request bodies of the poll operations. This file
// carries what pairing and unpairing use of it; the poll screens are built with the daily
// subsystem.
#include <vector>

#include "app/core/RequestBodies.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class DailyPollManager : public engine::Behaviour {
  public:
    using AnswerPole = RequestBodies::AnswerPole;
    using AnswerOpenPoll = RequestBodies::AnswerOpenPoll;

    static inline engine::Handle<DailyPollManager> Instance;
    // The poll's state (0: the first, nothing answered).
    int pollState = 0;
    // The poll's option buttons and their highlights, and the confirm button.
    std::vector<engine::Handle<engine::SceneObject>> optionHighlights;
    engine::Handle<engine::Button> confirmButton;
    // The option panel's confirm button; the dashboard shows it when it opens the poll panel and
    // hides it when the panel has slid away.
    engine::Handle<engine::Button> confirmPollButton;
    // Today's poll id (0 until the home page has read it).
    int todayPollId = 0;

    void Awake() override { Instance = this; }

    // Prepares today's poll for the poll panel (the screen matching the stored state).
    engine::Task<void> SetupTodayPoll();

    // After a new pairing: posts a placeholder bonus answer for today's poll ("pole/open/put":
    // answer -1, text "blah", this user, relation `myOldRelationID`); on success returns the poll
    // to its first state, stores -1 as the last poll done, resets the options and saves the user
    // with `lastPollId` 0. Returns at once; `targetRelationID` is not used.
    void ResetDailyPoll(int myOldRelationID, int targetRelationID = 0);
    // Clears the highlight of every option and disables the confirm button.
    void ResetOptions();

  private:
    engine::Task<void> ResetPollTask(int myOldRelationID);
};

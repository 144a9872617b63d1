// The home page's side of the daily poll: the poll's to-do item and its answer marks.
#include "app/home/HomePage.h"

void HomePage::DailyPollDone() {
    dataToSave.pollDone = true;
    SaveData();
}

void HomePage::CheckDailyPollCheckMarks(bool reset) {
    if (!reset) return;
    for (auto& mark : dailyPollResults) {
        if (auto* m = mark.Get()) m->SetActive(false);
    }
    dataToSave.dailyPollDoneByMe = false;
    dataToSave.dailyPollDoneByMyPartner = false;
    SaveData();
}

/*
 * Writes an option row's text and passes on its selected look; Setup never reactivates a row it
 * has hidden.
 */
#include "app/daily/PollEntry.h"

void PollEntry::Setup(const std::string& strAnswer, const std::string& strEmoji) {
    if (auto* label = answerTmp.Get()) label->SetText(strAnswer + " " + strEmoji);
    if (strAnswer == "Loc not found") object().SetActive(false);
}

void PollEntry::SetSelected(bool selected) {
    if (auto* r = row.Get()) r->SetSelected(selected);
}

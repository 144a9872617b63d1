// The check-in's mood graph and its day pager.
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/LiveChildren.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"

namespace {

// Mood e sits at anchored y -(47 + 100 e) in the graph.
float MoodHeight(int emotion) { return 47.f + 100.f * static_cast<float>(emotion); }

}  // namespace

void DailyCheckIn::SetEmojiInTheGrid(int buttonIndex, int _emojiIndex, int _emojiIndexPartner) {
    auto* cell = GraphCell(buttonIndex);
    if (!cell) return;
    const int m = _emojiIndex;
    const int pe = _emojiIndexPartner;
    auto* partnerObject = LiveChildren::At(*cell, 0);
    auto* mineObject = LiveChildren::At(*cell, 1);
    auto* partnerImage = partnerObject ? partnerObject->GetComponent<engine::Image>() : nullptr;

    if (m >= 0) {
        if (auto* image = mineObject ? mineObject->GetComponent<engine::Image>() : nullptr) {
            image->SetSprite(EmojiSprite(m));
        }
        cell->SetActive(true);
    }
    if (partnerObject && partnerImage) {
        if (pe < 0) {
            partnerImage->SetSprite(QEmojie);
            partnerObject->Rect().anchoredPosition = {0, -45};
            partnerObject->Rect().sizeDelta = {24, 36};
        } else {
            partnerImage->SetSprite(EmojiSprite(pe));
            partnerObject->Rect().sizeDelta = {45, 45};
        }
    }
    float base = 0;
    if (m >= 0 && m < CheckInRules::kEmotions) {
        cell->Rect().anchoredPosition = {cell->Rect().anchoredPosition.x, -MoodHeight(m)};
        base = MoodHeight(m);
    } else if (m == -1) {
        cell->SetActive(false);
        if (auto* row = DayRow(buttonIndex)) row->SetActive(false);
    }
    if (!partnerObject || !partnerImage) return;
    partnerImage->enabled = CheckInRules::SharedOn(currentHistory.user2_answer, buttonIndex);
    if (pe >= 0 && pe < CheckInRules::kEmotions) {
        auto& r = partnerObject->Rect();
        float y = base - MoodHeight(pe);
        // The same mood for both: the partner's sits just below mine.
        if (m == pe) y -= 45;
        r.anchoredPosition = {r.anchoredPosition.x, y};
    }
}

void DailyCheckIn::MakeSlider() {
    shownPages_.clear();
    auto* content = resultContent.Get();
    if (!content) return;
    auto rows = LiveChildren::All(*content);
    for (size_t a = 0; a < rows.size(); ++a) {
        if (rows[a]->activeSelf()) shownPages_.push_back(static_cast<int>(a));
    }
}

engine::Routine DailyCheckIn::ScrollToCurrentDay() {
    co_await engine::WaitSeconds(0.5);
    engine::Log::Info("Scroll to : {}", today);
    // The pager holds only the rows shown, so today's page is its place among them.
    MakeSlider();
    int page = 0;
    for (size_t k = 0; k < shownPages_.size(); ++k) {
        if (shownPages_[k] <= today) page = static_cast<int>(k);
    }
    if (auto* scroll = dayScroll.Get()) {
        int last = static_cast<int>(shownPages_.size()) - 1;
        scroll->SetHorizontalNormalizedPosition(last > 0 ? static_cast<float>(page) / static_cast<float>(last) : 0.f);
    }
}

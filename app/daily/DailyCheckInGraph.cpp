// The check-in's mood graph and its day pager.
#include <algorithm>

#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/kit/LiveChildren.h"
#include "app/kit/MoodCell.h"
#include "app/kit/PageContainer.h"
#include "app/kit/PageDot.h"
#include "app/kit/PageDotsIndicator.h"
#include "app/home/PageScroller.h"
#include "app/home/PageSlider.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace {

// Mood e sits at anchored y -(47 + 100 e) in the graph.
float MoodHeight(int emotion) { return 47.f + 100.f * static_cast<float>(emotion); }

}  // namespace

void DailyCheckIn::SetEmojiInTheGrid(int buttonIndex, int _emojiIndex, int _emojiIndexPartner) {
    auto* object = GraphCell(buttonIndex);
    auto* cell = CellOf(buttonIndex);
    if (!object || !cell) return;
    const int m = _emojiIndex;
    const int pe = _emojiIndexPartner;

    if (m >= 0) {
        cell->SetMine(EmojiSprite(m));
        object->SetActive(true);
    }
    if (pe < 0) {
        cell->SetPartnerUnknown(QEmojie, {0, -45}, {24, 36});
    } else {
        cell->SetPartnerMood(EmojiSprite(pe), 45);
    }
    float base = 0;
    if (m >= 0 && m < CheckInRules::kEmotions) {
        object->Rect().anchoredPosition = {object->Rect().anchoredPosition.x, -MoodHeight(m)};
        base = MoodHeight(m);
    } else if (m == -1) {
        object->SetActive(false);
        if (auto* row = DayRow(buttonIndex)) row->SetActive(false);
    }
    cell->ShowPartner(CheckInRules::SharedOn(currentHistory.user2_answer, buttonIndex));
    if (pe >= 0 && pe < CheckInRules::kEmotions) {
        float y = base - MoodHeight(pe);
        // The same mood for both: the partner's sits just below mine.
        if (m == pe) y -= 45;
        cell->SetPartnerY(y);
    }
}

void DailyCheckIn::MakeSlider() {
    shownPages_.clear();
    auto* content = resultContent.Get();
    auto* slider = myPageSlider.Get();
    auto* dots = myPageDots.Get();
    if (!content || !slider) return;
    // The pager's rows in child order, and the dots under the indicator (dot a is day a).
    auto rows = LiveChildren::All(*content);
    for (size_t a = 0; a < rows.size(); ++a) {
        auto* container = rows[a]->GetComponent<PageContainer>();
        if (rows[a]->activeSelf() && container && container->enabled())
            shownPages_.push_back(static_cast<int>(a));
    }
    slider->_pages.clear();
    std::vector<engine::SceneObject*> allDots =
        dots ? LiveChildren::All(dots->object()) : std::vector<engine::SceneObject*>{};
    if (dots) dots->_dots.clear();
    // The strip holds the shown rows side by side, page k at k page widths; the rest are out.
    const float width = myScroller.Get() ? myScroller->Rect().width : 0.f;
    for (size_t k = 0; k < shownPages_.size(); ++k) {
        const int a = shownPages_[k];
        if (a < static_cast<int>(rows.size())) {
            slider->_pages.emplace_back(rows[a]->GetComponent<PageContainer>());
            rows[a]->Rect().anchoredPosition = {width * static_cast<float>(k), 0};
        } else {
            engine::Log::Error("activePagesIndex[i] is out of bounds for myPageSlider!");
        }
        if (a >= static_cast<int>(allDots.size())) {
            engine::Log::Error("activePagesIndex[i] is out of bounds for myPageDots!");
            continue;
        }
        auto* dotObject = allDots[a];
        auto* button = dotObject->GetComponent<engine::Button>();
        if (!button) {
            if (auto* other = dotObject->GetComponent<engine::Selectable>()) engine::Destroy(other);
            button = &dotObject->AddComponent<engine::Button>();
        }
        button->onClick.RemoveAllListeners();
        engine::Handle<PageScroller> scroller = myScroller;
        const int page = static_cast<int>(k);
        button->onClick.AddListener([scroller, page] {
            if (auto* s = scroller.Get()) s->ScrollToPage(page, false);
        });
        if (auto* dot = dotObject->GetComponent<PageDot>()) dots->_dots.emplace_back(dot);
    }
    if (auto* strip = myScroller.Get() ? myScroller->Content() : nullptr) {
        strip->sizeDelta = {width * static_cast<float>(shownPages_.size()), strip->sizeDelta.y};
    }
    // Only the shown days have a dot.
    for (size_t a = 0; a < allDots.size(); ++a) {
        bool shown =
            std::find(shownPages_.begin(), shownPages_.end(), static_cast<int>(a)) != shownPages_.end();
        allDots[a]->SetActive(shown);
    }
}

engine::Routine DailyCheckIn::ScrollToCurrentDay() {
    co_await engine::WaitSeconds(0.5);
    engine::Log::Info("Scroll to : {}", today);
    // The pager holds only the rows shown, so today's page is its place among them (or the last
    // shown day before it).
    MakeSlider();
    int page = 0;
    for (size_t k = 0; k < shownPages_.size(); ++k) {
        if (shownPages_[k] <= today) page = static_cast<int>(k);
    }
    if (auto* scroller = myScroller.Get()) scroller->ScrollToPage(page, false);
    if (auto* dots = myPageDots.Get()) {
        for (int k = 0; k < dots->dotCount(); ++k) {
            if (auto* dot = dots->Dot(k)) dot->ChangeActiveState(k == page);
        }
    }
}

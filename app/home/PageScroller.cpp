/*
 * Glides a scroll view to a page by setting a target and a speed, which Update applies frame by
 * frame until the target is hit. Scrolls by code, button taps and drag releases all meet in
 * RunScrollToPage. OnPageChangeStarted fires there, and OnPageChangeEnded when the glide arrives
 * or a new drag cuts it short. Until then _currentPage stays on the old page while _targetPage
 * already names the new one.
 */
#include "app/home/PageScroller.h"

#include <cmath>
#include <limits>

#include "app/home/PageSlider.h"
#include "app/settings/SettingsPageManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"

void PageScroller::Awake() { _scrollRect = FindScrollRect(); }

void PageScroller::OnEnable() {
    if (scrollTo >= 0) ScrollToPage(scrollTo, true);
}

engine::ScrollView* PageScroller::FindScrollRect() const {
    return object().GetComponentInChildren<engine::ScrollView>(true);
}

engine::ScrollView* PageScroller::Scroll() {
    // Taken when the object is created; a strip built inactive finds it on first use.
    if (!_scrollRect.Get()) _scrollRect = FindScrollRect();
    return _scrollRect.Get();
}

engine::Rect PageScroller::Rect() {
    auto* scroll = Scroll();
    return scroll ? scroll->object().Rect().rect() : engine::Rect{};
}

engine::RectTransform* PageScroller::Content() {
    auto* scroll = Scroll();
    return scroll ? scroll->content.Get() : nullptr;
}

int PageScroller::GetPageCount() {
    auto* content = Content();
    const float view = Rect().width;
    if (!content || view <= 0) return 0;
    // Pages shown or hidden since the last frame change the content's width.
    engine::ForceRebuildLayout(*content);
    // Content 1500 wide in a view 300 wide gives 5 - 1 = 4, the last index. A single page gives 0,
    // as does a missing or unsized view, and RunScrollToPage then does nothing.
    return static_cast<int>(std::nearbyint(content->rect().width / view)) - 1;
}

float PageScroller::Position() {
    auto* scroll = Scroll();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.f;
}

void PageScroller::ScrollLast() { engine::Log::Info("Scroll Ends"); }

void PageScroller::ScrollToPage(int page, bool fromEnable) { RunScrollToPage(page, fromEnable, false); }

void PageScroller::ScrollToPageButton(int page) { RunScrollToPage(page, false, true); }

void PageScroller::RunScrollToPage(int page, bool fromEnable, bool byPerson) {
    const int last = GetPageCount();
    if (last < 1) return;
    if (page < 0 || page > last) {
        // A page the strip does not have would glide it off its content.
        engine::Log::Error("[PageScroller] page {} is not on the strip (0 to {})", page, last);
        return;
    }
    const float here = Position();
    // With last = 4, page 2 rests at 0.5; starting from 0.25, the speed is 0.25 / 0.3, about 0.83
    // a second. Speed grows with distance, so near and far pages take the same time.
    _targetNormalizedPosition = (1.f / static_cast<float>(last)) * static_cast<float>(page);
    _moveSpeed = fromEnable ? -1.666667f : (_targetNormalizedPosition - here) / _snapDuration;
    _targetPage = page;
    byPerson_ = byPerson;
    // byPerson_ is set only while the listeners run, so changeByPerson() has to be read inside
    // this event. Asking for the current page raises no start event.
    if (page != _currentPage) OnPageChangeStarted.Invoke(_currentPage, page);
    byPerson_ = false;
    _startNormalizedPosition = here;
    if (StringModification) PassLabelToStatus(page);
}

void PageScroller::PassLabelToStatus(int page) {
    auto* slider = myPageSlider.Get();
    const int pages = slider ? slider->pageCount() : 0;
    // Without a slider pages is 0, so every page is refused here.
    if (page < 0 || page >= pages) {
        engine::Log::Error("_targetPage ({0}) is out of range. Valid range is 0 to {1}", page, pages - 1);
        return;
    }
    std::string label = slider->PageLabel(page);
    if (auto* landing = LandingManager::Instance.Get()) landing->RelationShipStatus(label);
    if (auto* settings = SettingsPageManager::Instance.Get()) settings->relationshipStage = label;
}

void PageScroller::Update() {
    auto* scroll = Scroll();
    if (!scroll) return;
    const float here = Position();
    // During a drag the anchor follows the finger in steps of at least 0.13.
    const float d = _startNormalizedPosition - here;
    if (d >= 0.13f || d <= -0.13f) _startNormalizedPosition = here;
    if (_moveSpeed == 0) return;
    const float p = here + _moveSpeed * static_cast<float>(engine::Time::deltaTime);
    // The clamp follows the direction of travel, so a long frame cannot carry the strip past the
    // target.
    float next =
        _moveSpeed > 0 ? std::min(p, _targetNormalizedPosition) : std::max(p, _targetNormalizedPosition);
    // The scroll view ignores moves below a hundredth of a unit: a remainder that small is there.
    auto* content = scroll->content.Get();
    const float hidden = content ? content->rect().width - Rect().width : 0.f;
    if (std::abs(_targetNormalizedPosition - next) * hidden < 0.01f) next = _targetNormalizedPosition;
    scroll->SetHorizontalNormalizedPosition(next);
    // denorm_min is the smallest positive float, so this holds only on exact equality, which the
    // clamp and the snap above bring about.
    if (std::abs(_targetNormalizedPosition - next) < std::numeric_limits<float>::denorm_min()) {
        _moveSpeed = 0;
        if (_currentPage >= 0 && _targetPage >= 0) {
            engine::Log::Info("current page: {}, target page: {}", _currentPage, _targetPage);
            const int from = _currentPage;
            _currentPage = _targetPage;
            OnPageChangeEnded.Invoke(from, _targetPage);
        }
    }
}

void PageScroller::OnBeginDrag(engine::PointerEventData&) {
    _startNormalizedPosition = Position();
    // Catching the strip in mid-glide counts as arriving: the pending change is closed first, so
    // the release is measured from the target page and not from the one left behind.
    if (_currentPage != _targetPage) {
        const int from = _currentPage;
        _currentPage = _targetPage;
        OnPageChangeEnded.Invoke(from, _targetPage);
    }
    _moveSpeed = 0;
}

void PageScroller::OnEndDrag(engine::PointerEventData&) {
    const int last = GetPageCount();
    const float w = last > 0 ? 1.f / static_cast<float>(last) : 0.f;
    const int c = _currentPage;
    const float pos = Position();
    // The distance is a percentage of the whole scroll range, not of one page. With last = 5,
    // dragging from page 1 (0.2) to 0.65 gives 45, which lies in the third band of 20, so pageAdd
    // becomes 3.
    const float dist = std::abs(static_cast<float>(c) * w - pos) * 100;
    if (multipleDrag) {
        for (int steps = 1; steps <= 5; ++steps) {
            if (dist <= 20.f * static_cast<float>(steps)) {
                pageAdd = steps;
                break;
            }
        }
    } else {
        pageAdd = 1;
    }
    const bool forward = pos > _startNormalizedPosition;
    const float rest = static_cast<float>(c) * w;
    const float threshold = forward ? rest + w * _minDeltaDrag : rest - w * _minDeltaDrag;
    int page = c;
    auto* slider = myPageSlider.Get();
    const int lastSliderPage = (slider ? slider->pageCount() : last + 1) - 1;
    if (forward && pos > threshold) {
        page = std::min(c + pageAdd, lastSliderPage);
    } else if (!forward && pos < threshold) {
        page = std::max(c - pageAdd, 0);
    }
    // Also runs when the page is unchanged: that is the snap back, which raises no start event
    // but, after gliding home, an end event with both pages equal.
    RunScrollToPage(page, false, true);
}

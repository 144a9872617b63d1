/*
 * Keeps dots, labels and page views in step with a PageScroller, and builds the strip page by
 * page. Start subscribes to the scroller's two events: the start handler announces the change to
 * both views and may award points, while the end handler settles their active state and moves the
 * active dot. Either handler can still light an emoji for an index that has no page, but then goes
 * no further.
 */
#include "app/home/PageSlider.h"

#include <fmt/format.h>

#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

// Relies on the page's nesting: the holder is the first child of the page's first child. Under it,
// child 0 carries the label and child 1 is the highlight.
engine::SceneObject* Holder(const PageContainer* page) {
    if (!page) return nullptr;
    auto* first = page->object().GetChild(0);
    return first ? first->GetChild(0) : nullptr;
}

}  // namespace

void PageSlider::Awake() {
    if (!_scroller.Get()) _scroller = object().GetComponentInChildren<PageScroller>(true);
}

void PageSlider::Start() {
    auto* scroller = _scroller.Get();
    // listening_ keeps a repeated call from adding the listeners again, which would run both
    // handlers twice for each event.
    if (!scroller || listening_) return;
    listening_ = true;
    // The listeners hold a handle and not a bare pointer to the slider; once it no longer
    // resolves, they do nothing.
    engine::Handle<PageSlider> self(this);
    scroller->OnPageChangeStarted.AddListener([self](int from, int to) {
        if (auto* s = self.Get()) s->PageChangeStarted(from, to);
    });
    scroller->OnPageChangeEnded.AddListener([self](int from, int to) {
        if (auto* s = self.Get()) s->PageChangeEnded(from, to);
    });
    if (stroke.Get()) StyleLabels(scroller->currentPage());
}

PageContainer* PageSlider::Page(int index) const {
    return InPages(index) ? _pages[static_cast<size_t>(index)].Get() : nullptr;
}

PageView* PageSlider::View(int index) const {
    auto* page = Page(index);
    return page ? page->page() : nullptr;
}

engine::Label* PageSlider::Label(int index) const {
    auto* holder = Holder(Page(index));
    auto* text = holder ? holder->GetChild(0) : nullptr;
    return text ? text->GetComponent<engine::Label>() : nullptr;
}

std::string PageSlider::PageLabel(int index) const {
    auto* label = Label(index);
    return label ? label->text() : std::string();
}

void PageSlider::LightEmoji(int dot) {
    auto* dots = _dotsIndicator.Get();
    if (!dots) return;
    for (auto& d : dots->_dots) {
        if (auto* p = d.Get()) p->DisableEmoji();
    }
    if (auto* p = dots->Dot(dot)) p->EnableEmoji();
}

void PageSlider::PageChangeStarted(int from, int to) {
    engine::Log::Info("[PageScroller] disable/enable emojis");
    // A target beyond the dots lights the last one: with 3 dots, page 5 lights dot 2.
    if (auto* dots = _dotsIndicator.Get()) LightEmoji(to < dots->dotCount() ? to : dots->dotCount() - 1);
    if (!InPages(from) || !InPages(to)) return;
    engine::Log::Info("[PageScroller] toIndex : {} and from Index {} is good to go.", to, from);
    if (auto* v = View(from)) v->OnChangingToInactiveState.Invoke();
    if (auto* v = View(to)) v->OnChangingToActiveState.Invoke();
    engine::Log::Info("[PageScroller] Stroke the emoji");
    if (stroke.Get()) StyleLabels(to);
    // Only a person choosing a relationship stage fills in the step and earns the points; the
    // settings page and the check-in scroll by code and grant nothing.
    auto* scroller = _scroller.Get();
    auto* landing = LandingManager::Instance.Get();
    if (!scroller || !scroller->StringModification || !scroller->changeByPerson() || !landing) return;
    landing->userSetInformation = true;
    // While statsChanged stays set, further picks add no points, though each still sets
    // userSetInformation.
    if (!landing->statsChanged) {
        engine::Log::Info("[PageScroller] Updating xp start");
        landing->statsChanged = true;
        landing->xPoints += 5;
        landing->UpdateXPointsUI(0);
        engine::Log::Info("[PageScroller] Updating xp finish");
    }
}

void PageSlider::PageChangeEnded(int from, int to) {
    if (auto* dots = _dotsIndicator.Get(); dots && to >= 0 && to < dots->dotCount()) LightEmoji(to);
    if (!InPages(from) || !InPages(to)) return;
    // False goes first: after a snap back, from and to are the same page, and the reverse order
    // would leave it inactive.
    if (auto* v = View(from)) v->OnActiveStateChanged.Invoke(false);
    if (auto* v = View(to)) v->OnActiveStateChanged.Invoke(true);
    if (auto* dots = _dotsIndicator.Get()) dots->ChangeActiveDot(from, to);
    OnPageChanged.Invoke(Page(to));
    if (stroke.Get()) StyleLabels(to);
}

// stroke is used below without a test, so callers must check it first. Every page is restyled on
// each call, so the earlier selection need not be known.
void PageSlider::StyleLabels(int selected) {
    for (int i = 0; i < pageCount(); ++i) {
        auto* holder = Holder(Page(i));
        if (!holder) continue;
        const bool on = i == selected;
        if (auto* highlight = holder->GetChild(1)) highlight->SetActive(on);
        if (auto* label = Label(i)) {
            label->font = on ? neue : roboto;
            label->fontSize = label->maxFontSize = on ? kSelectedLabelSize : kLabelSize;
        }
        if (on) {
            if (auto* image = holder->GetComponent<engine::Image>()) stroke->color = image->color;
        }
    }
}

void PageSlider::AddPage(engine::RectTransform& content) {
    if (!_scroller.Get()) _scroller = object().GetComponentInChildren<PageScroller>(true);
    auto* scroller = _scroller.Get();
    auto* strip = scroller ? scroller->Content() : nullptr;
    if (!strip) {
        engine::Log::Error("[PageScroller] a page was added to a slider without a scroll view");
        return;
    }
    const int index = pageCount();
    const engine::Rect view = scroller->Rect();
    auto& page = engine::SceneObject::Create(fmt::format("Page_{0}", index), &strip->object());
    auto& r = page.Rect();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0.5f};
    r.sizeDelta = {view.width, view.height};
    // Pages sit side by side from the left edge: in a view 300 wide, the third page (index 2)
    // starts at 600 and the strip grows to 900, from which GetPageCount works out 2.
    r.anchoredPosition = {view.width * static_cast<float>(index), 0};
    r.localScale = {1, 1, 1};
    strip->sizeDelta.x = view.width * static_cast<float>(index + 1);
    auto& container = page.AddComponent<PageContainer>();
    content.object().SetParent(&page);
    // Anchors at opposite corners with zero size and offset make the content fill its new parent,
    // whatever size it had before.
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 1};
    content.sizeDelta = content.anchoredPosition = {0, 0};
    auto* view_ = content.object().GetComponent<PageView>();
    container._page = view_ ? view_ : &content.object().AddComponent<PageView>();
    // The scroller starts on page 0 and announces only changes, so the first page has to be told
    // here that it is active.
    if (index == 0) {
        container._page->OnChangingToActiveState.Invoke();
        container._page->OnActiveStateChanged.Invoke(true);
    }
    _pages.emplace_back(&container);
    if (auto* dots = _dotsIndicator.Get()) {
        dots->AddDot();
        // The dots stay hidden until there is a second page to move to.
        dots->object().SetActive(pageCount() > 1);
    }
}

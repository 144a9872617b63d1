/*
 * Collects dots in page order, passes their presses on as one event and moves the active state
 * between them.
 */
#include "app/kit/PageDotsIndicator.h"

#include "engine/core/SceneObject.h"

PageDot* PageDotsIndicator::AddDot() {
    if (!dotTemplate) return nullptr;
    const int index = dotCount();
    PageDot& dot = dotTemplate(object(), index);
    dot.Index = index;
    // The handle is checked before the row is used, so a press that arrives after the row is gone
    // is dropped.
    dot.OnPressed.AddListener([this, h = engine::Handle<PageDotsIndicator>(this)](int i) {
        if (h.Get()) OnDotPressed.Invoke(i);
    });
    _dots.emplace_back(&dot);
    return &dot;
}

PageDot* PageDotsIndicator::Dot(int index) const {
    if (index < 0 || index >= dotCount()) return nullptr;
    return _dots[static_cast<size_t>(index)].Get();
}

// With four dots, going from 2 to 3 sends dot 2 through ChangeActiveState(false) but only
// recolours dot 3, whose IsActive stays as it was. Indexes outside the row are skipped.
void PageDotsIndicator::ChangeActiveDot(int from, int to) {
    const int last = dotCount() - 1;
    auto set = [&](int index, bool active) {
        auto* dot = Dot(index);
        if (!dot) return;
        if (index == last) {
            active ? dot->ChangeDotToActiveColor() : dot->ChangeDotToDiActiveColor();
        } else {
            dot->ChangeActiveState(active);
        }
    };
    set(from, false);
    set(to, true);
}

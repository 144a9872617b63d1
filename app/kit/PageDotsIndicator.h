#pragma once
// The row of dots under a page strip, one per page; the dot of the page on screen is active.
#include <functional>
#include <vector>

#include "app/kit/PageDot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Event.h"

class PageDotsIndicator : public engine::Behaviour {
  public:
    // Builds one dot under the row (the row's template; the engine has no cloning).
    std::function<PageDot&(engine::SceneObject& row, int index)> dotTemplate;
    std::vector<engine::Handle<PageDot>> _dots;
    engine::Event<int> OnDotPressed;

    // Makes a dot from the template for the next page and appends it.
    PageDot* AddDot();
    // The dot at `from` becomes inactive and the dot at `to` active. The last dot of the row only
    // changes its colour; the others change through ChangeActiveState.
    void ChangeActiveDot(int from, int to);
    PageDot* Dot(int index) const;
    int dotCount() const { return static_cast<int>(_dots.size()); }
};

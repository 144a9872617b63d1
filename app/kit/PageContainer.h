#pragma once
// One page of a page strip: the object the strip moves, holding the page's content.
#include "app/kit/PageView.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class PageContainer : public engine::Behaviour {
  public:
    engine::Handle<PageView> _page;

    PageView* page() const { return _page.Get(); }
};

#pragma once
// A component's layout facets (Component::LayoutFacets), looked up on first use: layout walks
// every component of every laid-out object several times a pass, and a cast per visit would
// cost more than the layout itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"

namespace engine::layout {

// Only for a component that is fully made and not yet released (its type is then its own).
inline const Component::LayoutFacets& Facets(const Component& c) {
    auto& f = c.layoutFacets;
    if (!f.known) {
        auto* m = const_cast<Component*>(&c);
        f.element = dynamic_cast<ILayoutElement*>(m);
        f.controller = dynamic_cast<LayoutController*>(m);
        f.overrides = dynamic_cast<LayoutElement*>(m);
        f.behaviour = dynamic_cast<Behaviour*>(m);
        f.known = true;
    }
    return f;
}

}  // namespace engine::layout

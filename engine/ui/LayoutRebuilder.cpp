#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"

namespace engine {
namespace {

bool HasController(const SceneObject& o) {
    for (auto& c : o.components()) {
        auto* lc = dynamic_cast<LayoutController*>(c.get());
        if (lc && lc->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class F>
void ForControllers(SceneObject& o, bool groups, F&& f) {
    auto comps = o.components();
    for (auto& c : comps) {
        auto* lc = dynamic_cast<LayoutController*>(c.get());
        if (lc && lc->isActiveAndEnabled() && lc->isGroup() == groups) f(*lc);
    }
}

void Calculate(SceneObject& o, int axis) {
    if (!o.activeInHierarchy()) return;
    for (auto& ch : o.children()) Calculate(*ch, axis);
    ForControllers(o, true, [axis](LayoutController& c) { c.CalculateLayoutInput(axis); });
}

void Set(SceneObject& o, int axis) {
    if (!o.activeInHierarchy()) return;
    // An object sizes itself before it places its children.
    ForControllers(o, false, [axis](LayoutController& c) { c.SetLayout(axis); });
    ForControllers(o, true, [axis](LayoutController& c) { c.SetLayout(axis); });
    auto kids = o.children();
    for (auto& ch : kids) Set(*ch, axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(SceneObject& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Set(root, axis);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) { Rebuild(rt.object()); }

void LayoutRebuilder::RebuildAll() {
    std::erase_if(controllers_, [](const Handle<LayoutController>& h) { return !h.Get(); });
    if (controllers_.empty()) return;
    std::unordered_set<SceneObject*> roots;
    for (auto& h : controllers_) {
        auto* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        SceneObject* o = &c->object();
        while (o->parent() && HasController(*o->parent())) o = o->parent();
        roots.insert(o);
    }
    std::vector<SceneObject*> ordered;
    for (auto* r : roots) {
        bool nested = false;
        for (auto* p = r->parent(); p && !nested; p = p->parent()) nested = roots.count(p) > 0;
        if (!nested) ordered.push_back(r);
    }
    for (auto* r : ordered) Rebuild(*r);
}

void LayoutRebuilder::Register(LayoutController* c) {
    for (auto& h : controllers_) {
        if (h.Get() == c) return;
    }
    controllers_.emplace_back(c);
}

void LayoutRebuilder::Unregister(LayoutController* c) {
    std::erase_if(controllers_, [c](const Handle<LayoutController>& h) { return !h.Get() || h.Get() == c; });
}

void LayoutRebuilder::Reset() { controllers_.clear(); }

}  // namespace engine

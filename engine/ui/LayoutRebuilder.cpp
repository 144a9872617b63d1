#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"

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

void Hash(SceneObject& o, LayoutHash& h) {
    if (!o.activeInHierarchy()) return;
    h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&o)));
    const auto& r = o.Rect();
    h.Add(r.sizeDelta), h.Add(r.anchorMin), h.Add(r.anchorMax), h.Add(r.pivot);
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
            e->HashLayoutInputs(h);
        } else if (auto* lc = dynamic_cast<LayoutController*>(c.get())) {
            lc->HashLayoutInputs(h);
        }
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) h.Add(b->enabled());
    }
    for (auto& ch : o.children()) Hash(*ch, h);
}

}  // namespace

uint64_t LayoutRebuilder::Signature(SceneObject& root) {
    LayoutHash h;
    h.Add(root.Rect().rect().size());
    Hash(root, h);
    return h.value;
}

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
    std::unordered_map<const SceneObject*, uint64_t> next;
    for (auto* r : ordered) {
        auto it = signatures_.find(r);
        uint64_t now = Signature(*r);
        if (forced_ || it == signatures_.end() || it->second != now) {
            Rebuild(*r);
            now = Signature(*r);
        }
        next[r] = now;
    }
    signatures_ = std::move(next);
    forced_ = false;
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

void LayoutRebuilder::Reset() {
    controllers_.clear();
    signatures_.clear();
    forced_ = false;
}

}  // namespace engine

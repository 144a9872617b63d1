#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutFacets.h"

namespace engine {
namespace {

bool HasController(const SceneObject& o) {
    for (auto& c : o.components()) {
        auto* lc = layout::Facets(*c).controller;
        if (lc && lc->isActiveAndEnabled()) return true;
    }
    return false;
}

// Calls `f` on the object's enabled controllers of one kind. They are gathered first: a
// controller may add a component while it runs. Nothing is released before the frame's end, so
// the pointers stay good.
template <class F>
void ForControllers(SceneObject& o, bool groups, F&& f) {
    LayoutController* found[4];
    size_t n = 0;
    std::vector<LayoutController*> more;
    for (auto& c : o.components()) {
        auto* lc = layout::Facets(*c).controller;
        if (!lc || !lc->isActiveAndEnabled() || lc->isGroup() != groups) continue;
        if (n < std::size(found)) {
            found[n++] = lc;
        } else {
            more.push_back(lc);
        }
    }
    for (size_t i = 0; i < n; ++i) f(*found[i]);
    for (auto* lc : more) f(*lc);
}

void Calculate(SceneObject& o, int axis) {
    if (!o.activeInHierarchy()) return;
    for (auto& ch : o.children()) Calculate(*ch, axis);
    ForControllers(o, true, [axis](LayoutController& c) { c.CalculateLayoutInput(axis); });
}

void Set(SceneObject& o, int axis, std::vector<SceneObject*>& scratch) {
    if (!o.activeInHierarchy()) return;
    // An object sizes itself before it places its children.
    ForControllers(o, false, [axis](LayoutController& c) { c.SetLayout(axis); });
    ForControllers(o, true, [axis](LayoutController& c) { c.SetLayout(axis); });
    // The children as they were before any of them is laid out (a controller may reorder them);
    // each level's part of `scratch` stays put while the levels below use what follows it.
    const size_t from = scratch.size();
    for (auto& ch : o.children()) scratch.push_back(ch.get());
    const size_t to = scratch.size();
    for (size_t i = from; i < to; ++i) Set(*scratch[i], axis, scratch);
    scratch.resize(from);
}

void Hash(SceneObject& o, LayoutHash& h) {
    if (!o.activeInHierarchy()) return;
    h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&o)));
    const auto& r = o.Rect();
    h.Add(r.sizeDelta), h.Add(r.anchorMin), h.Add(r.anchorMax), h.Add(r.pivot);
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        const auto& facets = layout::Facets(*c);
        if (auto* e = facets.element) {
            e->HashLayoutInputs(h);
        } else if (auto* lc = facets.controller) {
            lc->HashLayoutInputs(h);
        }
        if (auto* b = facets.behaviour) h.Add(b->enabled());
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
    std::vector<SceneObject*> scratch;
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Set(root, axis, scratch);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) {
    SceneObject& o = rt.object();
    Rebuild(o);
    // A root laid out now is up to date for the frame's pass too, unless it changes again.
    if (auto it = signatures_.find(&o); it != signatures_.end()) it->second = Signature(o);
}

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

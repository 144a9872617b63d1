/*
 * Finds the layout roots among the registered controllers and lays out the ones whose signature
 * changed. From each active controller it climbs while the parent also has one; the topmost object
 * reached is a root. Each root is walked for its signature, run if that differs from the stored
 * one or a rebuild was forced, and its new signature kept for the next pass.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutFacets.h"
#include "engine/ui/LayoutPlan.h"

namespace engine {
namespace {

bool HasController(const SceneObject& o) {
    for (auto& c : o.components()) {
        auto* lc = layout::Facets(*c).controller;
        if (lc && lc->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) {
    SceneObject& o = rt.object();
    // Its own plan: the frame's pass keeps its plan's storage between frames.
    static LayoutPlan plan;
    plan.Walk(o);
    plan.Run();
    // A root laid out now is up to date for the frame's pass too, unless it changes again.
    if (auto it = signatures_.find(&o); it != signatures_.end()) it->second = plan.Refresh();
}

void LayoutRebuilder::RebuildAll() {
    std::erase_if(controllers_, [](const Handle<LayoutController>& h) { return !h.Get(); });
    // Returning here leaves forced_ set, so a requested rebuild waits for a pass that has
    // controllers.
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
        // A plain object between two groups ends the climb, so a root can lie below another. The
        // outer root's walk already covers it, so it is dropped here.
        for (auto* p = r->parent(); p && !nested; p = p->parent()) nested = roots.count(p) > 0;
        if (!nested) ordered.push_back(r);
    }
    std::unordered_map<const SceneObject*, uint64_t> next;
    for (auto* r : ordered) {
        auto it = signatures_.find(r);
        plan_.Walk(*r);
        uint64_t now = plan_.signature();
        if (forced_ || it == signatures_.end() || it->second != now) {
            plan_.Run();
            // Run changes sizes that are part of the signature. Keeping the one from before it
            // would make the next pass see a change.
            now = plan_.Refresh();
        }
        next[r] = now;
    }
    // Only roots seen in this pass are carried over, so entries for vanished ones go.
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

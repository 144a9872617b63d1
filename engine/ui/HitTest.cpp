/*
 * Finds the objects under a point, topmost first. Collect walks each root depth first and numbers
 * the hits as it meets them. All then sorts by canvas order and, within one order, latest first,
 * so children come before their parents and later siblings before earlier ones. Top takes the
 * front of that list.
 */
#include "engine/ui/HitTest.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

struct Hit {
    SceneObject* obj = nullptr;
    int sort = 0;
    int64_t order = 0;
};

bool IsTarget(const SceneObject& o) {
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && !g->IsDestroyed() && g->enabled && g->raycastTarget) return true;
    }
    return false;
}

// sort is a copy, so a canvas changes it for its own subtree only, while order is shared by the
// whole walk.
void Collect(SceneObject& o, Vec2 p, int sort, int64_t& order, std::vector<Hit>& out) {
    if (!o.activeInHierarchy()) return;
    bool masked = false;
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) {
            if (!cv->enabled) return;
            if (cv->overrideSorting || !o.parent()) sort = cv->sortOrder;
        } else if (auto* m = dynamic_cast<Mask*>(c.get())) {
            masked = masked || m->enabled;
        }
    }
    Rect wr = o.Rect().WorldRect();
    bool inside = wr.width > 0 && wr.height > 0 && wr.Contains(p);
    // Only a mask cuts off the subtree; without one, children reaching outside their parent's
    // rectangle can still be hit.
    if (masked && !wr.Contains(p)) return;
    // An object that fails this test is skipped alone, and its children are still visited.
    if (inside && IsTarget(o) && AlphaGroup::EffectOn(o).blocksRaycasts) out.push_back({&o, sort, order++});
    for (auto& ch : o.children()) Collect(*ch, p, sort, order, out);
}

}  // namespace

std::vector<SceneObject*> HitTest::All(Vec2 p) {
    std::vector<SceneObject*> out;
    Runtime* rt = Runtime::TryCurrent();
    // Nobody can touch what is off the screen (a sheet parked below it).
    const Rect screen{-Screen::width / 2, -Screen::height / 2, Screen::width, Screen::height};
    if (!rt || !screen.Contains(p)) return out;
    std::vector<Hit> hits;
    int64_t order = 0;
    auto roots = rt->scene().roots();
    for (auto& r : roots) Collect(*r, p, 0, order, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.sort != b.sort ? a.sort > b.sort : a.order > b.order;
    });
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.obj);
    return out;
}

SceneObject* HitTest::Top(Vec2 p) {
    auto all = All(p);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine

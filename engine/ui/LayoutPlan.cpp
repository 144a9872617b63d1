#include "engine/ui/LayoutPlan.h"

#include <iterator>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutFacets.h"
#include "engine/ui/LayoutHash.h"

namespace engine {
namespace {

uint64_t Mix(uint64_t z) {
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ull;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// One object's part of the signature.
uint64_t Term(uint64_t fixed, uint64_t shape) { return Mix(fixed + Mix(shape ^ 0x2545f4914f6cdd1dull)); }

uint64_t Shape(const RectTransform& r) {
    LayoutHash h;
    h.Add(Vec2(r.sizeDelta)), h.Add(Vec2(r.anchorMin)), h.Add(Vec2(r.anchorMax)), h.Add(Vec2(r.pivot));
    return h.value;
}

// Asks for the first `lines` cache lines at `p`.
void Prefetch(const void* p, int lines) {
    for (int i = 0; i < lines; ++i) __builtin_prefetch(static_cast<const char*>(p) + 64 * i);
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

}  // namespace

uint64_t LayoutPlan::RootTerm() const {
    LayoutHash h;
    h.Add(root_->Rect().rect().size());
    return Mix(h.value ^ 0x9e3779b97f4a7c15ull);
}

void LayoutPlan::Walk(SceneObject& root) {
    root_ = &root;
    index_ = 0;
    nodes_.clear();
    placed_.clear();
    rootTerm_ = RootTerm();
    signature_ = rootTerm_;
    if (root.activeInHierarchy()) Visit(root, 0, false);
}

bool LayoutPlan::Visit(SceneObject& o, uint32_t depth, bool placed) {
    // The walk waits on memory far more than it computes: every object and component is an
    // allocation of its own. It asks for what it reads a step ahead, so the loads overlap: this
    // object's components and children now, the children's own lists before it enters them.
    for (auto& c : o.components()) Prefetch(c.get(), 2);
    for (auto& ch : o.children()) Prefetch(ch.get(), 3);
    LayoutHash h;
    h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&o)));
    h.Add(static_cast<uint64_t>(depth) << 32 | index_++);
    bool controller = false, group = false, sizesItself = false;
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        const auto& facets = layout::Facets(*c);
        auto* lc = facets.controller;
        if (auto* e = facets.element) {
            e->HashLayoutInputs(h);
        } else if (lc) {
            lc->HashLayoutInputs(h);
        }
        if (auto* b = facets.behaviour) h.Add(b->enabled());
        if (lc) {
            controller = true;
            (lc->isGroup() ? group : sizesItself) = true;
        }
    }
    const auto& rect = o.Rect();
    const uint64_t shape = Shape(rect);
    signature_ += Term(h.value, shape);
    if (placed || sizesItself) placed_.push_back({&rect, h.value, shape});

    const auto me = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({&o, 0});
    bool below = false;
    for (auto& ch : o.children()) {
        Prefetch(ch->components().data(), 1);
        Prefetch(ch->children().data(), 1);
    }
    for (auto& ch : o.children()) {
        if (ch->activeInHierarchy()) below |= Visit(*ch, depth + 1, group);
    }
    if (!controller && !below) {
        nodes_.resize(me);
        return false;
    }
    nodes_[me].end = static_cast<uint32_t>(nodes_.size());
    return true;
}

void LayoutPlan::Calculate(uint32_t node, int axis) {
    const Node n = nodes_[node];
    if (!n.object->activeInHierarchy()) return;
    for (uint32_t c = node + 1; c < n.end; c = nodes_[c].end) Calculate(c, axis);
    ForControllers(*n.object, true, [axis](LayoutController& c) { c.CalculateLayoutInput(axis); });
}

void LayoutPlan::Set(uint32_t node, int axis) {
    const Node n = nodes_[node];
    if (!n.object->activeInHierarchy()) return;
    // An object sizes itself before it places its children.
    ForControllers(*n.object, false, [axis](LayoutController& c) { c.SetLayout(axis); });
    ForControllers(*n.object, true, [axis](LayoutController& c) { c.SetLayout(axis); });
    for (uint32_t c = node + 1; c < n.end; c = nodes_[c].end) Set(c, axis);
}

void LayoutPlan::Run() {
    if (nodes_.empty()) return;
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(0, axis);
        Set(0, axis);
    }
}

uint64_t LayoutPlan::Refresh() {
    // A size fitter on the root changes the root's size too.
    uint64_t s = signature_ - rootTerm_ + RootTerm();
    for (const auto& p : placed_) s += Term(p.fixed, Shape(*p.rect)) - Term(p.fixed, p.shape);
    return s;
}

}  // namespace engine

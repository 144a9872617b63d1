/*
 * Derives a transform's local and world rectangles from its anchors, pivot, size, position and
 * scale, and keeps them until something changes. MarkDirty spreads down the tree when a field is
 * written; Recompute runs on the next read and pulls fresh geometry from the parent first. The
 * setters only write fields, so they go through the same marking.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
constexpr Rect kScreenRect{-Screen::width / 2, -Screen::height / 2, Screen::width, Screen::height};
}

void RectTransform::MarkDirty() {
    // Counted before the early return, so writes to an already dirty transform show too.
    ++geometryVersion;
    if (dirty_) return;  // everything below is dirty already
    dirty_ = true;
    if (!owner_) return;
    for (auto& c : owner_->children()) c->Rect().MarkDirty();
}

void RectTransform::Recompute() const {
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    // Brings the ancestors up to date before this transform turns clean; the early return in
    // MarkDirty relies on that order.
    const RectTransform* pt = p ? &p->Rect().Fresh() : nullptr;
    const Rect pr = pt ? pt->rect_ : kScreenRect;
    const Vec2 amin = anchorMin, amax = anchorMax, piv = pivot, size = sizeDelta, at = anchoredPosition;

    // Anchors 0 and 1 in a parent 1080 wide with sizeDelta.x -40 give 1080 - 40 = 1040; equal
    // anchors leave just sizeDelta.
    float w = pr.width * (amax.x - amin.x) + size.x;
    float h = pr.height * (amax.y - amin.y) + size.y;
    rect_ = {-piv.x * w, -piv.y * h, w, h};

    // The pivot in the parent's space (relative to the parent's pivot).
    float x0 = pr.x + pr.width * amin.x, x1 = pr.x + pr.width * amax.x;
    float y0 = pr.y + pr.height * amin.y, y1 = pr.y + pr.height * amax.y;
    Vec2 local{x0 + (x1 - x0) * piv.x + at.x, y0 + (y1 - y0) * piv.y + at.y};

    Vec2 own{localScale.x, localScale.y};
    if (pt) {
        worldScale_ = Vec2::Scale(own, pt->worldScale_);
        // Only the parent's scale moves the pivot; the object's own scale spreads its rectangle
        // around it.
        worldPosition_ = pt->worldPosition_ + Vec2::Scale(local, pt->worldScale_);
    } else {
        worldScale_ = own;
        worldPosition_ = local;
    }

    const Vec2 o = worldPosition_, s = worldScale_;
    float wx0 = o.x + rect_.x * s.x, wx1 = o.x + rect_.xMax() * s.x;
    float wy0 = o.y + rect_.y * s.y, wy1 = o.y + rect_.yMax() * s.y;
    // A negative scale or size reverses the edges; swapping them keeps the world width and height
    // from being negative.
    if (wx0 > wx1) std::swap(wx0, wx1);
    if (wy0 > wy1) std::swap(wy0, wy1);
    worldRect_ = {wx0, wy0, wx1 - wx0, wy1 - wy0};
    dirty_ = false;
}

Rect RectTransform::ParentRect() const {
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? p->Rect().rect() : kScreenRect;
}

void RectTransform::SetWorldPosition(Vec2 target) {
    Vec2 now = WorldPosition();
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    Vec2 ps = p ? p->Rect().WorldScale() : Vec2{1, 1};
    Vec2 d = target - now;
    // anchoredPosition is in the parent's units: under a parent scaled by 2, moving 10 in the
    // world adds 5. An axis the parent scales to zero is left alone.
    if (ps.x != 0) anchoredPosition.x += d.x / ps.x;
    if (ps.y != 0) anchoredPosition.y += d.y / ps.y;
}

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5 and d.x = 10, the
// width drops by 10 and the position rises by 5, so the right edge changes by 5 - 5 = 0.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    Vec2 p = pivot;
    sizeDelta -= d;
    anchoredPosition += Vec2::Scale(d, Vec2{1 - p.x, 1 - p.y});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vec2::Scale(d, pivot);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    if (axis == 0) {
        // Solves the width formula of Recompute for sizeDelta: 500 wide with anchors 0 and 1 in a
        // 1080 parent stores -580. The result holds for the parent's present size.
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
    }
}

// The hierarchy belongs to the scene object, so these calls need a transform that is already
// attached.
void RectTransform::SetParent(SceneObject* parent) { owner_->SetParent(parent); }
void RectTransform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
void RectTransform::SetAsLastSibling() { owner_->SetAsLastSibling(); }
int RectTransform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
size_t RectTransform::childCount() const { return owner_->childCount(); }
RectTransform* RectTransform::GetChild(size_t index) const {
    auto* c = owner_->GetChild(index);
    return c ? &c->Rect() : nullptr;
}

}  // namespace engine

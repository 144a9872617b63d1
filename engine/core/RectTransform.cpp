#include "engine/core/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    if (p) return p->Rect().rect();
    return {-Screen::width / 2, -Screen::height / 2, Screen::width, Screen::height};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Vec2 RectTransform::LocalPivotPosition() const {
    Rect pr = ParentRect();
    float x0 = pr.x + pr.width * anchorMin.x, x1 = pr.x + pr.width * anchorMax.x;
    float y0 = pr.y + pr.height * anchorMin.y, y1 = pr.y + pr.height * anchorMax.y;
    return {x0 + (x1 - x0) * pivot.x + anchoredPosition.x, y0 + (y1 - y0) * pivot.y + anchoredPosition.y};
}

Vec2 RectTransform::WorldScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (SceneObject* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent()) {
        s = Vec2::Scale(s, {p->Rect().localScale.x, p->Rect().localScale.y});
    }
    return s;
}

Vec2 RectTransform::WorldPosition() const {
    Vec2 pos = LocalPivotPosition();
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    if (!p) return pos;
    auto& pt = p->Rect();
    Vec2 ps = pt.WorldScale();
    return pt.WorldPosition() + Vec2::Scale(pos, ps);
}

void RectTransform::SetWorldPosition(Vec2 target) {
    Vec2 now = WorldPosition();
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    Vec2 ps = p ? p->Rect().WorldScale() : Vec2{1, 1};
    Vec2 d = target - now;
    if (ps.x != 0) anchoredPosition.x += d.x / ps.x;
    if (ps.y != 0) anchoredPosition.y += d.y / ps.y;
}

Rect RectTransform::WorldRect() const {
    Rect r = rect();
    Vec2 o = WorldPosition();
    Vec2 s = WorldScale();
    float x0 = o.x + r.x * s.x, x1 = o.x + r.xMax() * s.x;
    float y0 = o.y + r.y * s.y, y1 = o.y + r.yMax() * s.y;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vec2::Scale(d, Vec2{1 - pivot.x, 1 - pivot.y});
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
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
    }
}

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

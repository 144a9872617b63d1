/*
 * Scrolls a content transform behind a view, by drag, by glide and by normalized position. Each
 * path first refreshes the world-space bounds of view and content, from which CalculateOffset
 * tells how far the content has left an edge of the view uncovered. A drag places the content from
 * where it stood when the drag began; LateUpdate measures the velocity meanwhile, and after
 * release uses it to glide or spring back. LateUpdate also compares bounds and position with the
 * last ones recorded and raises onValueChanged when they differ.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

float Get(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float Min(const Rect& r, int a) { return a == 0 ? r.x : r.y; }
float Size(const Rect& r, int a) { return a == 0 ? r.width : r.height; }

// Damps a pull past the edge: the further the pull, the less it adds, and the result stays within
// viewSize. A pull of 100 on a view of 500 gives (1 - 1 / 1.11) * 500, about 49.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.f : 1.f;
    return (1 - 1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * s;
}

// A critically damped spring step towards target. The caller keeps velocity between frames, as
// each step starts from the last one's; e approximates exp(-x).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target: it then lands exactly there with no
    // velocity, so the content does not swing about the edge.
    if ((originalTo - current > 0) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollView::View() {
    if (auto* v = viewport.Get()) return v;
    return &object().Rect();
}

void ScrollView::OnEnable() {
    UiSystem::Ensure();
    // The first LateUpdate after enabling then only records the state, without raising
    // onValueChanged.
    hasPrev_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
}

void ScrollView::UpdateBounds() {
    viewBounds_ = View()->WorldRect();
    auto* c = content.Get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    Rect cb = c->WorldRect();
    // Content smaller than the view stays where its pivot puts it.
    for (int a = 0; a < 2; ++a) {
        // The bounds of small content are widened to the view's size, split by the pivot. With a
        // view 300 high, content 100 high and pivot 1, the excess is 200: y drops by 200 and the
        // upper end stays put. Later code can thus count on content at least as large as the view.
        float excess = Size(viewBounds_, a) - Size(cb, a);
        if (excess > 0) {
            float pivot = Get(c->pivot, a);
            if (a == 0) {
                cb.x -= excess * pivot;
                cb.width = viewBounds_.width;
            } else {
                cb.y -= excess * pivot;
                cb.height = viewBounds_.height;
            }
        }
    }
    contentBounds_ = cb;
}

// The world-space correction that would bring the content back to the edge once moved by delta;
// zero while it covers the view. With a view from 0 to 300 and content from 20 to 620, minOffset
// is -20, and so is offset.x.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    if (horizontal) {
        float mn = contentBounds_.x + delta.x, mx = contentBounds_.xMax() + delta.x;
        float minOffset = viewBounds_.x - mn, maxOffset = viewBounds_.xMax() - mx;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float mn = contentBounds_.y + delta.y, mx = contentBounds_.yMax() + delta.y;
        float minOffset = viewBounds_.y - mn, maxOffset = viewBounds_.yMax() - mx;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollView::SetContentAnchoredPosition(Vec2 p) {
    auto* c = content.Get();
    if (!c) return;
    // An axis that does not scroll keeps its present position, whatever the caller worked out for
    // it.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (!(p == c->anchoredPosition)) {
        c->anchoredPosition = p;
        UpdateBounds();
    }
}

// A press stops a glide even if no drag follows.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    auto* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // The content follows the finger from where it went down, so it does not lag by the threshold.
    pointerStart_ = e.pressPosition;
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    auto* c = content.Get();
    if (!dragging_ || !c) return;
    UpdateBounds();
    // Pointer and bounds are in world units but anchoredPosition is in the parent's, hence the
    // divisions: at scale 2, a finger move of 50 shifts the content by 25. A zero scale gives no
    // movement.
    Vec2 scale = c->object().parent() ? c->object().parent()->Rect().WorldScale() : Vec2{1, 1};
    Vec2 d = e.position - pointerStart_;
    if (e.dragAxis == 0) d.y = 0;
    if (e.dragAxis == 1) d.x = 0;
    Vec2 pos{contentStart_.x + (scale.x != 0 ? d.x / scale.x : 0),
             contentStart_.y + (scale.y != 0 ? d.y / scale.y : 0)};
    Vec2 move = pos - c->anchoredPosition;
    // The bounds still match the present position, so the offset is asked for the move about to be
    // made.
    Vec2 offset = CalculateOffset(Vec2::Scale(move, scale));
    pos += Vec2{scale.x != 0 ? offset.x / scale.x : 0, scale.y != 0 ? offset.y / scale.y : 0};
    // The offset has just put the content back at the edge; taking off the damped pull lets it go
    // past by that much. An offset of -100 in a view 500 wide leaves it about 49.5 beyond.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::LateUpdate() {
    auto* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = static_cast<float>(Time::unscaledDeltaTime);
    Vec2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !dragging_ && (!(offset == Vec2{0, 0}) || !(velocity == Vec2{0, 0}))) {
        Vec2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
                float speed = Get(velocity, a);
                float p = Get(c->anchoredPosition, a);
                Axis(pos, a) = SmoothDamp(p, p + Get(offset, a), speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                Axis(velocity, a) = speed;
            } else if (inertia) {
                // decelerationRate is the share of velocity left after one second, whatever the
                // frame rate: at 0.1, a speed of 1000 falls to 100 in a second. Below 1 it is cut
                // to zero, or the glide would tail off endlessly.
                float v = Get(velocity, a) * std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                Axis(velocity, a) = v;
                Axis(pos, a) += v * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 off = CalculateOffset(pos - c->anchoredPosition);
            pos += off;
        }
        SetContentAnchoredPosition(pos);
    }
    // Blends the drag's speed into velocity for the glide after release: a frame of 0.02 s moves
    // it a fifth of the way to the newest reading. This must come before prevPosition_ is updated
    // below, or the difference would be zero.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vec2 nv = (c->anchoredPosition - prevPosition_) / dt;
        float k = std::min(1.f, dt * 10);
        velocity = velocity + (nv - velocity) * k;
    }
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->anchoredPosition == prevPosition_)) {
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition;
        hasPrev_ = true;
    }
}

float ScrollView::NormalizedOnAxis(int a) {
    UpdateBounds();
    float cs = Size(contentBounds_, a), vs = Size(viewBounds_, a);
    // Here the sizes are equal after widening, and the division below would be by zero; the answer
    // is just one end or the other.
    if (cs <= vs) return Min(viewBounds_, a) > Min(contentBounds_, a) ? 1.f : 0.f;
    // With a view from 0 to 300 and content from -150 to 450, this is 150 / 300 = 0.5.
    return (Min(viewBounds_, a) - Min(contentBounds_, a)) / (cs - vs);
}

float ScrollView::horizontalNormalizedPosition() { return NormalizedOnAxis(0); }
float ScrollView::verticalNormalizedPosition() { return NormalizedOnAxis(1); }
Vec2 ScrollView::normalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollView::SetNormalizedPosition(Vec2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

void ScrollView::SetNormalized(float v, int a) {
    auto* c = content.Get();
    if (!c) return;
    if (movementType == MovementType::Clamped) v = std::clamp(v, 0.f, 1.f);
    UpdateBounds();
    float hidden = Size(contentBounds_, a) - Size(viewBounds_, a);
    // The reverse of NormalizedOnAxis: with 300 hidden and v at 0.5, the content's lower bound
    // belongs 150 below the view's.
    float targetMin = Min(viewBounds_, a) - v * hidden;
    Vec2 scale = c->object().parent() ? c->object().parent()->Rect().WorldScale() : Vec2{1, 1};
    float s = Get(scale, a) != 0 ? Get(scale, a) : 1;
    Vec2 pos = c->anchoredPosition;
    Axis(pos, a) += (targetMin - Min(contentBounds_, a)) / s;
    if (std::abs(Get(pos, a) - Get(c->anchoredPosition, a)) > 0.01f) {
        c->anchoredPosition = pos;
        UpdateBounds();
    }
    // Cleared even when the content did not move, or a glide under way would carry it off the
    // position asked for.
    Axis(velocity, a) = 0;
}

}  // namespace engine

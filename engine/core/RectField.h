#pragma once
// The fields of a RectTransform: they read and write like plain numbers and vectors, and tell
// their transform when a write changes them, so its kept geometry is recomputed. A copy of a field
// is a plain value tied to no transform.
#include "engine/core/Geometry.h"

namespace engine {

class RectTransform;

class RectScalar {
  public:
    RectScalar(RectTransform* owner, float v) : value_(v), owner_(owner) {}
    RectScalar(const RectScalar& o) : value_(o.value_) {}
    RectScalar& operator=(const RectScalar& o) { return *this = o.value_; }
    RectScalar& operator=(float v);  // defined with RectTransform
    operator float() const { return value_; }
    RectScalar& operator+=(float v) { return *this = value_ + v; }
    RectScalar& operator-=(float v) { return *this = value_ - v; }
    RectScalar& operator*=(float v) { return *this = value_ * v; }
    RectScalar& operator/=(float v) { return *this = value_ / v; }

  private:
    float value_;
    RectTransform* owner_ = nullptr;
};

class RectVec2 {
  public:
    RectScalar x, y;
    RectVec2(RectTransform* owner, Vec2 v) : x(owner, v.x), y(owner, v.y) {}
    RectVec2(const RectVec2&) = default;
    RectVec2& operator=(const RectVec2& o) { return *this = Vec2(o); }
    RectVec2& operator=(Vec2 v) {
        x = v.x;
        y = v.y;
        return *this;
    }
    operator Vec2() const { return {x, y}; }
    RectVec2& operator+=(Vec2 v) { return *this = Vec2(*this) + v; }
    RectVec2& operator-=(Vec2 v) { return *this = Vec2(*this) - v; }
    friend bool operator==(const RectVec2& a, Vec2 b) { return Vec2(a) == b; }
};

class RectVec3 {
  public:
    RectScalar x, y, z;
    RectVec3(RectTransform* owner, Vec3 v) : x(owner, v.x), y(owner, v.y), z(owner, v.z) {}
    RectVec3(const RectVec3&) = default;
    RectVec3& operator=(const RectVec3& o) { return *this = Vec3(o); }
    RectVec3& operator=(Vec3 v) {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
    operator Vec3() const { return {x, y, z}; }
    friend bool operator==(const RectVec3& a, Vec3 b) { return Vec3(a) == b; }
};

}  // namespace engine

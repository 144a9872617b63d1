#pragma once
// A weak reference to a scene object or component: reads empty from the moment its target is
// destroyed. Every reference that can outlive a frame is a Handle.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Reset(p); }
    Handle(T& r) { Reset(&r); }
    Handle(const std::shared_ptr<T>& sp) { Reset(sp.get()); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) { Reset(other.Get()); }

    // The target, or nullptr once it is destroyed.
    T* Get() const {
        if (!ptr_ || watch_.expired()) return nullptr;
        const Object* o = ptr_;
        return o->IsDestroyed() ? nullptr : ptr_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw NullHandleError();
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        watch_ = p ? static_cast<Object*>(p)->weak_from_this() : std::weak_ptr<Object>();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<Object> watch_;
};

}  // namespace engine

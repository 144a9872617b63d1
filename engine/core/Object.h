#pragma once
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

class SceneObject;
class Component;
class Object;
namespace detail {
int WatchDestroy(Object& target, std::function<void()> fn);
}
void Destroy(SceneObject* obj);
void Destroy(Component* c);

// Base of everything that lives in the scene (objects and their components). Always owned by a
// shared_ptr; Handles watch it weakly and read empty once it is destroyed.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsDestroyed() const { return destroyed_; }

  protected:
    friend class SceneObject;
    friend void Destroy(SceneObject*);
    friend void Destroy(Component*);
    friend int detail::WatchDestroy(Object&, std::function<void()>);
    bool destroyed_ = false;
    bool watched_ = false;  // something waits for its destruction (see DestroyWatch.h)
};

// Dereferencing a Handle whose target is gone is a programming error. It is thrown, so the
// frame loop or task that did it logs it and goes on.
struct NullHandleError : std::logic_error {
    NullHandleError() : std::logic_error("null handle dereferenced") {}
};

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

// Something attached to a scene object. Owned by the object; dies with it.
class Component : public Object {
  public:
    SceneObject& object() const { return *owner_; }
    const std::string& name() const;
    // The object it is attached to; null only once that object is gone.
    SceneObject* owner() const { return owner_; }

    template <class T>
    T* GetComponent() const;

  protected:
    friend class SceneObject;
    friend void Destroy(Component*);
    SceneObject* owner_ = nullptr;  // the owner outlives its components
};

}  // namespace engine

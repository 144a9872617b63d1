#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Behaviour;
class ILayoutElement;
class LayoutController;
class LayoutElement;

// Something attached to a scene object. Owned by the object; dies with it.
class Component : public Object {
  public:
    // What layout asks of every component on every pass: whether it answers sizes, places or
    // sizes objects, overrides its object's sizes, or can be switched off. A component's type
    // never changes, so engine/ui's layout looks it up once (LayoutFacets.h) and keeps it here.
    struct LayoutFacets {
        bool known = false;
        ILayoutElement* element = nullptr;
        LayoutController* controller = nullptr;
        LayoutElement* overrides = nullptr;
        Behaviour* behaviour = nullptr;
    };
    mutable LayoutFacets layoutFacets;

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

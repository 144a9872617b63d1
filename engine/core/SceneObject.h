#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"

namespace engine {

class RectTransform;
class Scene;

// A node of the scene tree: a name, a parent, ordered children, an active flag, a RectTransform
// and components. Children are owned by their parent, roots by the scene.
class SceneObject : public Object {
  public:
    // Creates an object under `parent`, or a root of the current scene when parent is null.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    SceneObject* parent() const { return parent_; }
    // Moves the object under `newParent` (null: a root), at the end of its children.
    void SetParent(SceneObject* newParent);
    SceneObject& CreateChild(std::string name) { return Create(std::move(name), this); }

    size_t childCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const;
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // A direct child by name, or a path of names below this object ("Panel/Title").
    SceneObject* Find(std::string_view path) const;
    // The first object of that name anywhere below (depth first, in sibling order).
    SceneObject* FindDeep(std::string_view name) const;
    // Walks child indexes from this object: {0, 2} is the third child of the first child.
    SceneObject* ChildAt(std::initializer_list<int> path) const;
    SceneObject* ChildAt(const std::vector<int>& path) const;
    // "Root/Panel/Title"
    std::string Path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void SetActive(bool value);

    RectTransform& Rect() const { return *rect_; }

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // The frame loop's entries at the end of a frame: drop destroyed components, and take a
    // destroyed object out of its parent's children (or the scene's roots).
    void RemoveDestroyedComponents();
    void LeaveTree();

    // Bumped on every change of sibling order or parent anywhere: layouts and hit tests key caches on it.
    static inline uint64_t hierarchyVersion = 0;

  private:
    friend void Destroy(SceneObject* obj);
    friend void Destroy(Component* c);
    friend void DontDestroyOnLoad(SceneObject* obj);
    explicit SceneObject(std::string name);

    void AttachComponent(std::shared_ptr<Component> c);
    void PropagateActive(bool active);
    bool ParentActive() const { return parent_ ? parent_->activeInHierarchy() : true; }
    void CollectSubtree(std::vector<SceneObject*>& out);

    std::string name_;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
};

// From this moment Handles to the object and its components read empty and it gets no further
// callbacks; OnDisable and OnDestroy run now, and it leaves the tree at the end of the frame.
void Destroy(SceneObject* obj);
inline void Destroy(SceneObject& obj) { Destroy(&obj); }
void Destroy(Component* c);
// Keeps a root (or the root above the object) through Scene::Reload.
void DontDestroyOnLoad(SceneObject* obj);

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        auto sub = ch->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine

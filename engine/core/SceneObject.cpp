/*
 * Maintains the object tree: creating, moving, activating, searching and destroying objects and
 * their components. A parent, or the scene for a root, holds the owning references, while parent
 * and owner links are plain pointers that must be cleared when the other side goes. Destruction
 * has two stages: Destroy marks the subtree and runs the callbacks at once, and the runtime later
 * detaches and releases the objects at the end of the frame. Callbacks can change the tree while
 * it is being walked, so the code holds copies or owning references and checks its state again
 * after them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/DestroyWatch.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Anything still held elsewhere (a bound task keeps its behaviour) must not point back here.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        if (c->rect_) c->rect_->MarkDirty();
    }
    for (auto& c : components_) c->owner_ = nullptr;
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    auto obj = std::shared_ptr<SceneObject>(new SceneObject(std::move(name)));
    auto rect = std::make_shared<RectTransform>();
    // Each object made here gets its rect as its first component, and rect_ is a plain pointer to
    // it that relies on components_ keeping it alive.
    obj->rect_ = rect.get();
    obj->AttachComponent(std::move(rect));
    SceneObject& ref = *obj;
    ++hierarchyVersion;
    if (!parent) {
        Runtime::Current().scene().AddRoot(std::move(obj));
        ref.activeInHierarchy_ = true;
        return ref;
    }
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    if (parent->destroyed_) {
        // It goes with the parent it was made for, rather than living on as a root that takes taps.
        Log::Warning("'{}' created under '{}', which is destroyed: it is destroyed too", ref.name_,
                     parent->name_);
        // It is already among the parent's children here, and the runtime's queue holds it as
        // well, so the returned reference stays valid until the end of the frame.
        Destroy(&ref);
        return ref;
    }
    ref.activeInHierarchy_ = ref.ParentActive();
    return ref;
}

SceneObject* SceneObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int SceneObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Runtime::Current().scene().roots();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    if (!parent_) {
        auto& scene = Runtime::Current().scene();
        scene.AddRoot(scene.RemoveRoot(*this), index);
    } else {
        auto& list = parent_->children_;
        // This copy keeps the object alive while it is out of the list. The index counts positions
        // after the removal: moving A to 1 in A, B, C gives B, A, C.
        auto self = list[cur];
        list.erase(list.begin() + cur);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, std::move(self));
    }
    ++hierarchyVersion;
}

// The index is far past any real list, so it is brought back to the end.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void SceneObject::SetParent(SceneObject* newParent) {
    if (destroyed_ || newParent == parent_) return;
    for (auto* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // LeaveTree drops the tree's owning reference, which may be the last one, so this one must be
    // taken first.
    auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
    bool wasActive = activeInHierarchy_;
    LeaveTree();
    // Set after LeaveTree, which needs the old parent to find the list to leave and then clears
    // the link.
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(self);
    } else {
        Runtime::Current().scene().AddRoot(self);
    }
    ++hierarchyVersion;
    rect_->MarkDirty();
    if (newParent && newParent->destroyed_) {
        Destroy(this);
        return;
    }
    bool now = activeSelf_ && ParentActive();
    // Callbacks run only if the effective state changed, so moving between two active parents
    // disables and enables nothing.
    if (now != wasActive) PropagateActive(now);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    // Follows the first live child of each name and does not go back to try a sibling of the same
    // name. An empty path gives null, and a trailing slash is ignored.
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_) {
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
    // Depth first: the whole subtree of one child is searched before the next child, so a deep
    // match under the first child wins over a direct second child.
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (auto* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

SceneObject* SceneObject::ChildAt(const std::vector<int>& path) const {
    const SceneObject* cur = this;
    // The path {1, 0} means the first child of the second child, and an empty path gives this
    // object. Destroyed children still in the list count as positions.
    for (int i : path) {
        if (i < 0 || static_cast<size_t>(i) >= cur->children_.size()) return nullptr;
        cur = cur->children_[i].get();
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::ChildAt(std::initializer_list<int> path) const {
    return ChildAt(std::vector<int>(path));
}

std::string SceneObject::Path() const {
    std::string p = name_;
    for (auto* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void SceneObject::SetActive(bool value) {
    if (destroyed_ || activeSelf_ == value) return;
    bool was = activeInHierarchy_;
    activeSelf_ = value;
    // Under an inactive parent only activeSelf_ changes here. No callback runs until the parent
    // becomes active and passes its state down.
    bool now = activeSelf_ && ParentActive();
    if (was != now) PropagateActive(now);
}

// Sets the effective state on this object, then runs its behaviours' callbacks, then goes down to
// the children, so a parent's callbacks come before those of its children.
void SceneObject::PropagateActive(bool active) {
    if (destroyed_) return;
    activeInHierarchy_ = active;
    // Copied because a callback may add components, which would invalidate the loop over the live
    // list, and the copy keeps each component alive meanwhile.
    auto comps = components_;
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyed()) continue;
        if (active) {
            b->ActivateCallbacks();
        } else {
            b->DeactivateCallbacks();
        }
        if (destroyed_ || activeInHierarchy_ != active) return;  // a callback changed it again
    }
    auto kids = children_;
    for (auto& k : kids) {
        // Children switched off themselves stay inactive. The other tests skip a child that a
        // callback has moved away or that already has the right state, so it does not get the
        // callback twice.
        if (k->activeSelf_ && k->parent_ == this && k->activeInHierarchy_ != active)
            k->PropagateActive(active);
        if (destroyed_ || activeInHierarchy_ != active) return;
    }
}

void SceneObject::AttachComponent(std::shared_ptr<Component> c) {
    c->owner_ = this;
    if (destroyed_) {
        // Added to an object already destroyed: it is gone with it, and never joins the frame loop.
        c->destroyed_ = true;
        components_.push_back(std::move(c));
        return;
    }
    Component* raw = c.get();
    // Listed and given its owner before its activation callback, so the callback can already reach
    // its object. On an inactive object the callback waits for PropagateActive.
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        if (auto* rt = Runtime::TryCurrent()) rt->AddBehaviour(b);
        if (activeInHierarchy()) b->ActivateCallbacks();
    }
}

// The caller must hold an owning reference, because the erase may drop the tree's last one and
// members are still used after it. Its children stay attached to it.
void SceneObject::LeaveTree() {
    if (parent_) {
        std::erase_if(parent_->children_,
                      [this](const std::shared_ptr<SceneObject>& c) { return c.get() == this; });
        parent_ = nullptr;
        if (rect_) rect_->MarkDirty();
    } else if (auto* rt = Runtime::TryCurrent()) {
        rt->scene().RemoveRoot(*this);
    }
}

void SceneObject::RemoveDestroyedComponents() {
    // A destroyed object goes as a whole, components included.
    if (destroyed_) return;
    std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->IsDestroyed(); });
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (auto& c : children_) {
        if (!c->destroyed_) c->CollectSubtree(out);
    }
}

void Destroy(SceneObject* obj) {
    if (!obj || obj->destroyed_) return;
    std::vector<SceneObject*> subtree;
    obj->CollectSubtree(subtree);
    // Owning references, taken before anything is marked, keep the behaviours alive through their
    // callbacks. Those already destroyed on their own are left out, so their callbacks do not run
    // a second time.
    std::vector<std::shared_ptr<Behaviour>> behaviours;
    for (auto* o : subtree) {
        for (auto& c : o->components_) {
            if (auto b = std::dynamic_pointer_cast<Behaviour>(c); b && !b->destroyed_)
                behaviours.push_back(b);
        }
    }
    for (auto* o : subtree) {
        // The whole subtree is marked before the first callback runs, so each callback sees a
        // consistent state and a nested Destroy on any of these objects returns at once.
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    for (auto& b : behaviours) b->DestroyCallbacks();
    for (auto* o : subtree) {
        detail::NotifyDestroyed(*o);
        for (auto& c : o->components_) detail::NotifyDestroyed(*c);
    }
    ++SceneObject::hierarchyVersion;
    // The queue's reference keeps the object in memory until FinishDestroys, so plain pointers to
    // it remain usable for the rest of the frame.
    if (auto* rt = Runtime::TryCurrent())
        rt->QueueDestroy(std::static_pointer_cast<SceneObject>(obj->shared_from_this()));
}

void Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (auto* o = c->owner_; o && c == o->rect_) {
        Destroy(o);  // an object without geometry makes no sense: the object goes
        return;
    }
    // Marked before the callbacks, so a callback that destroys the same component again does
    // nothing.
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Keeps the behaviour alive in case its own callback drops the last other reference.
        auto keep = b->shared_from_this();
        b->DestroyCallbacks();
    }
    detail::NotifyDestroyed(*c);
    if (auto* rt = Runtime::TryCurrent()) rt->QueueDestroy(*c);
}

void DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;
    // The mark goes on the topmost ancestor, because Reload looks at roots only; everything else
    // under that root is kept with it.
    obj->dontDestroyOnLoad_ = true;
}

const std::string& Component::name() const {
    // A reference is returned, so the empty name needs storage that outlives the call. The owner
    // is null once the object is gone and something else still holds the component.
    static const std::string none;
    return owner_ ? owner_->name() : none;
}

}  // namespace engine

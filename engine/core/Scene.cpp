/*
 * Keeps the list of root objects and searches or counts the trees below them. Objects that are
 * destroyed stay in the list until the runtime removes them at the end of the frame, so the
 * searches skip them by their flag.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::Build() {
    if (builder_) builder_(*this);
}

void Scene::Reload() {
    // Works on a copy, since callbacks run by Destroy may add or remove roots. The old roots are
    // still listed while the builder runs, only marked destroyed.
    auto roots = roots_;
    for (auto& r : roots) {
        if (!r->dontDestroyOnLoad()) Destroy(r.get());
    }
    ++reloadCount_;
    Build();
}

void Scene::AddRoot(std::shared_ptr<SceneObject> root, int index) {
    if (!root) return;
    if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, std::move(root));
}

std::shared_ptr<SceneObject> Scene::RemoveRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto kept = std::move(*it);
    roots_.erase(it);
    return kept;
}

SceneObject* Scene::Find(std::string_view path) const {
    // "Main/HomePage/Title" splits into root "Main" and the rest, "HomePage/Title". If one root of
    // that name lacks the rest, the next root with the same name is tried.
    auto slash = path.find('/');
    auto rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->IsDestroyed() || r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

SceneObject* Scene::FindDeep(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->IsDestroyed()) continue;
        if (r->name() == name) return r.get();
        if (auto* f = r->FindDeep(name)) return f;
    }
    return nullptr;
}

namespace {
size_t CountBelow(const SceneObject& o) {
    // Counts the object itself, and includes destroyed ones that have not yet left the tree.
    size_t n = 1;
    for (auto& c : o.children()) n += CountBelow(*c);
    return n;
}
}  // namespace

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (auto& r : roots_) n += CountBelow(*r);
    return n;
}

}  // namespace engine

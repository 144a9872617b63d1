#include "engine/core/Scene.h"

namespace engine {

void Scene::Build() {
    if (builder_) builder_(*this);
}

void Scene::Reload() {
    auto roots = roots_;
    for (auto& r : roots) {
        if (!r->dontDestroyOnLoad()) Destroy(r.get());
    }
    ++reloadCount_;
    Build();
}

SceneObject* Scene::Find(std::string_view path) const {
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

#include "engine/automation/ObjectPath.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine::automation {

SceneObject* ObjectPath::Resolve(const Scene& scene, std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto* o = scene.Find(path)) return o;
    auto slash = path.find('/');
    SceneObject* first = scene.FindDeep(path.substr(0, slash));
    if (!first || slash == std::string_view::npos) return first;
    return first->Find(path.substr(slash + 1));
}

bool ObjectPath::Within(const SceneObject& inner, const SceneObject& outer) {
    for (const SceneObject* o = &inner; o; o = o->parent()) {
        if (o == &outer) return true;
    }
    return false;
}

}  // namespace engine::automation

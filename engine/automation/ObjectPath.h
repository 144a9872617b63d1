#pragma once
// How the automation channel names scene objects. A path is resolved the way Scene::Find reads
// it ("Main/HomePage/Title", from a root); failing that, its first name is looked up anywhere
// with FindDeep and the rest of the path below that object ("HomePage/Title", or just "Title").
#include <string_view>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::automation {

class ObjectPath {
  public:
    // The object, active or not, or null when nothing has that path.
    static SceneObject* Resolve(const Scene& scene, std::string_view path);
    // Whether `inner` is `outer` or lies below it.
    static bool Within(const SceneObject& inner, const SceneObject& outer);
};

}  // namespace engine::automation

#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// The roots of the scene tree and the builder that creates them. Reload destroys every root not
// kept with DontDestroyOnLoad and runs the builder again.
class Scene {
  public:
    using Builder = std::function<void(Scene&)>;

    void SetBuilder(Builder b) { builder_ = std::move(b); }
    // Runs the builder (the first load).
    void Build();
    void Reload();
    int reloadCount() const { return reloadCount_; }

    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    // A root by name, or a path of names from a root ("Main/HomePage/Title").
    SceneObject* Find(std::string_view path) const;
    // The first object of that name anywhere, active or not.
    SceneObject* FindDeep(std::string_view name) const;
    size_t ObjectCount() const;

    // Puts a root at `index` among the roots (at the end when out of range), and takes one out.
    void AddRoot(std::shared_ptr<SceneObject> root, int index = -1);
    std::shared_ptr<SceneObject> RemoveRoot(SceneObject& root);
    // Drops every root without callbacks (the runtime's last step).
    void Clear() { roots_.clear(); }

  private:
    std::vector<std::shared_ptr<SceneObject>> roots_;
    Builder builder_;
    int reloadCount_ = 0;
};

}  // namespace engine

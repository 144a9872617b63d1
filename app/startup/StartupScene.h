#pragma once
// The app's start-up builder: creates the scene's first objects. The velmor program, the tests
// and Scene::Reload all build the scene through it.
namespace engine {
class Scene;
}

void BuildStartupScene(engine::Scene& scene);

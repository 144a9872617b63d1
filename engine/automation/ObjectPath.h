#pragma once
// How the automation channel names scene objects. A path is resolved the way Scene::Find reads
// it ("Main/HomePage/Title", from a root); failing that, its first name is looked up anywhere
// with FindDeep and the rest of the path below that object ("HomePage/Title", or just "Title").
//
// A path may also name an object by what a person sees: "text=Start playing" is the one active
// object showing exactly that text: a label (its markup without tags), a text field (its typed
// text), or a button whose label shows it (the button, not its label).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::automation {

class ObjectPath {
  public:
    static constexpr std::string_view kTextPrefix = "text=";

    // The object, active or not, or null when nothing has that path. A "text=" path that matches
    // no active object or several is null, and `why` (when given) says so and lists the
    // candidates.
    static SceneObject* Resolve(const Scene& scene, std::string_view path, std::string* why = nullptr);
    // Every active object showing exactly `text`, in tree order.
    static std::vector<SceneObject*> ShowingText(const Scene& scene, std::string_view text);
    // What a person reads on the object: a text field's text, a label's text, else the text of
    // the first label inside it (a button's caption).
    static std::optional<std::string> TextOf(const SceneObject& o);
    // The active objects below `root` (every root when null), `depth` levels deep (0: the root
    // alone; negative: all), one line each, indented by level: name, kind and text.
    static std::vector<std::string> Tree(const Scene& scene, const SceneObject* root, int depth);
    // Whether `inner` is `outer` or lies below it.
    static bool Within(const SceneObject& inner, const SceneObject& outer);
};

}  // namespace engine::automation

/*
 * Finds scene objects for commands, by path or by the text they show, and lists them as a tree.
 * Resolve hands a path with the text prefix to ResolveText, which accepts exactly one match from
 * ShowingText; other paths are looked up in the scene. Text searches and the tree stop at inactive
 * objects. A failed Resolve returns null and puts the reason in why, if given.
 */
#include "engine/automation/ObjectPath.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::automation {
namespace {

// The listing of candidates in an error stops here; a screen can show hundreds of labels.
constexpr size_t kMaxListed = 12;

// Where a label's text is seen from: the text field or button around it (the thing a person
// would tap), else the label itself.
SceneObject* Owner(SceneObject& labelled) {
    // Starts at the object itself and climbs, so the nearest field or button wins.
    for (SceneObject* o = &labelled; o; o = o->parent()) {
        if (o->GetComponent<TextInput>() || o->GetComponent<Button>()) return o;
    }
    return &labelled;
}

// The text the object shows of its own (not of its children), as a person reads it: the app's
// own markup without its tags.
std::optional<std::string> OwnText(const SceneObject& o) {
    // The field comes first, so an object with both components answers with its input.
    if (auto* input = o.GetComponent<TextInput>()) return input->text();
    if (auto* label = o.GetComponent<Label>())
        return label->richText() ? StripRichText(label->text()) : label->text();
    return std::nullopt;
}

void CollectActive(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (auto& child : o.children()) CollectActive(*child, out);
}

std::vector<SceneObject*> ActiveObjects(const Scene& scene) {
    std::vector<SceneObject*> all;
    for (auto& root : scene.roots()) CollectActive(*root, all);
    return all;
}

std::string Quoted(std::string_view s) { return fmt::format("\"{}\"", s); }

// The order decides when an object has several of these: one with a Button and an Image is a
// button. Null means the tree shows no kind.
const char* KindOf(const SceneObject& o) {
    if (o.GetComponent<TextInput>()) return "field";
    if (o.GetComponent<Button>()) return "button";
    if (o.GetComponent<Toggle>()) return "toggle";
    if (o.GetComponent<Slider>()) return "slider";
    if (o.GetComponent<ScrollView>()) return "scroll";
    if (o.GetComponent<Label>()) return "label";
    if (o.GetComponent<Image>()) return "image";
    return nullptr;
}

// depth is the deepest level listed, counted from the starting object: 0 lists it alone, 1 adds
// its children, and a negative depth sets no limit.
void TreeLines(const SceneObject& o, int level, int depth, std::vector<std::string>& out) {
    if (!o.activeInHierarchy()) return;
    std::string line(static_cast<size_t>(level) * 2, ' ');
    line += o.name();
    if (const char* kind = KindOf(o)) line += fmt::format(" [{}]", kind);
    if (auto text = OwnText(o)) {
        std::string oneLine = *text;
        // Line breaks become spaces so that each object stays on one line of the tree.
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        line += " " + Quoted(oneLine);
    }
    out.push_back(std::move(line));
    if (depth >= 0 && level >= depth) return;
    for (auto& child : o.children()) TreeLines(*child, level + 1, depth, out);
}

// Several matches fail just as none does, so a command does not act on an arbitrary one of them;
// the message then lists their paths to choose from.
SceneObject* ResolveText(const Scene& scene, std::string_view text, std::string* why) {
    auto found = ObjectPath::ShowingText(scene, text);
    if (found.size() == 1) return found.front();
    if (!why) return nullptr;
    std::string list;
    size_t listed = 0;
    if (found.empty()) {
        // What is on screen instead, so a near miss ("Start Playing") is plain to see.
        for (SceneObject* o : ActiveObjects(scene)) {
            auto shown = OwnText(*o);
            if (!shown || shown->empty()) continue;
            // Compares the count before this entry: twelve are listed and a thirteenth becomes the
            // dots. After the increment, listed > 1 puts a comma before each entry but the first.
            if (listed++ == kMaxListed) {
                list += ", ...";
                break;
            }
            list += fmt::format("{}{} ({})", listed > 1 ? ", " : "", Quoted(*shown), o->Path());
        }
        *why = fmt::format("no active object shows {}; shown: {}", Quoted(text),
                           list.empty() ? "nothing" : list);
        return nullptr;
    }
    for (SceneObject* o : found) {
        if (listed++ == kMaxListed) {
            list += ", ...";
            break;
        }
        list += (listed > 1 ? ", " : "") + o->Path();
    }
    *why = fmt::format("{} active objects show {}: {}", found.size(), Quoted(text), list);
    return nullptr;
}

}  // namespace

SceneObject* ObjectPath::Resolve(const Scene& scene, std::string_view path, std::string* why) {
    // substr shortens its length to fit, so a path shorter than the prefix just compares unequal.
    if (path.substr(0, kTextPrefix.size()) == kTextPrefix) {
        return ResolveText(scene, path.substr(kTextPrefix.size()), why);
    }
    SceneObject* found = nullptr;
    if (path.empty()) {
        found = nullptr;
    } else if (auto* o = scene.Find(path)) {
        found = o;
    } else {
        // With no match for the full path, the first name is searched for by itself and the rest
        // is followed from there: A/B/C looks for A with FindDeep, then for B/C under it. Without
        // a slash, the whole path is that name.
        auto slash = path.find('/');
        found = scene.FindDeep(path.substr(0, slash));
        if (found && slash != std::string_view::npos) found = found->Find(path.substr(slash + 1));
    }
    if (!found && why) *why = "no object at " + std::string(path);
    return found;
}

std::vector<SceneObject*> ObjectPath::ShowingText(const Scene& scene, std::string_view text) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : ActiveObjects(scene)) {
        auto shown = OwnText(*o);
        if (!shown || *shown != text) continue;
        // A text field's own label shows its text again: the field is the one match.
        if (o->GetComponent<Label>() && !o->GetComponent<TextInput>()) o = Owner(*o);
        // Two labels in one button with the same text lead to the same owner; listing it once
        // keeps it from counting as ambiguous.
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

std::optional<std::string> ObjectPath::TextOf(const SceneObject& o) {
    // Own text goes before that of a label below, so a button without text of its own answers with
    // its caption.
    if (auto text = OwnText(o)) return text;
    if (auto* label = o.GetComponentInChildren<Label>(true)) return label->text();
    return std::nullopt;
}

std::vector<std::string> ObjectPath::Tree(const Scene& scene, const SceneObject* root, int depth) {
    std::vector<std::string> out;
    if (root) {
        TreeLines(*root, 0, depth, out);
    } else {
        for (auto& r : scene.roots()) TreeLines(*r, 0, depth, out);
    }
    return out;
}

// Climbs from inner to its root, so an object counts as within itself.
bool ObjectPath::Within(const SceneObject& inner, const SceneObject& outer) {
    for (const SceneObject* o = &inner; o; o = o->parent()) {
        if (o == &outer) return true;
    }
    return false;
}

}  // namespace engine::automation

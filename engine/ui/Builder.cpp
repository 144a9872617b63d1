/*
 * Builds widgets out of scene objects: a free function creates the objects, adds and wires the
 * components, and returns a builder for chained settings. Child objects and graphics are made
 * before the component that refers to them, so they can be assigned at once. Some builder methods
 * look their parts up again later, by child name or through the component's handles, so names and
 * wiring have to stay in step with them.
 */
#include "engine/ui/Builder.h"

namespace engine::ui {
namespace {

// A null parent makes a root object, which is what Root relies on.
SceneObject& Make(SceneObject* parent, std::string name) {
    return SceneObject::Create(std::move(name), parent);
}

::engine::Label& AddLabel(SceneObject& o, std::string text) {
    auto& l = o.AddComponent<::engine::Label>();
    l.SetText(std::move(text));
    return l;
}

}  // namespace

PanelBuilder Panel(SceneObject& parent, std::string name) {
    auto& o = Make(&parent, std::move(name));
    return PanelBuilder(o, o.Rect());
}

PanelBuilder Root(std::string name) {
    auto& o = Make(nullptr, std::move(name));
    return PanelBuilder(o, o.Rect());
}

ImageBuilder Image(SceneObject& parent, std::string name, ::engine::Color color) {
    auto& o = Make(&parent, std::move(name));
    auto& i = o.AddComponent<::engine::Image>();
    i.color = color;
    return ImageBuilder(o, i);
}

LabelBuilder Label(SceneObject& parent, std::string name, std::string text) {
    auto& o = Make(&parent, std::move(name));
    o.Rect().sizeDelta = {600, 100};
    return LabelBuilder(o, AddLabel(o, std::move(text)));
}

ButtonBuilder Button(SceneObject& parent, std::string name) {
    auto& o = Make(&parent, std::move(name));
    o.Rect().sizeDelta = {400, 120};
    auto& img = o.AddComponent<::engine::Image>();
    auto& b = o.AddComponent<::engine::Button>();
    // ButtonBuilder::Color paints through this link, so without it the colour calls would do
    // nothing.
    b.targetGraphic = &img;
    return ButtonBuilder(o, b);
}

ButtonBuilder ButtonWithLabel(SceneObject& parent, std::string name, std::string text) {
    auto b = Button(parent, std::move(name));
    // The name has to stay "Text", because ButtonBuilder::label finds the child by it.
    auto l = Label(b.object(), "Text", std::move(text)).Stretch().Center();
    // Lets touches land on the button's Image instead of the text covering it.
    l->raycastTarget = false;
    return b;
}

// Searches anew on each call and keeps no pointer. For a button without the child the handle is
// empty, and LabelColor, FontSize and Bold then change nothing.
Handle<::engine::Label> ButtonBuilder::label() const {
    auto* t = object().Find("Text");
    return t ? t->GetComponent<::engine::Label>() : nullptr;
}

ButtonBuilder ButtonBuilder::LabelColor(const char* hex) {
    if (auto* l = label().Get()) l->color = ::engine::Color::Hex(hex);
    return *this;
}

ButtonBuilder ButtonBuilder::FontSize(float s) {
    if (auto* l = label().Get()) l->fontSize = s;
    return *this;
}

ButtonBuilder ButtonBuilder::Bold() {
    if (auto* l = label().Get()) l->font = ::engine::Font::Bold;
    return *this;
}

InputBuilder Input(SceneObject& parent, std::string name) {
    auto& o = Make(&parent, std::move(name));
    o.Rect().sizeDelta = {600, 120};
    auto& img = o.AddComponent<::engine::Image>();
    auto& area = Make(&o, "TextArea");
    PanelBuilder(area, area.Rect()).Stretch(24, 12, 24, 12);
    auto placeholder = Label(area, "Placeholder").Stretch().Align(TextAlign::Left).Wrap(false).Ellipsis();
    placeholder->color = ::engine::Color(0.5f, 0.5f, 0.5f, 1);
    placeholder->raycastTarget = false;
    // Same stretch, alignment and wrapping as the placeholder, so typed text appears where the
    // hint stood.
    auto text = Label(area, "Text").Stretch().Align(TextAlign::Left).Wrap(false);
    text->raycastTarget = false;
    auto& input = o.AddComponent<TextInput>();
    input.targetGraphic = &img;
    input.textComponent = &text.component();
    input.placeholder = &placeholder.component();
    // Comes after the wiring, so the input already has both labels, and uses the silent setter so
    // no change is reported.
    input.SetTextWithoutNotify("");
    return InputBuilder(o, input);
}

InputBuilder InputBuilder::Placeholder(std::string t) {
    if (auto* p = component().placeholder.Get()) p->SetText(std::move(t));
    return *this;
}

// Sets both labels so the hint and the typed text keep one size. Each is checked separately, as
// either may be gone.
InputBuilder InputBuilder::FontSize(float s) {
    if (auto* p = component().placeholder.Get()) p->fontSize = s;
    if (auto* t = component().textComponent.Get()) t->fontSize = s;
    return *this;
}

ScrollBuilder Scroll(SceneObject& parent, std::string name) {
    auto& o = Make(&parent, std::move(name));
    o.Rect().sizeDelta = {1080, 1200};
    // A clear background so a drag anywhere in the view scrolls it.
    o.AddComponent<::engine::Image>().color = ::engine::Color::Clear();
    auto& viewport = Make(&o, "Viewport");
    PanelBuilder(viewport, viewport.Rect()).Stretch();
    viewport.AddComponent<Mask>();
    auto& content = Make(&viewport, "Content");
    auto& c = content.Rect();
    // Pins the content to the viewport's top edge at full width. With the pivot at the top, added
    // height extends downwards and the first item stays in place.
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    auto& s = o.AddComponent<ScrollView>();
    s.viewport = &viewport.Rect();
    s.content = &c;
    return ScrollBuilder(o, s);
}

// Call this before ContentLayout, which reads these flags to choose between a row and a column.
ScrollBuilder ScrollBuilder::HorizontalScroll() {
    auto& s = component();
    s.horizontal = true;
    s.vertical = false;
    auto& c = *s.content;
    // Pins the content to the left edge at full height, with the pivot there too, so added width
    // extends to the right.
    c.anchorMin = {0, 0};
    c.anchorMax = {0, 1};
    c.pivot = {0, 0.5f};
    c.sizeDelta = {0, 0};
    c.anchoredPosition = {0, 0};
    return *this;
}

ScrollBuilder ScrollBuilder::ContentLayout(float spacing, RectOffset padding) {
    auto& c = content();
    // Reuses a fitter already on the content, so a second one is not added.
    auto& fit = c.GetComponent<ContentSizeFitter>() ? *c.GetComponent<ContentSizeFitter>()
                                                    : c.AddComponent<ContentSizeFitter>();
    // A view that scrolls both ways takes the vertical branch.
    if (component().horizontal && !component().vertical) {
        auto& g = c.AddComponent<HorizontalLayoutGroup>();
        g.spacing = spacing;
        g.padding = padding;
        g.childControlHeight = g.childForceExpandHeight = true;
        // Only the scroll axis is fitted. The other follows the viewport through the anchors, and
        // the children are stretched across it.
        fit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    } else {
        auto& g = c.AddComponent<VerticalLayoutGroup>();
        g.spacing = spacing;
        g.padding = padding;
        g.childControlWidth = g.childForceExpandWidth = true;
        fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    return *this;
}

ToggleBuilder Toggle(SceneObject& parent, std::string name, bool isOn) {
    auto& o = Make(&parent, std::move(name));
    o.Rect().sizeDelta = {80, 80};
    auto& bg = o.AddComponent<::engine::Image>();
    auto check = Image(o, "Checkmark", ::engine::Color::Black()).Stretch(12, 12, 12, 12);
    check->raycastTarget = false;
    auto& t = o.AddComponent<::engine::Toggle>();
    t.targetGraphic = &bg;
    t.graphic = &check.component();
    // The silent setter keeps the initial state from reaching listeners. The mark is then switched
    // by hand so it matches isOn from the start.
    t.SetIsOnWithoutNotify(isOn);
    check->enabled = isOn;
    return ToggleBuilder(o, t);
}

SliderBuilder Slider(SceneObject& parent, std::string name) {
    auto& o = Make(&parent, std::move(name));
    o.Rect().sizeDelta = {600, 60};
    Image(o, "Background", ::engine::Color::Hex("#DDDDDD")).Stretch(0, 20, 0, 20);
    // Same insets as Background, so the fill lies exactly over the track.
    auto fillArea = Panel(o, "FillArea").Stretch(0, 20, 0, 20);
    auto fill = Image(fillArea, "Fill", ::engine::Color::Hex("#888888"));
    // Both x anchors at 0 with no extra size make an empty bar at the left edge, matching the
    // starting value of 0.
    fill.rect().anchorMin = {0, 0};
    fill.rect().anchorMax = {0, 1};
    fill.rect().sizeDelta = {0, 0};
    fill->raycastTarget = false;
    auto handleArea = Panel(o, "HandleArea").Stretch();
    // The width is fixed at 60. The height of 0 is an addition to the span of the anchors set
    // below, so the handle is as tall as its area.
    auto handle = Image(handleArea, "Handle").Size(60, 0);
    handle.rect().anchorMin = {0, 0};
    handle.rect().anchorMax = {0, 1};
    auto& s = o.AddComponent<::engine::Slider>();
    s.fillRect = &fill.rect();
    s.handleRect = &handle.rect();
    s.targetGraphic = &handle.component();
    // Set once the fill and handle rects are assigned, so the slider has them when it takes the
    // value.
    s.SetValueWithoutNotify(0);
    return SliderBuilder(o, s);
}

}  // namespace engine::ui

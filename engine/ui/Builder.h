#pragma once
// Concise builders for screens written in code:
//   auto sheet = ui::Panel(root, "PairingSheet").Size(1080, 2340).At(0, -2500).Color("#FFFFFF");
//   ui::Label(sheet, "Title", "Pair up").FontSize(48).Bold().Center();
//   engine::Handle<engine::TextInput> code = ui::Input(sheet, "PartnerCode").Size(760,
//   140).CharacterLimit(6); ui::ButtonWithLabel(sheet, "PairButton", "Pair").At(0, -120).OnClick([] { ... });
// Objects are named as given so tests and automation find them by path.
#include <memory>
#include <string>

#include "engine/ui/BuilderBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

// Layout group helpers shared by panels and scroll contents.
template <class Derived, class T>
class ContainerBuilder : public BuilderBase<Derived, T> {
  public:
    using BuilderBase<Derived, T>::BuilderBase;
    // Stacks children top-down; with `stretchWidth`, children span the width.
    Derived Vertical(float spacing = 0, RectOffset padding = {}, bool stretchWidth = false,
                     TextAnchor align = TextAnchor::UpperLeft) {
        return Group<VerticalLayoutGroup>(spacing, padding, stretchWidth, align);
    }
    Derived Horizontal(float spacing = 0, RectOffset padding = {}, bool stretchHeight = false,
                       TextAnchor align = TextAnchor::UpperLeft) {
        return Group<HorizontalLayoutGroup>(spacing, padding, stretchHeight, align);
    }
    Derived Grid(Vec2 cell, Vec2 spacing = {0, 0}, int columns = 0) {
        auto& g = this->template Get<GridLayoutGroup>();
        g.cellSize = cell;
        g.spacing = spacing;
        if (columns > 0) {
            g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            g.constraintCount = columns;
        }
        return this->self();
    }

  private:
    template <class G>
    Derived Group(float spacing, RectOffset padding, bool stretchAcross, TextAnchor align) {
        auto& g = this->template Get<G>();
        g.spacing = spacing;
        g.padding = padding;
        g.childAlignment = align;
        if (stretchAcross) {
            if constexpr (std::is_same_v<G, VerticalLayoutGroup>) {
                g.childControlWidth = g.childForceExpandWidth = true;
            } else {
                g.childControlHeight = g.childForceExpandHeight = true;
            }
        }
        return this->self();
    }
};

class PanelBuilder : public ContainerBuilder<PanelBuilder, RectTransform> {
  public:
    using ContainerBuilder::ContainerBuilder;
};

class ImageBuilder : public BuilderBase<ImageBuilder, ::engine::Image> {
  public:
    using BuilderBase::BuilderBase;
    ImageBuilder Sprite(std::shared_ptr<media::Sprite> s) {
        return component().SetSprite(std::move(s)), *this;
    }
    ImageBuilder Sprite(std::shared_ptr<media::Sprite> s, Vec2 nativeSize) {
        return component().SetSprite(std::move(s), nativeSize), *this;
    }
    ImageBuilder PreserveAspect(bool v = true) { return component().preserveAspect = v, *this; }
    ImageBuilder Filled(float amount,
                        ::engine::Image::FillMethod method = ::engine::Image::FillMethod::Horizontal,
                        int origin = 0) {
        auto& i = component();
        i.type = ::engine::Image::Type::Filled;
        i.fillMethod = method;
        i.fillOrigin = origin;
        i.SetFillAmount(amount);
        return *this;
    }
    ImageBuilder Radius(float r) { return component().SetCornerRadius(r), *this; }
    ImageBuilder Border(float width, ::engine::Color c) { return component().SetBorder(width, c), *this; }
    ImageBuilder Border(float width, const char* hex) { return Border(width, ::engine::Color::Hex(hex)); }
    ImageBuilder Radii(float topLeft, float topRight, float bottomRight, float bottomLeft) {
        auto& c = component().cornerRadius;
        c[0] = topLeft, c[1] = topRight, c[2] = bottomRight, c[3] = bottomLeft;
        return *this;
    }
    ImageBuilder NativeSize() { return component().SetNativeSize(), *this; }
};

class LabelBuilder : public BuilderBase<LabelBuilder, ::engine::Label> {
  public:
    using BuilderBase::BuilderBase;
    // Text as typed or received, shown as it is.
    LabelBuilder Text(std::string t) { return component().SetText(std::move(t)), *this; }
    LabelBuilder FontSize(float s) { return component().fontSize = s, *this; }
    LabelBuilder Font(::engine::Font f) { return component().font = f, *this; }
    // The style's font and size (its colour is set with Color, so a style names no colour).
    LabelBuilder Style(const TextStyle& s) { return component().font = s.font, component().fontSize = s.size, *this; }
    LabelBuilder Bold() { return Font(::engine::Font::Bold); }
    LabelBuilder Light() { return Font(::engine::Font::Light); }
    LabelBuilder Regular() { return Font(::engine::Font::Regular); }
    LabelBuilder Align(TextAlign h, TextVerticalAlign v = TextVerticalAlign::Middle) {
        return component().alignment = h, component().verticalAlignment = v, *this;
    }
    LabelBuilder Center() { return Align(TextAlign::Center, TextVerticalAlign::Middle); }
    LabelBuilder Wrap(bool w = true) { return component().wordWrap = w, *this; }
    LabelBuilder Ellipsis() { return component().overflow = TextOverflow::Ellipsis, *this; }
    LabelBuilder Truncate() { return component().overflow = TextOverflow::Truncate, *this; }
    // The app's own text with markup tags.
    LabelBuilder Markup(std::string t) { return component().SetMarkup(std::move(t)), *this; }
    // Fits the text between two font sizes (then overflows as set, an ellipsis say).
    LabelBuilder AutoSize(float smallest, float largest) {
        auto& l = component();
        return l.autoSize = true, l.minFontSize = smallest, l.maxFontSize = largest, *this;
    }
    LabelBuilder LineSpacing(float s) { return component().lineSpacing = s, *this; }
};

class ButtonBuilder : public BuilderBase<ButtonBuilder, ::engine::Button> {
  public:
    using BuilderBase::BuilderBase;
    ButtonBuilder OnClick(std::function<void()> fn) {
        return component().onClick.AddListener(std::move(fn)), *this;
    }
    ButtonBuilder Interactable(bool v) { return component().SetInteractable(v), *this; }
    // The button's colour (its target graphic).
    ButtonBuilder Color(::engine::Color c) {
        if (auto* g = component().targetGraphic.Get()) g->color = c;
        return *this;
    }
    ButtonBuilder Color(const char* hex) { return Color(::engine::Color::Hex(hex)); }
    // The label made by ButtonWithLabel (empty otherwise).
    Handle<::engine::Label> label() const;
    ButtonBuilder LabelColor(const char* hex);
    ButtonBuilder FontSize(float s);
    ButtonBuilder Bold();
};

class InputBuilder : public BuilderBase<InputBuilder, TextInput> {
  public:
    using BuilderBase::BuilderBase;
    InputBuilder CharacterLimit(int n) { return component().characterLimit = n, *this; }
    InputBuilder ReadOnly(bool v = true) { return component().readOnly = v, *this; }
    InputBuilder ContentType(TextInput::ContentType t) { return component().contentType = t, *this; }
    InputBuilder MultiLine() { return component().lineType = TextInput::LineType::MultiLineNewline, *this; }
    InputBuilder Text(std::string t) { return component().SetTextWithoutNotify(std::move(t)), *this; }
    InputBuilder Placeholder(std::string t);
    InputBuilder FontSize(float s);
    InputBuilder OnValueChanged(std::function<void(std::string)> fn) {
        return component().onValueChanged.AddListener(std::move(fn)), *this;
    }
    InputBuilder OnEndEdit(std::function<void(std::string)> fn) {
        return component().onEndEdit.AddListener(std::move(fn)), *this;
    }
    InputBuilder OnSubmit(std::function<void(std::string)> fn) {
        return component().onSubmit.AddListener(std::move(fn)), *this;
    }
};

class ScrollBuilder : public BuilderBase<ScrollBuilder, ScrollView> {
  public:
    using BuilderBase::BuilderBase;
    // The object the list items go under.
    SceneObject& content() const { return component().content->object(); }
    SceneObject& viewport() const { return component().viewport->object(); }
    // Scrolls along x instead of y (the content grows to the right).
    ScrollBuilder HorizontalScroll();
    ScrollBuilder Movement(ScrollView::MovementType m) { return component().movementType = m, *this; }
    ScrollBuilder Inertia(bool on, float decelerationRate = 0.135f) {
        return component().inertia = on, component().decelerationRate = decelerationRate, *this;
    }
    // Stacks the content's children along the scroll axis and sizes the content to fit them.
    ScrollBuilder ContentLayout(float spacing = 0, RectOffset padding = {});
};

class ToggleBuilder : public BuilderBase<ToggleBuilder, ::engine::Toggle> {
  public:
    using BuilderBase::BuilderBase;
    ToggleBuilder IsOn(bool on) { return component().SetIsOnWithoutNotify(on), *this; }
    ToggleBuilder Group(ToggleGroup& g) { return component().SetGroup(&g), *this; }
    ToggleBuilder OnValueChanged(std::function<void(bool)> fn) {
        return component().onValueChanged.AddListener(std::move(fn)), *this;
    }
};

class SliderBuilder : public BuilderBase<SliderBuilder, ::engine::Slider> {
  public:
    using BuilderBase::BuilderBase;
    SliderBuilder Range(float min, float max) {
        return component().SetMinValue(min), component().SetMaxValue(max), *this;
    }
    SliderBuilder WholeNumbers(bool v = true) { return component().SetWholeNumbers(v), *this; }
    SliderBuilder Value(float v) { return component().SetValueWithoutNotify(v), *this; }
    SliderBuilder OnValueChanged(std::function<void(float)> fn) {
        return component().onValueChanged.AddListener(std::move(fn)), *this;
    }
};

// An empty rectangle (add .Color to give it a background that also takes touches).
PanelBuilder Panel(SceneObject& parent, std::string name);
// A root object of the current scene.
PanelBuilder Root(std::string name);
ImageBuilder Image(SceneObject& parent, std::string name, ::engine::Color color = ::engine::Color::White());
LabelBuilder Label(SceneObject& parent, std::string name, std::string text = {});
ButtonBuilder Button(SceneObject& parent, std::string name);
// A button with a centred label child named "Text".
ButtonBuilder ButtonWithLabel(SceneObject& parent, std::string name, std::string text);
// A text field: an Image with the TextInput, a "TextArea" child holding "Placeholder" and "Text".
InputBuilder Input(SceneObject& parent, std::string name);
// A scroll view: "Viewport" (clips) holding "Content", scrolling vertically.
ScrollBuilder Scroll(SceneObject& parent, std::string name);
// A toggle: a background Image and a "Checkmark" child shown while on.
ToggleBuilder Toggle(SceneObject& parent, std::string name, bool isOn = false);
// A slider: "Background", "FillArea"/"Fill" and "HandleArea"/"Handle".
SliderBuilder Slider(SceneObject& parent, std::string name);

}  // namespace engine::ui

namespace ui = engine::ui;

/*
 * Assembles the app's buttons from a few shared steps. PrimaryButton is PillButton with a fixed
 * fill and height, and PressablePrimaryButton puts a primary button inside an animated holder.
 * Text buttons pass through StyleLabel, which sets font, colour and shrinking in one place, while
 * IconButton has an image in place of a label. Each function returns the button's builder, so
 * callers can go on chaining settings such as position or a tap handler.
 */
#include "app/kit/Buttons.h"

#include "app/kit/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace kit {

namespace {

// Shrinking runs from the label size down to the caption size; text still too long at that point
// is cut with an ellipsis. A builder without a label is left as it is.
void StyleLabel(ui::ButtonBuilder& b, engine::Color color, bool shrink) {
    if (auto* l = b.label().Get()) {
        l->fontSize = Theme::label.size;
        l->font = Theme::label.font;
        l->color = color;
        l->overflow = engine::TextOverflow::Ellipsis;
        if (shrink) {
            l->autoSize = true;
            l->minFontSize = Theme::caption.size;
            l->maxFontSize = Theme::label.size;
        }
    }
}

}  // namespace

ui::ButtonBuilder PillButton(engine::SceneObject& parent, std::string name, std::string text, engine::Color fill,
                             float width, float height) {
    auto b = ui::ButtonWithLabel(parent, std::move(name), std::move(text)).Size(width, height).Color(fill);
    // The radius follows the height passed in, so a later change of height through the builder
    // leaves the old rounding.
    if (auto* img = b.object().GetComponent<engine::Image>()) img->SetCornerRadius(Theme::PillRadius(height));
    StyleLabel(b, Theme::TextOn(fill), true);
    return b;
}

ui::ButtonBuilder PrimaryButton(engine::SceneObject& parent, std::string name, std::string text, float width) {
    return PillButton(parent, std::move(name), std::move(text), Theme::teal, width, Theme::primaryButtonHeight);
}

ui::ButtonBuilder LinkButton(engine::SceneObject& parent, std::string name, std::string text, engine::Color color,
                             float width) {
    auto b = ui::ButtonWithLabel(parent, std::move(name), std::move(text))
                 .Size(width, Theme::minTapTarget)
                 .Color(engine::Color::Clear());
    StyleLabel(b, color, true);
    return b;
}

ui::ButtonBuilder IconButton(engine::SceneObject& parent, std::string name, const std::string& icon,
                             engine::Color tint) {
    auto b = ui::Button(parent, std::move(name))
                 .Size(Theme::minTapTarget, Theme::minTapTarget)
                 .Color(engine::Color::Clear());
    ui::Image(b.object(), "Icon")
        .Sprite(Pictures::Icon(icon, Theme::iconSize, tint))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    return b;
}

void AddPressAnimation(engine::SceneObject& holder) {
    auto& animator = holder.AddComponent<engine::Animator>();
    animator.AddState("Idle", 0);
    // The curve outlives this call, so it holds a handle and does nothing once the rectangle is
    // gone.
    engine::Handle<engine::RectTransform> rect(&holder.Rect());
    auto scale = [rect](float s) {
        if (auto* r = rect.Get()) r->localScale = {s, s, 1};
    };
    // The scale dips at 0.08 s and is back to 1 at 0.2 s, just as the state ends. Idle has no
    // curve to restore it, so the last key has to be 1.
    animator.AddState("PressButton", 0.2)
        .AddCurve(scale, {{0, 1.f}, {0.08, Theme::pressedScale}, {0.2, 1.f}})
        .Then("Idle");
    animator.AddTransition("*", "PressButton", "PressButton");
}

ui::ButtonBuilder PressablePrimaryButton(engine::SceneObject& parent, std::string holderName, std::string name,
                                         std::string text, float width) {
    auto holder = ui::Panel(parent, std::move(holderName)).Size(width, Theme::primaryButtonHeight);
    AddPressAnimation(holder.object());
    // The animator scales the holder, and the button shrinks with it as its child.
    return PrimaryButton(holder.object(), std::move(name), std::move(text), width).Stretch();
}

}  // namespace kit

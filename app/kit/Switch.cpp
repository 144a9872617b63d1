/*
 * Builds a switch as a clear button with two images on it, and a labelled row around such a
 * switch. A tap only runs the caller's callback: the state and the look change when SetOn is
 * called, so the callback has to lead there.
 */
#include "app/kit/Switch.h"

#include "app/kit/Theme.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

constexpr float kKnobOutline = 4;

}  // namespace

Switch& Switch::Make(engine::SceneObject& parent, std::string name, bool on, std::function<void()> onTap) {
    auto button = ui::Button(parent, std::move(name))
                      .Size(kWidth, kHeight)
                      .Color(engine::Color::Clear())
                      .OnClick(std::move(onTap));
    auto& widget = button.object().AddComponent<Switch>();
    widget.background_ = ui::Image(button, "Background", Theme::line)
                             .Stretch()
                             .Radius(kHeight / 2)
                             .Raycast(false)
                             .component();
    // Anchored and pivoted at the right end, so x 0 is the on position.
    widget.knob_ = ui::Image(button, "Knob", Theme::white)
                       .Anchor(1, 0.5f)
                       .Pivot(1, 0.5f)
                       .Size(kHeight, kHeight)
                       .Radius(kHeight / 2)
                       .Border(kKnobOutline, Theme::line)
                       .Raycast(false)
                       .component();
    // Zero seconds puts the knob in its first place without a slide.
    widget.SetOn(on, 0);
    return widget;
}

void Switch::SetOn(bool on, float seconds) {
    on_ = on;
    if (auto* b = background_.Get()) b->color = on ? Theme::lime : Theme::line;
    if (auto* k = knob_.Get()) {
        // The travel is the pill's width less the knob's, 160 - 84 = 76, so at -76 the knob
        // touches the left end. A new width or height needs a new travel.
        const float x = on ? 0.f : -kTravel;
        auto& r = k->object().Rect();
        if (seconds > 0) {
            engine::Tween::MoveX(r, x, seconds);
        } else {
            r.anchoredPosition = {x, r.anchoredPosition.y};
        }
    }
}

Switch& SwitchRow(engine::SceneObject& parent, std::string rowName, const std::string& text, float width,
                  std::string switchName, bool on, std::function<void()> onTap) {
    auto row = ui::Panel(parent, std::move(rowName)).Size(width, Theme::listRowHeight);
    // The inset of 160 + 36 = 196 keeps the text clear of the switch; a row 804 wide leaves it
    // 608.
    ui::Label(row, "Label", text)
        .Stretch(0, 0, Switch::kWidth + Theme::space3, 0)
        .Style(Theme::body)
        .Color(Theme::ink)
        .AutoSize(Theme::caption.size, Theme::body.size)
        .Ellipsis()
        .Align(engine::TextAlign::Left)
        .Raycast(false);
    auto& toggle = Switch::Make(row, std::move(switchName), on, std::move(onTap));
    auto& r = toggle.object().Rect();
    // Anchor and pivot both sit at the middle of the right edge, so a zero offset puts the switch
    // flush with the row's end.
    r.anchorMin = r.anchorMax = {1, 0.5f};
    r.pivot = {1, 0.5f};
    r.anchoredPosition = {0, 0};
    return toggle;
}

}  // namespace kit

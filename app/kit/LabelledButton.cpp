/*
 * Builds a holder with a primary button and, beside it in the tree, the label a person reads.
 * Since the label is not a child of the button, SetLabel can move it and change its text while the
 * button stays put. The chevron is a child of the label and so travels with it. The button stays
 * disabled until a caller enables it through button().
 */
#include "app/kit/LabelledButton.h"

#include "app/kit/Buttons.h"
#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {
constexpr float kLabelWidth = 520;
constexpr float kIconSize = 56;
// The holder is taller than the button so the press animation's scale has room.
constexpr float kHolderHeight = 240;
}  // namespace

LabelledButton& LabelledButton::Build(engine::SceneObject& parent, std::string name, std::string buttonName,
                                      std::string text, float width, engine::Vec2 labelAt) {
    auto holder = ui::Panel(parent, std::move(name)).Size(width, kHolderHeight);
    // The animation goes on the holder, not on the button, so that the label is part of what it
    // moves.
    AddPressAnimation(holder.object());
    auto& self = holder.object().AddComponent<LabelledButton>();
    // The button's own label stays empty: the holder's label is the one a person reads.
    auto button = PrimaryButton(holder, std::move(buttonName), "", width).Interactable(false);
    self.button_ = button;
    // An empty panel of no size that holds child index 1, which keeps the label at index 2.
    ui::Panel(holder, "Shade").Size(0, 0);
    auto label = ui::Label(holder, "Label", std::move(text))
                     .Anchor(0, 1)
                     .Size(kLabelWidth, Theme::LineHeight(Theme::label))
                     .At(labelAt.x, labelAt.y)
                     .Style(Theme::label)
                     .Center()
                     .Color(Theme::TextOn(Theme::teal))
                     .Raycast(false);
    self.label_ = label;
    // From the label's centre, 520 / 2 + 56 / 2 = 288 puts the icon's left edge exactly on the
    // label's right edge, however short the text is.
    self.icon_ = ui::Image(label, "Icon")
                     .Sprite(Pictures::Icon("chevronRight", kIconSize, Theme::TextOn(Theme::teal)))
                     .Size(kIconSize, kIconSize)
                     .At(kLabelWidth / 2 + kIconSize / 2, 0)
                     .Raycast(false);
    return self;
}

// `at` is measured like Build's `labelAt`, from the holder's top left corner. It replaces the old
// position rather than adding to it, and if the label is gone the call does nothing.
void LabelledButton::SetLabel(const std::string& text, bool iconShown, engine::Vec2 at) {
    auto* l = label_.Get();
    if (!l) return;
    l->SetText(text);
    l->object().Rect().anchoredPosition = at;
    if (auto* icon = icon_.Get()) icon->SetActive(iconShown);
}

}  // namespace kit

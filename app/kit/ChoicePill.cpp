/*
 * Builds a pill-shaped option and switches it between chosen and not chosen. Build creates the
 * button, label and check mark and stores handles to them; SetSelected then changes only font
 * weight, fill opacity and the mark's visibility. Nothing here reacts to a tap, so the owner
 * decides which pill is selected.
 */
#include "app/kit/ChoicePill.h"

#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {
constexpr float kMarkSize = 48;
}  // namespace

ChoicePill& ChoicePill::Build(engine::SceneObject& parent, std::string name, std::string text,
                              engine::Color fill, engine::Color labelColor, float width) {
    const float height = Theme::secondaryButtonHeight;
    auto pill = ui::Button(parent, std::move(name)).Size(width, height).Color(fill);
    auto& self = pill.object().AddComponent<ChoicePill>();
    self.button_ = pill;
    auto* image = pill.object().GetComponent<engine::Image>();
    image->SetCornerRadius(Theme::PillRadius(height));
    self.image_ = image;
    // The label keeps clear of the mark on the right.
    self.label_ = ui::Label(pill, "Text", std::move(text))
                      .Stretch(Theme::space2, 0, Theme::space2 + kMarkSize, 0)
                      .Center()
                      .Style(Theme::label)
                      .Color(labelColor)
                      .Wrap(false)
                      .AutoSize(Theme::caption.size, Theme::label.size)
                      .Ellipsis()
                      .Raycast(false);
    // Positions count from the pill's centre. With a width of 600 and a space2 of 16, the mark
    // would sit at 300 - 16 - 24 = 260.
    self.mark_ = ui::Image(pill, "Mark")
                     .Sprite(Pictures::Icon("check", kMarkSize, labelColor))
                     .Size(kMarkSize, kMarkSize)
                     .At(width / 2 - Theme::space2 - kMarkSize / 2, 0)
                     .Raycast(false);
    // Applies the unselected look at once; otherwise the mark would show from the start.
    self.SetSelected(false);
    return self;
}

void ChoicePill::SetSelected(bool selected) {
    selected_ = selected;
    if (auto* l = label_.Get()) l->font = selected ? engine::Font::Bold : engine::Font::Light;
    // Only alpha changes, so the pill keeps the hue given to Build.
    if (auto* i = image_.Get()) i->color.a = selected ? selectedAlpha : unselectedAlpha;
    if (auto* m = mark_.Get()) m->SetActive(selected);
}

}  // namespace kit

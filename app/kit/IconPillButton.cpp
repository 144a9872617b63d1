/*
 * Builds a pill button with an icon and a label, placed by hand so that they look right while the
 * layout group is off. The group is configured in advance, and a caller only has to enable it to
 * have the two centred together.
 */
#include "app/kit/IconPillButton.h"

#include "app/kit/Pictures.h"

namespace kit {

ui::ButtonBuilder IconPillButton(engine::SceneObject& parent, std::string name, const std::string& icon,
                                 std::string text, engine::Color fill, float width, float height) {
    auto b = ui::Button(parent, std::move(name)).Color(fill).Size(width, height);
    if (auto* image = b.object().GetComponent<engine::Image>()) image->SetCornerRadius(Theme::PillRadius(height));
    auto& layout = b.object().AddComponent<engine::HorizontalLayoutGroup>();
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    layout.spacing = Theme::space2;
    layout.SetEnabled(false);
    // One ink, chosen to suit the fill, serves both the icon and the label.
    const engine::Color ink = Theme::TextOn(fill);
    // Measured from the pill's centre, this puts the icon's left edge `space4` in from the pill's
    // left end. The preferred size is there for the layout group.
    ui::Image(b, "Icon")
        .Sprite(Pictures::Icon(icon, Theme::iconSize, ink))
        .Size(Theme::iconSize, Theme::iconSize)
        .Preferred(Theme::iconSize, Theme::iconSize)
        .At(-width / 2 + Theme::space4 + Theme::iconSize / 2, 0)
        .Raycast(false);
    // The icon's width and its margin are taken off both sides, so the label stays centred in the
    // pill without running under the icon.
    ui::Label(b, "Label", std::move(text))
        .Style(Theme::label)
        .Center()
        .Color(ink)
        .Size(width - 2 * (Theme::space4 + Theme::iconSize), Theme::LineHeight(Theme::label))
        .Raycast(false);
    return b;
}

}  // namespace kit

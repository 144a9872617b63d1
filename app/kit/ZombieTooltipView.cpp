// Builds the tooltip bubble: a rounded background holding the text and, left of it, the frame.
#include "app/kit/Theme.h"
#include "app/kit/ZombieTooltip.h"
#include "engine/ui/Builder.h"

ZombieTooltip& ZombieTooltip::Build(engine::SceneObject& parent, std::string name, std::string firstText) {
    // Made inactive so the tooltip finds its parts and shows its first text once they exist.
    auto tip = ui::Panel(parent, std::move(name)).Size(0, 0).Active(false);
    auto background = ui::Image(tip, "Background", Theme::tealDeep).Radius(Theme::cardRadius);
    ui::Label(background, "Text")
        .Font(Theme::caption.font)
        .FontSize(Theme::caption.size)
        .Wrap(false)
        .Color(Theme::white);
    ui::Image(background, "Frame", Theme::lime).Size(72, 72).Radius(36);
    auto& tooltip = tip.object().AddComponent<ZombieTooltip>();
    tooltip.myText = std::move(firstText);
    tip.object().SetActive(true);
    return tooltip;
}

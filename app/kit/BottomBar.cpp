/*
 * Turns a list of tab specs into a row of buttons and keeps a handle to each part that changes
 * with selection. Build creates the row in its unselected look and fills tabs_, which every later
 * call works from. SetCurrent then runs each tab through Paint, and AddDot looks one up with Find
 * to hang a marker on its icon. Colours are read from the bar component, so it is added before the
 * tabs are made.
 */
#include "app/kit/BottomBar.h"

#include "app/kit/Pictures.h"
#include "app/kit/Screen.h"
#include "app/kit/Text.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Builder.h"

namespace kit {

BottomBar& BottomBar::Build(engine::SceneObject& parent, const std::vector<TabSpec>& tabs) {
    const float height = Theme::bottomBarHeight + Theme::bottomSafeArea;
    // Size(0, ...): the screen's width exactly (a stretched rectangle adds its width delta). The
    // tabs stand side by side from the left edge, each an equal share of the width.
    auto nav = ui::Image(parent, "Nav", Theme::white)
                   .Anchors({0, 0}, {1, 0})
                   .Pivot(0.5f, 0)
                   .Size(0, height)
                   .At(0, 0);
    auto& bar = nav.object().AddComponent<BottomBar>();
    ui::Image(nav, "Line", Theme::line)
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .Size(0, 2)
        .At(0, 0)
        .Raycast(false);

    // An empty list takes the full width instead of dividing by zero. On a screen 1080 wide, four
    // tabs would get 270 each, with centres at 135, 405, 675 and 945.
    const float width = tabs.empty() ? Screen::width : Screen::width / static_cast<float>(tabs.size());
    float left = 0;
    for (const auto& spec : tabs) {
        // Placed while the bar is hidden too, so a tab is where it shows from its first frame.
        auto button = ui::Button(nav, spec.name)
                          .Anchor(0, 1)
                          .Pivot(0.5f, 1)
                          .Size(width, Theme::bottomBarHeight)
                          .At(left + width / 2, 0)
                          .Color(engine::Color::Clear());
        left += width;
        if (spec.onTap) button.OnClick(spec.onTap);
        Tab tab;
        tab.name = spec.name;
        tab.button = &button.component();
        tab.background = ui::Image(button, "Background", bar.notSelectedColor)
                             .Size(width - Theme::space2, Theme::bottomBarHeight - Theme::space2)
                             .Radius(Theme::cardRadius)
                             .Raycast(false)
                             .component();
        // Both tints are fixed here. Changing the bar's colours afterwards reaches fills and
        // labels at the next SetCurrent, but not these sprites.
        tab.sprites = {Pictures::Icon(spec.icon, Theme::iconSize, Theme::tealDeep),
                       Pictures::Icon(spec.icon, Theme::iconSize, bar.notSelectedColor)};
        tab.icon = ui::Image(button, "Icon")
                       .Sprite(tab.sprites[0])
                       .Size(Theme::iconSize, Theme::iconSize)
                       .At(0, Theme::space3)
                       .Raycast(false)
                       .component();
        tab.label = Text(button.object(), "Label", spec.text, Theme::caption, bar.selectedColor)
                        .Size(width - Theme::space1, Theme::LineHeight(Theme::caption))
                        .At(0, -Theme::iconSize / 2 - Theme::space1)
                        .AutoSize(Theme::caption.size * 0.8f, Theme::caption.size)
                        .component();
        bar.tabs_.push_back(std::move(tab));
    }
    return bar;
}

// The first match wins if names repeat, whereas SetCurrent paints every match. The pointer leads
// into tabs_, so it must not outlive the bar.
const BottomBar::Tab* BottomBar::Find(std::string_view name) const {
    for (const auto& tab : tabs_) {
        if (tab.name == name) return &tab;
    }
    return nullptr;
}

// Each handle is checked on its own, so a part that has been destroyed does not stop the others
// from being repainted.
void BottomBar::Paint(Tab& tab, bool current) {
    if (auto* background = tab.background.Get()) background->color = current ? selectedColor : notSelectedColor;
    if (auto* label = tab.label.Get()) label->color = current ? notSelectedColor : selectedColor;
    if (auto* icon = tab.icon.Get()) icon->SetSprite(tab.sprites[current ? 1 : 0]);
}

void BottomBar::SetCurrent(std::string_view name) {
    // Repainting the whole row means no previous tab has to be remembered.
    for (auto& tab : tabs_) Paint(tab, tab.name == name);
}

engine::SceneObject* BottomBar::AddDot(std::string_view name) {
    const auto* tab = Find(name);
    auto* icon = tab ? tab->icon.Get() : nullptr;
    if (!icon) return nullptr;
    // Parented to the icon so that it follows the icon's top right corner. Every call makes a new
    // dot, so callers should keep the returned object and switch that one on and off.
    auto dot = ui::Image(icon->object(), "RedDot", Theme::alert)
                   .Size(Theme::space2, Theme::space2)
                   .Radius(Theme::space2 / 2)
                   .Anchor(1, 1)
                   .At(0, 0)
                   .Raycast(false)
                   .Active(false);
    return &dot.object();
}

}  // namespace kit

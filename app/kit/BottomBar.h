#pragma once
// The bottom navigation bar: tabs side by side on white above the bottom safe area, each a button
// holding its background (child 0), its icon (child 1) and its label (child 2). The bar owns the
// tabs' look: one colour rule paints the current tab and every other tab alike.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/Theme.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class BottomBar : public engine::Behaviour {
  public:
    struct TabSpec {
        std::string name;  // the tab's object name
        std::string icon;  // the icon table's name
        std::string text;  // the label
        std::function<void()> onTap;
    };
    struct Tab {
        std::string name;
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Image> background, icon;
        engine::Handle<engine::Label> label;
        // [0] the icon of a tab that is not current, [1] of the current one.
        std::array<std::shared_ptr<engine::media::Sprite>, 2> sprites;
    };

    // The colour rule: the current tab is filled with `selectedColor` and its label written in
    // `notSelectedColor`; every other tab the reverse, so each label contrasts with its own fill.
    engine::Color selectedColor = Theme::teal;
    engine::Color notSelectedColor = Theme::white;

    // Builds the bar "Nav" at the foot of `parent` with `tabs` left to right, none current.
    static BottomBar& Build(engine::SceneObject& parent, const std::vector<TabSpec>& tabs);

    // Paints tab `name` current and every other tab not; an unknown name paints none current.
    void SetCurrent(std::string_view name);
    // The unread dot on the icon of tab `name` (hidden); nothing for an unknown tab.
    engine::SceneObject* AddDot(std::string_view name);

    const std::vector<Tab>& Tabs() const { return tabs_; }
    const Tab* Find(std::string_view name) const;

  private:
    void Paint(Tab& tab, bool current);
    std::vector<Tab> tabs_;
};

}  // namespace kit

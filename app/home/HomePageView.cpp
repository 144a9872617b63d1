// The home page's screen: the greeting under the top safe area (the plan and the popups come
// with the home subsystem).
#include "app/core/Theme.h"
#include "app/home/HomePage.h"
#include "engine/ui/Builder.h"

void HomePage::Build(engine::SceneObject& page) {
    greeting = ui::Label(page, "Greeting")
                   .Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -Theme::topSafeArea - Theme::space4)
                   .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::title.lineHeight())
                   .FontSize(Theme::title.size)
                   .Font(Theme::title.font)
                   .Color(Theme::ink)
                   .AutoSize(Theme::caption.size, Theme::title.size)
                   .Ellipsis()
                   .component();
}

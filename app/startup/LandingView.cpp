// The landing canvas's own screen: the welcome screen with its carousel slides. The sign-in,
// onboarding and pairing screens are added by their flows' builders.
#include "app/core/Theme.h"
#include "app/startup/LandingManager.h"
#include "engine/ui/Builder.h"

void LandingManager::BuildScreens(engine::SceneObject& root) {
    auto welcome = ui::Panel(root, "LandingCanvasGroup").Stretch().Alpha(1);
    ui::Image(welcome, "Background", Theme::paper).Stretch();
    LandingCanvasGroup = &welcome.object();
    auto slides = ui::Panel(welcome, "Carousel").Stretch(0, Theme::space8 * 4, 0, Theme::topSafeArea);
    carouselImages.clear();
    for (int i = 0; i < 3; ++i) {
        auto slide = ui::Image(slides, "Slide" + std::to_string(i))
                         .Size(engine::Screen::width - 2 * Theme::pageMargin, engine::Screen::width)
                         .PreserveAspect()
                         .Raycast(false)
                         .Active(i == 0);
        carouselImages.push_back(slide.component());
    }
    welcome.object().SetActive(false);
}

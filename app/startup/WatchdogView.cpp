// The no-connection screen and the forced-update page with its detail panel.
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/startup/ForceUpdate.h"
#include "app/startup/IntroWidgets.h"
#include "app/startup/LandingManager.h"
#include "app/startup/Pictures.h"

namespace {

constexpr float kBadge = 288;
constexpr int kOnTop = 200;  // above every page and the loading overlay

}  // namespace

void LandingManager::BuildNoConnectionScreen(engine::SceneObject& parent) {
    using namespace IntroWidgets;
    auto screen = ui::Panel(parent, "noConnectionCanvas").Stretch().Color(Theme::paper).Canvas(kOnTop);
    IconBadge(screen, "Icon", "offline", kBadge, Theme::teal, Theme::white).At(0, 420);
    Text(screen, "Title", LxLocManager::text("Intro/noConnectionTitle"), Theme::title, Theme::ink, 2)
        .At(0, 120);
    Text(screen, "Body", LxLocManager::text("Intro/noConnectionBody"), Theme::body, Theme::inkSoft, 3)
        .At(0, -110);
    auto button =
        PillButton(screen, "reOpenAppButton", LxLocManager::text("Intro/reopen"),
                   engine::Screen::width - 2 * Theme::pageMargin, Theme::primaryButtonHeight, Theme::teal)
            .Anchor(0.5f, 0)
            .At(0, Theme::bottomSafeArea + Theme::space8 + Theme::primaryButtonHeight / 2);
    reOpenAppButton = &button.component();
    noConnectionCanvas = &screen.object();
    screen.object().SetActive(false);
}

ForceUpdate& ForceUpdate::Build(engine::SceneObject& parent) {
    using namespace IntroWidgets;
    const float width = engine::Screen::width - 2 * Theme::pageMargin;
    auto page = ui::Panel(parent, "ForceUpdate").Stretch().Color(Theme::paper).Canvas(kOnTop);
    // Built hidden: the page wires its buttons when it first shows.
    page.object().SetActive(false);
    auto& controller = page.object().AddComponent<ForceUpdate>();
    // The badge leads to the store too: a person taps the picture as readily as the button.
    auto badge = ui::Button(page, "mainCTA2").Size(kBadge, kBadge).At(0, 420).Color(Theme::lime);
    if (auto* img = badge.object().GetComponent<engine::Image>()) img->SetCornerRadius(kBadge / 2);
    ui::Image(badge, "Icon")
        .Sprite(Pictures::Icon("update", kBadge / 2, Theme::ink))
        .Size(kBadge / 2, kBadge / 2)
        .Raycast(false);
    Text(page, "Title", LxLocManager::text("Intro/updateTitle"), Theme::title, Theme::ink, 2).At(0, 120);
    Text(page, "Body", LxLocManager::text("Intro/updateBody"), Theme::body, Theme::inkSoft, 3).At(0, -110);
    const float bottom = Theme::bottomSafeArea + Theme::space4;
    auto small = TextButton(page, "smallCTA", LxLocManager::text("Intro/updateWhy"), Theme::teal)
                     .Anchor(0.5f, 0)
                     .At(0, bottom + Theme::minTapTarget / 2);
    auto main = PillButton(page, "mainCTA1", LxLocManager::text("Intro/updateNow"), width,
                           Theme::primaryButtonHeight, Theme::teal)
                    .Anchor(0.5f, 0)
                    .At(0, bottom + Theme::minTapTarget + Theme::space2 + Theme::primaryButtonHeight / 2);
    controller.mainCTA1 = &main.component();
    controller.mainCTA2 = &badge.component();
    controller.smallCTA = &small.component();

    auto detail = ui::Panel(parent, "detailPopup").Stretch().Color(Theme::paper).Canvas(kOnTop);
    IconBadge(detail, "Icon", "info", kBadge, Theme::teal, Theme::white).At(0, 420);
    Text(detail, "Title", LxLocManager::text("Intro/updateDetailTitle"), Theme::title, Theme::ink, 2)
        .At(0, 120);
    Text(detail, "Body", LxLocManager::text("Intro/updateDetailBody"), Theme::body, Theme::inkSoft, 5)
        .At(0, -160);
    auto again = PillButton(detail, "UpdateNow", LxLocManager::text("Intro/updateNow"), width,
                            Theme::primaryButtonHeight, Theme::teal)
                     .Anchor(0.5f, 0)
                     .At(0, bottom + Theme::minTapTarget + Theme::space2 + Theme::primaryButtonHeight / 2);
    again.OnClick([] {
        if (auto* store = GlobalDataStore::Instance.Get()) store->OpenGooglePlay();
    });
    controller.detailPopup = &detail.object();
    detail.object().SetActive(false);
    return controller;
}

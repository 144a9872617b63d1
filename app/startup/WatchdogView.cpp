// The no-connection screen and the forced-update page with its detail panel.
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/kit/Avatar.h"
#include "app/kit/Buttons.h"
#include "app/kit/Pictures.h"
#include "app/kit/Text.h"
#include "app/startup/ForceUpdate.h"
#include "app/startup/LandingManager.h"

namespace {

constexpr float kBadge = 288;
// Above every page and the loading overlay, which stays up over an outdated build.
constexpr int kOnTop = 1100;

const float kBottom = Theme::bottomSafeArea + Theme::space4;
// The main button's centre, above the small text button's row.
const float kMainButtonY = kBottom + Theme::minTapTarget + Theme::space2 + Theme::primaryButtonHeight / 2;

// A full-screen message: a hidden page with a title and a text under its picture.
ui::PanelBuilder MessagePage(engine::SceneObject& parent, std::string name, const std::string& title,
                             const std::string& body, int bodyLines) {
    auto page = ui::Panel(parent, std::move(name)).Stretch().Color(Theme::paper).Canvas(kOnTop);
    page.object().SetActive(false);
    kit::Text(page, "Title", title, Theme::title, Theme::ink, 2).At(0, 120);
    kit::Text(page, "Body", body, Theme::body, Theme::inkSoft, bodyLines)
        .At(0, -(Theme::LineHeight(Theme::title) / 2 +
                 static_cast<float>(bodyLines) * Theme::LineHeight(Theme::body) / 2));
    return page;
}

}  // namespace

void LandingManager::BuildNoConnectionScreen(engine::SceneObject& parent) {
    auto screen = MessagePage(parent, "noConnectionCanvas", LxLocManager::text("Intro/noConnectionTitle"),
                              LxLocManager::text("Intro/noConnectionBody"), 3);
    kit::IconBadge(screen, "Icon", "offline", kBadge, Theme::teal, Theme::white).At(0, 420);
    reOpenAppButton = &kit::PrimaryButton(screen, "reOpenAppButton", LxLocManager::text("Intro/reopen"))
                           .Anchor(0.5f, 0)
                           .At(0, kMainButtonY)
                           .component();
    noConnectionCanvas = &screen.object();
}

ForceUpdate& ForceUpdate::Build(engine::SceneObject& parent) {
    // Built hidden: the page wires its buttons when it first shows.
    auto page = MessagePage(parent, "ForceUpdate", LxLocManager::text("Intro/updateTitle"),
                            LxLocManager::text("Intro/updateBody"), 3);
    auto& controller = page.object().AddComponent<ForceUpdate>();
    // The badge leads to the store too: a person taps the picture as readily as the button.
    auto badge = ui::Button(page, "mainCTA2").Size(kBadge, kBadge).At(0, 420).Color(Theme::lime);
    if (auto* img = badge.object().GetComponent<engine::Image>()) img->SetCornerRadius(kBadge / 2);
    ui::Image(badge, "Icon")
        .Sprite(Pictures::Icon("update", kBadge / 2, Theme::ink))
        .Size(kBadge / 2, kBadge / 2)
        .Raycast(false);
    auto small = kit::LinkButton(page, "smallCTA", LxLocManager::text("Intro/updateWhy"), Theme::teal,
                                 kit::Screen::contentWidth)
                     .Anchor(0.5f, 0)
                     .At(0, kBottom + Theme::minTapTarget / 2);
    controller.mainCTA1 = &kit::PrimaryButton(page, "mainCTA1", LxLocManager::text("Intro/updateNow"))
                               .Anchor(0.5f, 0)
                               .At(0, kMainButtonY)
                               .component();
    controller.mainCTA2 = &badge.component();
    controller.smallCTA = &small.component();

    auto detail = MessagePage(parent, "detailPopup", LxLocManager::text("Intro/updateDetailTitle"),
                              LxLocManager::text("Intro/updateDetailBody"), 5);
    kit::IconBadge(detail, "Icon", "info", kBadge, Theme::teal, Theme::white).At(0, 420);
    kit::PrimaryButton(detail, "UpdateNow", LxLocManager::text("Intro/updateNow"))
        .Anchor(0.5f, 0)
        .At(0, kMainButtonY)
        .OnClick([] {
            if (auto* store = GlobalDataStore::Instance.Get()) store->OpenGooglePlay();
        });
    controller.detailPopup = &detail.object();
    return controller;
}

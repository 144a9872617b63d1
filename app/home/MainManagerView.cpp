// The dashboard's objects on the home page: the click blocker, the four floating panels parked
// below the screen, and the hidden testing control with its label. The panels' contents are
// filled by their own controllers (poll, check-in, packs and games).
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/MainManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/PackPanel.h"
#include "app/kit/Screen.h"
#include "app/kit/Text.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutElement.h"

namespace {

constexpr float kParkedY = -2500;

}  // namespace

void MainManager::Build(engine::SceneObject& page) {
    thisCanvasGroup = &(page.GetComponent<engine::AlphaGroup>() ? *page.GetComponent<engine::AlphaGroup>()
                                                                : page.AddComponent<engine::AlphaGroup>());

    // Behind the poll panel while it is open: it takes the touches meant for the home page.
    // The panels lie over the home tab's column and keep their own places.
    auto blocker = ui::Image(page, "ClickBlocker", engine::Color::Clear()).Stretch().IgnoreLayout();
    blocker->enabled = false;
    clickBlocker = blocker;

    // The poll and its results build their own screens, with their close buttons, into their
    // panels.
    auto poll = ui::Panel(page, "Poll").Size(kit::Screen::width, kit::Screen::height).At(0, kParkedY).IgnoreLayout();
    floatingPoll = &poll.rect();
    poll.object().AddComponent<DailyPollManager>().Build(poll.object());
    BuildPollResults(page);
    if (auto* results = floatingPollResults.Get()) {
        if (!results->GetComponent<engine::LayoutElement>()) results->AddComponent<engine::LayoutElement>();
        results->GetComponent<engine::LayoutElement>()->ignoreLayout = true;
        // Two primary buttons along the panel's foot.
        auto ping = kit::PrimaryButton(*results, "PingPartner", LxLocManager::text("Home/pingPartner"))
                        .Anchor(0.5f, 0)
                        .Pivot(0.5f, 0)
                        .At(0, Theme::bottomSafeArea + Theme::primaryButtonHeight + 2 * Theme::space2);
        pingPartnerBtn = &ping.component();
        pingPartnerText = ping.label();
        auto chat = kit::PrimaryButton(*results, "ChatAboutIt", LxLocManager::text("DailyPoll/dpChat"))
                        .Anchor(0.5f, 0)
                        .Pivot(0.5f, 0)
                        .At(0, Theme::bottomSafeArea + Theme::space2);
        chatAboutItButton = chat;
        chatAboutItText = chat.label();
    }

    // The pack/game panel fades in and out; closed, only its inactive parts remain, so it takes
    // no touch.
    engine::Handle<MainManager> self(this);
    auto& pack = kit::PackPanel::Build(page, [self] {
        if (auto* me = self.Get()) me->CloseFloating("");
    });
    packPanel = &pack;
    floatingPackResults = &pack.object().Rect();

    // The check-in builds its own sheet, with its close and save bar, into its panel.
    auto checkIn =
        ui::Panel(page, "DailyCheckIn").Size(kit::Screen::width, kit::Screen::height).At(0, kParkedY).IgnoreLayout();
    floatingDailyCheckIn = &checkIn.rect();
    checkIn.object().AddComponent<DailyCheckIn>().Build(checkIn.object());

    // Diagnostics for testers: the label the hidden control shows after ten quick taps.
    auto info = kit::Text(page, "TestingInfo", "", Theme::caption, Theme::inkSoft, 3)
                    .Anchor(0.5f, 0)
                    .Pivot(0.5f, 0)
                    .At(0, Theme::bottomBarHeight + Theme::bottomSafeArea + Theme::space2)
                    .IgnoreLayout();
    info.object().SetActive(false);
    testingInfoText = &info.object();
    ui::Button(page, "TestingControl")
        .Anchor(0, 1)
        .Pivot(0, 1)
        .Size(Theme::minTapTarget, Theme::topSafeArea)
        .At(0, 0)
        .Color(engine::Color::Clear())
        .IgnoreLayout()
        .OnClick([self] {
            if (auto* me = self.Get()) me->CheatingOnButtonClick();
        });
}

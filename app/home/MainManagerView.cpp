// The dashboard's objects on the home page: the click blocker, the four floating panels parked
// below the screen, and the hidden testing control with its label. The panels' contents are
// filled by their own controllers (poll, check-in, packs and games).
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/MainManager.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kParkedY = -2500;
constexpr float kTileSize = 510;

ui::ButtonBuilder PrimaryButton(engine::SceneObject& parent, const char* name, const std::string& text,
                                float y) {
    auto button = ui::ButtonWithLabel(parent, name, text)
                      .Anchor(0.5f, 0)
                      .Pivot(0.5f, 0)
                      .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::primaryButtonHeight)
                      .At(0, y)
                      .Color(Theme::teal)
                      .LabelColor("#FFFFFF")
                      .FontSize(Theme::label.size)
                      .Bold();
    // Buttons are pills.
    if (auto* image = button.object().GetComponent<engine::Image>())
        image->SetCornerRadius(Theme::PillRadius(Theme::primaryButtonHeight));
    return button;
}

}  // namespace

void MainManager::Build(engine::SceneObject& page) {
    thisCanvasGroup = &(page.GetComponent<engine::AlphaGroup>() ? *page.GetComponent<engine::AlphaGroup>()
                                                                : page.AddComponent<engine::AlphaGroup>());

    // Behind the poll panel while it is open: it takes the touches meant for the home page.
    auto blocker = ui::Image(page, "ClickBlocker", engine::Color::Clear()).Stretch();
    blocker->enabled = false;
    clickBlocker = blocker;

    // The poll and its results build their own screens, with their close buttons, into their
    // panels.
    auto poll = ui::Panel(page, "Poll").Size(engine::Screen::width, engine::Screen::height).At(0, kParkedY);
    floatingPoll = &poll.rect();
    poll.object().AddComponent<DailyPollManager>().Build(poll.object());
    BuildPollResults(page);
    if (auto* results = floatingPollResults.Get()) {
        pingPartnerBtn =
            PrimaryButton(*results, "PingPartner", LxLocManager::text("Home/pingPartner"),
                          Theme::bottomSafeArea + Theme::primaryButtonHeight + 2 * Theme::space2);
        auto chat = PrimaryButton(*results, "ChatAboutIt", LxLocManager::text("DailyPoll/dpChat"),
                                  Theme::bottomSafeArea + Theme::space2);
        chatAboutItButton = chat;
        chatAboutItText = chat.label();
    }

    // The pack/game panel: a backdrop (with a second image), a header, the content (three
    // sections and the opened category's tile with its picture) and the game view last. It fades
    // in and out; closed, only its inactive parts remain, so it takes no touch.
    auto pack = ui::Panel(page, "PackContainer").Stretch().Alpha(0, false, false);
    floatingPackResults = &pack.rect();
    auto backdrop = ui::Image(pack, "Backdrop", Theme::paper).Stretch();
    backdrop->enabled = false;
    auto backdropTop = ui::Image(backdrop, "BackdropTop", Theme::paper)
                           .Anchors({0, 1}, {1, 1})
                           .Pivot(0.5f, 1)
                           .Size(0, 885)
                           .At(0, 0);
    backdropTop->enabled = false;
    auto header = ui::Panel(pack, "Header")
                      .Anchors({0, 1}, {1, 1})
                      .Pivot(0.5f, 1)
                      .Size(0, Theme::topSafeArea + Theme::minTapTarget);
    auto closeButton = ui::Button(header, "Close")
                           .Anchor(1, 0)
                           .Pivot(1, 0)
                           .Size(Theme::minTapTarget, Theme::minTapTarget)
                           .At(-Theme::pageMargin + Theme::space2, 0)
                           .Color(engine::Color::Clear());
    ui::Image(closeButton, "Icon")
        .Sprite(Pictures::Icon("close", Theme::iconSize, Theme::inkSoft))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    engine::Handle<MainManager> self(this);
    closeButton.OnClick([self] {
        if (auto* me = self.Get()) me->CloseFloating("");
    });
    header.object().SetActive(false);
    auto content = ui::Panel(pack, "Content").Stretch();
    for (int i = 0; i < 3; ++i) {
        ui::Panel(content, "Section" + std::to_string(i)).Stretch().Active(false);
    }
    auto packTop = ui::Panel(content, "PackTop").Anchor(0.5f, 1).Pivot(0.5f, 1).Size(kTileSize, kTileSize);
    ui::Image(packTop, "TopImage", Theme::teal)
        .Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .Size(kTileSize, kTileSize)
        .Raycast(false);
    content.object().SetActive(false);
    ui::Panel(pack, "GameView").Stretch().Active(false);

    // The check-in builds its own sheet, with its close and save bar, into its panel.
    auto checkIn =
        ui::Panel(page, "DailyCheckIn").Size(engine::Screen::width, engine::Screen::height).At(0, kParkedY);
    floatingDailyCheckIn = &checkIn.rect();
    checkIn.object().AddComponent<DailyCheckIn>().Build(checkIn.object());

    // Diagnostics for testers: the label the hidden control shows after ten quick taps.
    auto info = ui::Label(page, "TestingInfo")
                    .Anchor(0.5f, 0)
                    .Pivot(0.5f, 0)
                    .At(0, Theme::bottomBarHeight + Theme::bottomSafeArea + Theme::space2)
                    .Size(engine::Screen::width - 2 * Theme::pageMargin, 3 * Theme::LineHeight(Theme::caption))
                    .FontSize(Theme::caption.size)
                    .Wrap()
                    .Center()
                    .Color(Theme::inkSoft)
                    .Raycast(false);
    info.object().SetActive(false);
    testingInfoText = &info.object();
    ui::Button(page, "TestingControl")
        .Anchor(0, 1)
        .Pivot(0, 1)
        .Size(Theme::minTapTarget, Theme::topSafeArea)
        .At(0, 0)
        .Color(engine::Color::Clear())
        .OnClick([self] {
            if (auto* me = self.Get()) me->CheatingOnButtonClick();
        });
}

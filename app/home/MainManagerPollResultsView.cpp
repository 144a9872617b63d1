// Builds the dashboard's poll results panel: the question, both partners side by side (name,
// option, bonus answer) and the bar chart of every vote.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DailyPollManager.h"
#include "app/kit/Screen.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/home/MainManager.h"
#include "app/kit/ProfileUI.h"
#include "app/kit/Avatar.h"
#include "app/kit/Buttons.h"
#include "app/kit/Fields.h"
#include "app/kit/Popup.h"
#include "app/kit/Text.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

#include <tuple>

namespace {

constexpr float kW = kit::Screen::width;
constexpr float kH = kit::Screen::height;
constexpr float kInner = kit::Screen::contentWidth;
constexpr float kColumn = kInner / 2 - Theme::space2;
constexpr float kAvatar = 144;

}  // namespace

void MainManager::BuildPollResults(engine::SceneObject& root) {
    // A full-screen page once open, so its corners stay square. Its parts stand in one column
    // below the close button's row; the dashboard puts its buttons at the page's foot.
    auto panel = ui::Image(root, "PollResults", Theme::paper).Size(kW, kH).At(0, -2500);
    panel->SetCornerRadius(0);
    panel.object().SetActive(false);
    floatingPollResults = panel.object();

    const float rowY = -Theme::topSafeArea - Theme::minTapTarget / 2;
    kit::IconButton(panel, "Close", "close", Theme::ink)
        .Anchor(0, 1)
        .Pivot(0, 0.5f)
        .At(Theme::pageMargin, rowY)
        .OnClick([] {
            if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
        });
    auto badge = ui::Image(panel, "XpBadge", Theme::lime)
                     .Size(169.5f, 69)
                     .Radius(34.5f)
                     .Anchor(1, 1)
                     .Pivot(1, 0.5f)
                     .At(-Theme::pageMargin, rowY)
                     .Raycast(false);
    // The badge as the poll panel shows it: the star at its left end, the points at its right end.
    ui::Image(badge, "Icon").Sprite(Pictures::Icon("star", 48, Theme::ink), {48, 48}).Size(48, 48).Anchor(0, 0.5f).Pivot(0, 0.5f).At(Theme::space1, 0).Raycast(false);
    auto xp = ui::Label(badge, "Xp")
                  .Style(Theme::label)
                  .AutoSize(Theme::caption.size, Theme::label.size)
                  .Wrap(false)
                  .Align(engine::TextAlign::Right)
                  .Color(Theme::ink)
                  .Size(98, 69)
                  .Anchor(1, 0.5f)
                  .Pivot(1, 0.5f)
                  .At(-Theme::space2, 0)
                  .Raycast(false);
    // The poll's controller is built beside this panel and may not have taken its Instance yet.
    if (auto* poll = root.GetComponentInChildren<DailyPollManager>(true)) poll->xpResultScreenText = xp;
    auto body = ui::Panel(panel, "Body")
                    .Stretch()
                    .Vertical(Theme::space2, {0, 0, Theme::topSafeArea + Theme::minTapTarget + Theme::space1, 0},
                              false, engine::TextAnchor::UpperCenter);
    kit::Text(body, "Kicker", LxLocManager::text("DailyPoll/resultsTitle"), Theme::label, Theme::tealText);
    // Two lines of question leave the five bars room above the panel's two buttons.
    theQuestion = kit::Text(body, "TheQuestion", "", Theme::heading, Theme::ink, 2)
                      .AutoSize(Theme::body.size, Theme::heading.size)
                      .component();

    // Me on the left in my colour, the partner on the right in theirs: avatar, name, a two-line
    // answer and a two-line bonus answer, each pair a row of the card's grid.
    const float kCardH = 2 * Theme::cardPadding + kAvatar + Theme::space2 + Theme::LineHeight(Theme::label) +
                         2 * Theme::space1 + 2 * Theme::LineHeight(Theme::body) + 2 * Theme::LineHeight(Theme::caption);
    auto card = ui::Image(body, "Answers", Theme::white)
                    .Size(kInner, kCardH)
                    .Radius(Theme::cardRadius)
                    .Border(3, Theme::line)
                    .Raycast(false);
    auto& cardColumn = card.object().AddComponent<engine::VerticalLayoutGroup>();
    cardColumn.padding = {0, 0, Theme::cardPadding, Theme::cardPadding};
    cardColumn.spacing = Theme::space1;
    cardColumn.childAlignment = engine::TextAnchor::UpperCenter;
    auto faces = ui::Panel(card, "Faces").Size(kInner, kAvatar + Theme::space2).Grid({kColumn, kAvatar}, {2 * Theme::space2, 0}, 2);
    faces.object().GetComponent<engine::GridLayoutGroup>()->childAlignment = engine::TextAnchor::UpperCenter;
    for (auto [name, color, who] : {std::tuple{"ClientAvatar", Theme::me, ProfileUI::ImageProfile::Client},
                                     std::tuple{"PartnerAvatar", Theme::partner, ProfileUI::ImageProfile::Partner}}) {
        // Each avatar in the middle of its half.
        auto half = ui::Panel(faces, std::string(name) + "Slot");
        auto a = ui::Image(half, name, color).Size(kAvatar, kAvatar).Radius(kAvatar / 2).Raycast(false);
        ui::Label(a, "Letter").Stretch().Style(Theme::heading).Color(Theme::TextOn(color)).Center().Raycast(false);
        a.object().AddComponent<ProfileUI>().imageProfile = who;
    }
    auto texts = ui::Panel(card, "Texts")
                     .Size(kInner, Theme::LineHeight(Theme::label) + 2 * Theme::LineHeight(Theme::body) +
                                       2 * Theme::LineHeight(Theme::caption) + 2 * Theme::space1)
                     .Vertical(Theme::space1, {}, false, engine::TextAnchor::UpperCenter);
    auto row = [&texts](const char* name, const engine::TextStyle& style, int lines) -> engine::SceneObject& {
        return ui::Panel(texts, name)
            .Size(kInner, lines * Theme::LineHeight(style))
            .Grid({kColumn, lines * Theme::LineHeight(style)}, {2 * Theme::space2, 0}, 2)
            .object();
    };
    auto cell = [](engine::SceneObject& in, const char* name, const engine::TextStyle& style, engine::Color color, int lines) {
        return engine::Handle<engine::Label>(kit::Text(in, name, "", style, color, lines).Width(kColumn).component());
    };
    auto& names = row("Names", Theme::label, 1);
    clientName = cell(names, "ClientName", Theme::label, Theme::tealText, 1);
    partnerName = cell(names, "PartnerName", Theme::label, Theme::ink, 1);
    auto& options = row("Options", Theme::body, 2);
    clientAnswer = cell(options, "ClientAnswer", Theme::body, Theme::ink, 2);
    partnerAnswer = cell(options, "PartnerAnswer", Theme::body, Theme::ink, 2);
    auto& bonuses = row("Bonuses", Theme::caption, 2);
    clientBonius = cell(bonuses, "ClientBonius", Theme::caption, Theme::inkSoft, 2);
    partnerBonius = cell(bonuses, "PartnerBonius", Theme::caption, Theme::inkSoft, 2);

    rectChartParent = ui::Panel(body, "RectChartParent")
                          .Size(RectanglePollEntry::kWidth, 5 * RectanglePollEntry::kHeight + 4 * Theme::space2)
                          .Vertical(Theme::space2, {}, false, engine::TextAnchor::UpperCenter)
                          .object();
}

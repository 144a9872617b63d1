// Builds the dashboard's poll results panel: the question, both partners side by side (name,
// option, bonus answer) and the bar chart of every vote.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DailyPollManager.h"
#include "app/kit/PollViewParts.h"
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

namespace {

using kit::Text;
using kit::IconButton;
using kit::Popup;
using kit::Avatar;
constexpr float kW = engine::Screen::width;
constexpr float kH = engine::Screen::height;
constexpr float kInner = kW - 2 * Theme::pageMargin;
constexpr float kColumn = kInner / 2 - Theme::space2;
constexpr float kTop = kH / 2 - Theme::topSafeArea;

engine::Handle<engine::Label> Cell(engine::SceneObject& parent, std::string name, const engine::TextStyle& style,
                                   engine::Color color, float x, float y, int lines = 1) {
    return PollViewParts::TextBlock(parent, std::move(name), style, color, kColumn, lines, x, y);
}

constexpr float kAvatar = 144;

// A round avatar of the user or the partner: the photo, else the initial on their colour.
void ResultAvatar(engine::SceneObject& parent, const char* name, engine::Color color, float x, float y,
            ProfileUI::ImageProfile who) {
    auto a = ui::Image(parent, name, color).Size(kAvatar, kAvatar).Radius(kAvatar / 2).At(x, y).Raycast(false);
    ui::Label(a, "Letter")
        .Stretch()
        .Font(Theme::heading.font)
        .FontSize(Theme::heading.size)
        .Color(Theme::TextOn(color))
        .Center()
        .Raycast(false);
    a.object().AddComponent<ProfileUI>().imageProfile = who;
}

}  // namespace

void MainManager::BuildPollResults(engine::SceneObject& root) {
    // A full-screen page once open, so its corners stay square.
    auto panel = ui::Image(root, "PollResults", Theme::paper).Size(kW, kH).At(0, -2500);
    panel->SetCornerRadius(0);
    panel.object().SetActive(false);
    floatingPollResults = panel.object();

    float y = kTop - Theme::minTapTarget / 2;
    IconButton(panel, "Close", "close", Theme::ink)
        .At(-kW / 2 + Theme::pageMargin + Theme::minTapTarget / 2, y)
        .OnClick([] {
            if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
        });
    auto badge = ui::Image(panel, "XpBadge", Theme::lime).Size(169.5f, 69).Radius(34.5f).At(kW / 2 - Theme::pageMargin - 100, y).Raycast(false);
    // The badge as the poll panel shows it: the star at its left end, the points at its right end.
    ui::Image(badge, "Icon").Sprite(Pictures::Icon("star", 48, Theme::ink), {48, 48}).Size(48, 48).Anchor(0, 0.5f).Pivot(0, 0.5f).At(Theme::space1, 0).Raycast(false);
    auto xp = ui::Label(badge, "Xp").Font(Theme::label.font).AutoSize(Theme::caption.size, Theme::label.size).Wrap(false).Align(engine::TextAlign::Right).Color(Theme::ink).Size(98, 69).Anchor(1, 0.5f).Pivot(1, 0.5f).At(-Theme::space2, 0).Raycast(false);
    // The poll's controller is built beside this panel and may not have taken its Instance yet.
    if (auto* poll = root.GetComponentInChildren<DailyPollManager>(true)) poll->xpResultScreenText = xp;
    y -= Theme::minTapTarget / 2 + Theme::space2;
    Text(panel, "Kicker", LxLocManager::text("DailyPoll/resultsTitle"), Theme::label, Theme::teal).At(0, y - Theme::LineHeight(Theme::label) / 2);
    y -= Theme::LineHeight(Theme::label) + Theme::space1;
    // Two lines of question leave the five bars room above the panel's two buttons.
    float questionH = 2 * Theme::LineHeight(Theme::heading);
    theQuestion = ui::Label(panel, "TheQuestion")
                      .Font(Theme::heading.font)
                      .AutoSize(Theme::body.size, Theme::heading.size)
                      .Ellipsis()
                      .Wrap()
                      .Center()
                      .Color(Theme::ink)
                      .Size(kInner, questionH)
                      .At(0, y - questionH / 2)
                      .Raycast(false);
    y -= questionH + Theme::space3;

    // Me on the left in my colour, the partner on the right in theirs.
    // Padding, avatar, name, a two-line answer and a two-line bonus answer, padding.
    const float kCardH = 2 * Theme::cardPadding + kAvatar + Theme::space2 + Theme::LineHeight(Theme::label) +
                             2 * Theme::space1 + 2 * Theme::LineHeight(Theme::body) + 2 * Theme::LineHeight(Theme::caption);
    auto card = ui::Image(panel, "Answers", Theme::white).Size(kInner, kCardH).Radius(Theme::cardRadius).At(0, y - kCardH / 2).Raycast(false);
    float left = -kInner / 4, right = kInner / 4, cy = kCardH / 2 - Theme::cardPadding;
    ResultAvatar(card, "ClientAvatar", Theme::me, left, cy - kAvatar / 2, ProfileUI::ImageProfile::Client);
    ResultAvatar(card, "PartnerAvatar", Theme::partner, right, cy - kAvatar / 2, ProfileUI::ImageProfile::Partner);
    cy -= kAvatar + Theme::space2;
    clientName = Cell(card, "ClientName", Theme::label, Theme::me, left, cy);
    partnerName = Cell(card, "PartnerName", Theme::label, Theme::partner, right, cy);
    cy -= Theme::LineHeight(Theme::label) + Theme::space1;
    clientAnswer = Cell(card, "ClientAnswer", Theme::body, Theme::ink, left, cy, 2);
    partnerAnswer = Cell(card, "PartnerAnswer", Theme::body, Theme::ink, right, cy, 2);
    cy -= 2 * Theme::LineHeight(Theme::body) + Theme::space1;
    clientBonius = Cell(card, "ClientBonius", Theme::caption, Theme::inkSoft, left, cy, 2);
    partnerBonius = Cell(card, "PartnerBonius", Theme::caption, Theme::inkSoft, right, cy, 2);
    y -= kCardH + Theme::space3;

    rectChartParent = ui::Panel(panel, "RectChartParent")
                          .Size(RectanglePollEntry::kWidth, 5 * RectanglePollEntry::kHeight + 4 * Theme::space2)
                          .Pivot(0.5f, 1)
                          .At(0, y)
                          .Vertical(Theme::space2, {}, false, engine::TextAnchor::UpperCenter)
                          .object();
}

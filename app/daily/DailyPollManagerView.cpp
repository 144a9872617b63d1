// Builds the daily poll panel: the option screen with its bonus box, the results screen with the
// partner block and the chart, the bonus question screen, the hidden second chart and the
// tutorial overlay.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DailyPollManager.h"
#include "app/daily/PollEntry.h"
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
using kit::PillButton;
using kit::IconButton;
using kit::Popup;
using kit::Card;
using kit::Avatar;
constexpr float kW = engine::Screen::width;
constexpr float kH = engine::Screen::height;
constexpr float kInner = kW - 2 * Theme::pageMargin;
constexpr float kTop = kH / 2 - Theme::topSafeArea;
constexpr float kBottom = -kH / 2 + Theme::bottomSafeArea;

// A full-screen screen of the panel, on the page colour.
ui::ImageBuilder Screen(engine::SceneObject& panel, const char* name) {
    auto screen = ui::Image(panel, name, Theme::paper).Size(kW, kH);
    screen.object().SetActive(false);
    return screen;
}

// A text anchored at the top of its box, `lines` lines high, centred on the panel.
ui::LabelBuilder Block(engine::SceneObject& parent, std::string name, const engine::TextStyle& style,
                       engine::Color color, float width, int lines, float y) {
    return PollViewParts::TextBlock(parent, std::move(name), style, color, width, lines, 0, y);
}

// A button whose first child is an icon and second its label (the partner block's action).
engine::Handle<engine::Button> ActionButton(engine::SceneObject& parent, const char* name, float y) {
    auto b = ui::Button(parent, name).Color(Theme::teal).Size(760, Theme::secondaryButtonHeight).At(0, y);
    if (auto* g = b->targetGraphic.Get()) {
        if (auto* image = dynamic_cast<engine::Image*>(g)) image->SetCornerRadius(Theme::PillRadius(Theme::secondaryButtonHeight));
    }
    auto& row = b.object();
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    layout.spacing = Theme::space2;
    layout.SetEnabled(false);
    ui::Image(row, "Icon")
        .Sprite(Pictures::Icon("chat", Theme::iconSize, Theme::white))
        .Size(Theme::iconSize, Theme::iconSize)
        .Preferred(Theme::iconSize, Theme::iconSize)
        .At(-300, 0)
        .Raycast(false);
    ui::Label(row, "Label")
        .Font(Theme::label.font)
        .FontSize(Theme::label.size)
        .Center()
        .Color(Theme::white)
        .Size(560, 57)
        .Raycast(false);
    return b;
}

}  // namespace

void DailyPollManager::Build(engine::SceneObject& panel) {
    engine::Handle<DailyPollManager> self(this);

    // ---- options (the first child: the results view hides it) ----
    auto options = Screen(panel, "TodayPoll");
    todayPollPanel = options.object();
    auto content = ui::Panel(options, "ScrollerContentBonus").Size(1023, 1930).Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -Theme::topSafeArea - Theme::minTapTarget);
    ScrollerContentBonus = content.object();
    Text(content, "Kicker", LxLocManager::text("DailyPoll/title"), Theme::label, Theme::teal)
        .Anchor(0.5f, 1)
        .At(0, -Theme::LineHeight(Theme::label) / 2);
    auto body = ui::Panel(content, "TodayPollMain").Size(kInner, 300).Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -Theme::LineHeight(Theme::label) - Theme::space2);
    todayPollMain = body.object();
    titleTMP = ui::Label(body, "Title")
                   .Font(Theme::heading.font)
                   .AutoSize(Theme::body.size, Theme::heading.size)
                   .Ellipsis()
                   .Wrap()
                   .Center()
                   .Color(Theme::ink)
                   .Size(kInner, 3 * Theme::LineHeight(Theme::heading))
                   .Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .Raycast(false);
    auto rows = ui::Panel(body, "Options")
                    .Size(900, 5 * PollEntry::kHeight)
                    .Anchor(0.5f, 1)
                    .Pivot(0.5f, 1)
                    .At(0, -3 * Theme::LineHeight(Theme::heading) - Theme::space4)
                    .Vertical(Theme::space3, {}, false, engine::TextAnchor::UpperCenter);
    parent = rows.object();
    // The bonus box under the options: a toggle with its arrow, and the question that unfolds.
    constexpr float kBonusTop = -1240;
    auto toggle = ui::Button(content, "BonusButton").Size(kInner, Theme::minTapTarget).Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, kBonusTop);
    toggle.Color(engine::Color::Clear());
    bonusButton = toggle;
    ui::Image(toggle, "Question")
        .Sprite(Pictures::Icon("help", Theme::iconSize, Theme::coral))
        .Size(Theme::iconSize, Theme::iconSize)
        .At(-kInner / 2 + Theme::iconSize / 2, 0)
        .Raycast(false);
    ui::Label(toggle, "Label", LxLocManager::text("DailyPoll/bonusQuestion"))
        .Font(Theme::label.font)
        .FontSize(Theme::label.size)
        .Align(engine::TextAlign::Left)
        .Color(Theme::tealDeep)
        .Size(kInner - 2 * Theme::minTapTarget, Theme::minTapTarget)
        .At(0, 0)
        .Raycast(false);
    bonusArrow = ui::Image(toggle, "Arrow")
                     .Sprite(Pictures::Icon("chevronDown", Theme::iconSize, Theme::tealDeep))
                     .Size(Theme::iconSize, Theme::iconSize)
                     .At(kInner / 2 - Theme::iconSize / 2, 0)
                     .Raycast(false)
                     .object();
    auto box = ui::Panel(content, "BonusBox").Size(kInner, 0).Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, kBonusTop - Theme::minTapTarget).Clip();
    box.object().AddComponent<engine::VerticalLayoutGroup>();
    bonusRectTransform = box.object();
    bonusQTMP = Block(box, "BonusQuestion", Theme::body, Theme::inkSoft, kInner, 3, 0).Anchor(0.5f, 1);
    auto confirm = PillButton(options, "ConfirmPollButton", LxLocManager::text("DailyPoll/confirm"), Theme::teal, 760,
                              Theme::primaryButtonHeight)
                       .At(0, kBottom + Theme::space4 + Theme::primaryButtonHeight / 2)
                       .Interactable(false);
    confirmPollButton = confirm;

    // ---- results ----
    auto results = Screen(panel, "PieChartMain");
    pieChartMain = results.object();
    float y = kTop - Theme::minTapTarget;
    auto badge = ui::Image(results, "XpBadge", Theme::lime).Size(124.5f, 69).Radius(34.5f).At(kW / 2 - Theme::pageMargin - 110, kTop - Theme::minTapTarget / 2).Raycast(false);
    // The star at the badge's left end, the points at its right end on one line, shrinking to fit.
    ui::Image(badge, "Icon").Sprite(Pictures::Icon("star", 48, Theme::ink), {48, 48}).Size(48, 48).Anchor(0, 0.5f).Pivot(0, 0.5f).At(Theme::space1, 0).Raycast(false);
    xpMainScreenText = ui::Label(badge, "Xp").Font(Theme::label.font).AutoSize(Theme::caption.size, Theme::label.size).Wrap(false).Align(engine::TextAlign::Right).Color(Theme::ink).Size(80, 69).Anchor(1, 0.5f).Pivot(1, 0.5f).At(-Theme::space2, 0).Raycast(false);
    chartTitleTMP = Block(results, "ChartTitle", Theme::heading, Theme::ink, kInner, 2, y);
    y -= 2 * Theme::LineHeight(Theme::heading) + Theme::space1;
    totalVoteTMP = Block(results, "TotalVote", Theme::caption, Theme::inkSoft, kInner, 1, y);
    y -= Theme::LineHeight(Theme::caption) + Theme::space2;
    auto chart = ui::Panel(results, "RectChartParent")
                     .Size(900, 5 * RectanglePollEntry::kHeight + 4 * Theme::space1)
                     .Anchor(0.5f, 0.5f)
                     .Pivot(0.5f, 1)
                     .At(0, y)
                     .Vertical(Theme::space1, {}, false, engine::TextAnchor::UpperCenter);
    rectChartParent = chart.object();
    for (int i = 0; i < 3; ++i) {
        chartLoadingSkeletons.push_back(ui::Image(results, "ChartSkeleton" + std::to_string(i), Theme::line)
                                            .Size(900, RectanglePollEntry::kHeight)
                                            .Radius(RectanglePollEntry::kHeight / 2)
                                            .At(0, y - RectanglePollEntry::kHeight / 2 - i * (RectanglePollEntry::kHeight + Theme::space1))
                                            .Raycast(false)
                                            .object());
    }
    y -= 5 * RectanglePollEntry::kHeight + 4 * Theme::space1 + Theme::space3;
    // Padding, avatars, name, answer and button one above the other with room between them.
    constexpr float kBlockH = 560, kBlockTop = kBlockH / 2;
    // The partner block: avatar or picture, what the partner did, and the action button.
    auto block = ui::Image(results, "PartnerBlock", Theme::white).Size(kInner, kBlockH).Radius(Theme::cardRadius).At(0, y - kBlockH / 2).Raycast(false);
    auto avatar = [&block](const char* name, engine::Color color, float x, ProfileUI::ImageProfile who) {
        auto a = ui::Image(block, name, color).Size(120, 120).Radius(60).At(x, kBlockTop - Theme::cardPadding - 60).Raycast(false);
        ui::Label(a, "Letter").Stretch().Font(Theme::heading.font).FontSize(Theme::heading.size).Color(Theme::TextOn(color)).Center().Raycast(false);
        auto& profile = a.object().AddComponent<ProfileUI>();
        profile.imageProfile = who;
        return engine::Handle<ProfileUI>(&profile);
    };
    myUserProfileUI = avatar("MyAvatar", Theme::me, -kInner / 2 + Theme::cardPadding + 60, ProfileUI::ImageProfile::Client);
    myPartnerProfileUI = avatar("PartnerAvatar", Theme::partner, -kInner / 2 + Theme::cardPadding + 200, ProfileUI::ImageProfile::Partner);
    waittingSprite = Pictures::Icon("hourglass", 96, Theme::coral);
    warningSprite = Pictures::Icon("warning", 96, Theme::alert);
    auto icon = ui::Image(block, "PartnerIcon").Sprite(waittingSprite, {96, 96}).Size(96, 96).At(kInner / 2 - Theme::cardPadding - 48, kBlockTop - Theme::cardPadding - 60).Raycast(false);
    icon->color.a = 0;
    partnerIcon = icon;
    auto name = Block(block, "PartnerName", Theme::label, Theme::tealDeep, kInner - 2 * Theme::cardPadding, 1, 88);
    name->color.a = 0;
    partnerNameText = name;
    auto answer = Block(block, "PartnerAnswer", Theme::body, Theme::ink, kInner - 2 * Theme::cardPadding, 1, 24);
    answer->color.a = 0;
    partnerAnswerTMP = answer;
    dataToEnable = {name.object(), answer.object(), icon.object()};
    pingMyPartner = ActionButton(block, "PingMyPartner", -kBlockTop + Theme::cardPadding + Theme::secondaryButtonHeight / 2);
    loadingSkeletons.push_back(ui::Image(block, "Skeleton", Theme::line).Size(kInner - 2 * Theme::cardPadding, 57).Radius(28).At(0, -4).Raycast(false).object());
    y -= kBlockH + Theme::space2;
    auto answers = ui::Panel(results, "Answers").Size(kInner, 2 * Theme::LineHeight(Theme::caption)).At(0, y - Theme::LineHeight(Theme::caption));
    resultMyAnswer = ui::Label(answers, "MyAnswer").Font(Theme::label.font).AutoSize(Theme::caption.size, Theme::label.size).Ellipsis().Align(engine::TextAlign::Left).Color(Theme::me).Size(kInner / 2 - Theme::space2, Theme::LineHeight(Theme::caption)).At(-kInner / 4, Theme::LineHeight(Theme::caption) / 2).Raycast(false);
    resultpartnerAnswer = ui::Label(answers, "PartnerAnswer").Font(Theme::label.font).AutoSize(Theme::caption.size, Theme::label.size).Ellipsis().Align(engine::TextAlign::Right).Color(Theme::tealDeep).Size(kInner / 2 - Theme::space2, Theme::LineHeight(Theme::caption)).At(kInner / 4, Theme::LineHeight(Theme::caption) / 2).Raycast(false);
    resultMyBonusAnswer = ui::Label(answers, "MyBonusAnswer").Font(Theme::caption.font).AutoSize(24, Theme::caption.size).Ellipsis().Align(engine::TextAlign::Left).Color(Theme::inkSoft).Size(kInner / 2 - Theme::space2, Theme::LineHeight(Theme::caption)).At(-kInner / 4, -Theme::LineHeight(Theme::caption) / 2).Raycast(false);
    resultpartnerBonusAnswer = ui::Label(answers, "PartnerBonusAnswer").Font(Theme::caption.font).AutoSize(24, Theme::caption.size).Ellipsis().Align(engine::TextAlign::Right).Color(Theme::inkSoft).Size(kInner / 2 - Theme::space2, Theme::LineHeight(Theme::caption)).At(kInner / 4, -Theme::LineHeight(Theme::caption) / 2).Raycast(false);
    finishPieChartBtn = PillButton(results, "FinishPieChartBtn", LxLocManager::text("DailyPoll/answerBonus"), Theme::tealDeep, 760, Theme::primaryButtonHeight)
                            .At(0, kBottom + Theme::space4 + Theme::primaryButtonHeight / 2);
    bonusQTMPResault = Block(results, "BonusQuestion", Theme::caption, Theme::inkSoft, kInner, 1,
                             kBottom + Theme::space4 + Theme::primaryButtonHeight + Theme::space2 + Theme::LineHeight(Theme::caption));

    // ---- bonus question ----
    auto bonus = Screen(panel, "DoOpenPollMain");
    doOpenPollMain = bonus.object();
    ui::Image(bonus, "Question").Sprite(Pictures::Icon("help", 160, Theme::coral)).Size(160, 160).At(0, kTop - Theme::minTapTarget - 80).Raycast(false);
    openPollTitle_Tmp = Block(bonus, "OpenPollTitle", Theme::heading, Theme::ink, kInner, 4, kTop - Theme::minTapTarget - 160 - Theme::space4);
    auto input = ui::Input(bonus, "DoOpenPollInput").Size(kInner, 420).At(0, 0).MultiLine().CharacterLimit(280).FontSize(Theme::body.size).Placeholder(LxLocManager::text("DailyPoll/typeAnswer"));
    if (auto* field = input.object().GetComponent<engine::Image>()) field->SetCornerRadius(Theme::cardRadius);
    doOpenPollInput = input;
    auto send = ui::Button(bonus, "FinishOpenPoll").Color(Theme::teal).Size(760, Theme::primaryButtonHeight).At(0, kBottom + Theme::space4 + Theme::primaryButtonHeight / 2);
    if (auto* image = dynamic_cast<engine::Image*>(send->targetGraphic.Get())) image->SetCornerRadius(Theme::PillRadius(Theme::primaryButtonHeight));
    ui::Label(send, "Label", LxLocManager::text("DailyPoll/send")).Font(Theme::label.font).FontSize(Theme::label.size).Center().Color(Theme::white).Size(700, Theme::primaryButtonHeight).Raycast(false);
    finishOpenPoll = send;

    // ---- the hidden second chart ----
    auto answered = Screen(panel, "OpenPollAnswerMain");
    openPollAnswerMain = answered.object();
    rectChartParentResult = ui::Panel(answered, "RectChartParentResult").Size(900, 900).Vertical(Theme::space2).object();

    // ---- tutorial and close ----
    auto tutorial = Popup(panel, "Tutorial");
    tutorialCanvas = tutorial.object();
    auto& card = Card(tutorial, kInner, 640);
    Text(card, "Hint", LxLocManager::text("DailyPoll/tutorial"), Theme::body, Theme::ink).Height(3 * Theme::LineHeight(Theme::body)).Wrap().At(0, 120);
    tutorialCloseButton = PillButton(card, "TutorialClose", LxLocManager::text("DailyPoll/gotIt"), Theme::teal, 560, Theme::secondaryButtonHeight).At(0, -200);
    IconButton(panel, "Close", "close", Theme::ink)
        .At(-kW / 2 + Theme::pageMargin + Theme::minTapTarget / 2, kTop - Theme::minTapTarget / 2)
        .OnClick([] {
            if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
        });
    (void)self;
}

// Builds the daily poll panel: the option screen with its bonus box, the results screen with the
// partner block and the chart, the bonus question screen, the hidden second chart and the
// tutorial overlay. Each screen is a column laid out by its layout group; the buttons at a
// screen's foot and the close button keep their own places.
#include "app/core/LxLocManager.h"
#include "app/daily/DailyPollManager.h"
#include "app/daily/PollEntry.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/home/MainManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/IconPillButton.h"
#include "app/kit/Pictures.h"
#include "app/kit/Popup.h"
#include "app/kit/ProfileUI.h"
#include "app/kit/Screen.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kW = kit::Screen::width;
constexpr float kH = kit::Screen::height;
constexpr float kInner = kit::Screen::contentWidth;
// A screen's column starts below the top safe area and the close button's row.
constexpr float kColumnTop = Theme::topSafeArea + Theme::minTapTarget;
// A button at a screen's foot stands this far above the screen's bottom edge.
constexpr float kFootGap = Theme::bottomSafeArea + Theme::space4;
constexpr float kBlockH = 560;
constexpr float kAvatar = 120;

// A full-screen screen of the panel, on the page colour.
ui::ImageBuilder Screen(engine::SceneObject& panel, const char* name) {
    auto screen = ui::Image(panel, name, Theme::paper).Size(kW, kH);
    screen.object().SetActive(false);
    return screen;
}

// Stacks the children of `object` top-down and centred, from `top` below its top edge.
engine::VerticalLayoutGroup& Column(engine::SceneObject& object, float spacing, float top = 0, float sides = 0) {
    auto& group = object.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.padding = {sides, sides, top, sides};
    group.childAlignment = engine::TextAnchor::UpperCenter;
    return group;
}

// Keeps `builder`'s object out of its parent's column, at the foot of the parent.
template <class B>
B AtFoot(B builder, float height) {
    return builder.IgnoreLayout().Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, kFootGap).Height(height);
}

}  // namespace

void DailyPollManager::Build(engine::SceneObject& panel) {
    // ---- options (the first child: the results view hides it) ----
    auto options = Screen(panel, "TodayPoll");
    todayPollPanel = options.object();
    auto content = ui::Panel(options, "ScrollerContentBonus")
                       .Size(1023, 1930)
                       .Anchor(0.5f, 1)
                       .Pivot(0.5f, 1)
                       .At(0, -kColumnTop)
                       .Vertical(Theme::space2, {}, false, engine::TextAnchor::UpperCenter);
    ScrollerContentBonus = content.object();
    kit::Text(content, "Kicker", LxLocManager::text("DailyPoll/title"), Theme::label, Theme::tealText);
    // The body's height follows the number of options (SetupSizeOfPanel).
    auto body = ui::Panel(content, "TodayPollMain")
                    .Size(kInner, 300)
                    .Vertical(Theme::space2, {}, false, engine::TextAnchor::UpperCenter);
    todayPollMain = body.object();
    titleTMP = kit::Text(body, "Title", "", Theme::heading, Theme::ink, 3).AutoSize(Theme::body.size, Theme::heading.size);
    auto rows = ui::Panel(body, "Options")
                    .Size(900, 5 * PollEntry::kHeight + 4 * Theme::space6)
                    .Vertical(Theme::space6, {}, false, engine::TextAnchor::UpperCenter);
    parent = rows.object();
    // The bonus box under the options: a toggle with its arrow, and the question that unfolds.
    auto toggle = ui::Button(content, "BonusButton")
                      .Size(kInner, Theme::minTapTarget)
                      .Color(engine::Color::Clear());
    auto& toggleRow = toggle.object().AddComponent<engine::HorizontalLayoutGroup>();
    toggleRow.spacing = Theme::space2;
    toggleRow.childAlignment = engine::TextAnchor::MiddleCenter;
    bonusButton = toggle;
    ui::Image(toggle, "Question")
        .Sprite(Pictures::Icon("help", Theme::iconSize, Theme::coral))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    kit::Text(toggle, "Label", LxLocManager::text("DailyPoll/bonusQuestion"), Theme::label, Theme::tealDeep)
        .Width(kInner - 2 * (Theme::iconSize + Theme::space2))
        .Align(engine::TextAlign::Left);
    bonusArrow = ui::Image(toggle, "Arrow")
                     .Sprite(Pictures::Icon("chevronDown", Theme::iconSize, Theme::tealDeep))
                     .Size(Theme::iconSize, Theme::iconSize)
                     .Raycast(false)
                     .object();
    auto box = ui::Panel(content, "BonusBox").Size(kInner, 0).Clip().Vertical(0, {}, false, engine::TextAnchor::UpperCenter);
    bonusRectTransform = box.object();
    bonusQTMP = kit::Text(box, "BonusQuestion", "", Theme::body, Theme::inkSoft, 3);
    confirmPollButton = AtFoot(kit::PrimaryButton(options, "ConfirmPollButton", LxLocManager::text("DailyPoll/confirm"), 760),
                               Theme::primaryButtonHeight)
                            .Interactable(false);

    // ---- results ----
    auto results = Screen(panel, "PieChartMain");
    pieChartMain = results.object();
    Column(results.object(), Theme::space2, kColumnTop);
    // The points badge in the close button's row, at the right margin: the star at its left end,
    // the points at its right end on one line, shrinking to fit.
    auto badge = ui::Image(results, "XpBadge", Theme::lime)
                     .IgnoreLayout()
                     .Size(124.5f, 69)
                     .Radius(34.5f)
                     .Anchor(1, 1)
                     .Pivot(1, 0.5f)
                     .At(-Theme::pageMargin, -Theme::topSafeArea - Theme::minTapTarget / 2)
                     .Raycast(false);
    ui::Image(badge, "Icon").Sprite(Pictures::Icon("star", 48, Theme::ink), {48, 48}).Size(48, 48).Anchor(0, 0.5f).Pivot(0, 0.5f).At(Theme::space1, 0).Raycast(false);
    xpMainScreenText = ui::Label(badge, "Xp")
                           .Style(Theme::label)
                           .AutoSize(Theme::caption.size, Theme::label.size)
                           .Wrap(false)
                           .Align(engine::TextAlign::Right)
                           .Color(Theme::ink)
                           .Size(80, 69)
                           .Anchor(1, 0.5f)
                           .Pivot(1, 0.5f)
                           .At(-Theme::space2, 0)
                           .Raycast(false);
    chartTitleTMP = kit::Text(results, "ChartTitle", "", Theme::heading, Theme::ink, 2);
    totalVoteTMP = kit::Text(results, "TotalVote", "", Theme::caption, Theme::inkSoft);
    // The chart and, over it until the bars are in, three placeholder bars.
    constexpr float kChartH = 5 * RectanglePollEntry::kHeight + 4 * Theme::space1;
    auto chartArea = ui::Panel(results, "Chart").Size(RectanglePollEntry::kWidth, kChartH);
    rectChartParent = ui::Panel(chartArea, "RectChartParent")
                          .Stretch()
                          .Vertical(Theme::space1, {}, false, engine::TextAnchor::UpperCenter)
                          .object();
    auto skeletons = ui::Panel(chartArea, "Skeletons").Stretch().Vertical(Theme::space1, {}, false, engine::TextAnchor::UpperCenter);
    for (int i = 0; i < 3; ++i) {
        chartLoadingSkeletons.push_back(ui::Image(skeletons, "ChartSkeleton" + std::to_string(i), Theme::line)
                                            .Size(RectanglePollEntry::kWidth, RectanglePollEntry::kHeight)
                                            .Radius(RectanglePollEntry::kHeight / 2)
                                            .Raycast(false)
                                            .object());
    }
    // The partner block: both avatars (or a picture), what the partner did, and the action button.
    auto block = ui::Image(results, "PartnerBlock", Theme::white)
                     .Size(kInner, kBlockH)
                     .Radius(Theme::cardRadius)
                     .Border(3, Theme::line)
                     .Raycast(false);
    Column(block.object(), Theme::space2, Theme::cardPadding, Theme::cardPadding);
    auto faces = ui::Panel(block, "Faces")
                     .Size(kInner - 2 * Theme::cardPadding, kAvatar)
                     .Horizontal(Theme::space2, {}, false, engine::TextAnchor::MiddleLeft);
    auto avatar = [&faces](const char* name, engine::Color color, ProfileUI::ImageProfile who) {
        auto a = ui::Image(faces, name, color).Size(kAvatar, kAvatar).Radius(kAvatar / 2).Raycast(false);
        ui::Label(a, "Letter").Stretch().Style(Theme::heading).Color(Theme::TextOn(color)).Center().Raycast(false);
        auto& profile = a.object().AddComponent<ProfileUI>();
        profile.imageProfile = who;
        return engine::Handle<ProfileUI>(&profile);
    };
    myUserProfileUI = avatar("MyAvatar", Theme::me, ProfileUI::ImageProfile::Client);
    myPartnerProfileUI = avatar("PartnerAvatar", Theme::partner, ProfileUI::ImageProfile::Partner);
    waittingSprite = Pictures::Icon("hourglass", 96, Theme::coral);
    warningSprite = Pictures::Icon("warning", 96, Theme::alert);
    // The picture stands in the avatars' row at the block's right edge (a missing partner moves it).
    auto icon = ui::Image(block, "PartnerIcon")
                    .IgnoreLayout()
                    .Sprite(waittingSprite, {96, 96})
                    .Size(96, 96)
                    .At(kInner / 2 - Theme::cardPadding - 48, kBlockH / 2 - Theme::cardPadding - kAvatar / 2)
                    .Raycast(false);
    icon->color.a = 0;
    partnerIcon = icon;
    auto name = kit::Text(block, "PartnerName", "", Theme::label, Theme::tealDeep).Width(kInner - 2 * Theme::cardPadding);
    name->color.a = 0;
    partnerNameText = name;
    auto answer = kit::Text(block, "PartnerAnswer", "", Theme::body, Theme::ink).Width(kInner - 2 * Theme::cardPadding);
    answer->color.a = 0;
    partnerAnswerTMP = answer;
    dataToEnable = {name.object(), answer.object(), icon.object()};
    pingMyPartner = kit::IconPillButton(block, "PingMyPartner", "chat", "", Theme::teal, 760);
    // Over the partner's answer until the block's data is in.
    loadingSkeletons.push_back(ui::Image(block, "Skeleton", Theme::line)
                                   .IgnoreLayout()
                                   .Size(kInner - 2 * Theme::cardPadding, 57)
                                   .Radius(28)
                                   .Anchor(0.5f, 1)
                                   .Pivot(0.5f, 1)
                                   .At(0, -Theme::cardPadding - kAvatar - 2 * Theme::space2 - Theme::LineHeight(Theme::label))
                                   .Raycast(false)
                                   .object());
    // Both partners' options, then both bonus answers: mine on the left, the partner's on the right.
    constexpr float kHalf = kInner / 2 - Theme::space2;
    auto answers = ui::Panel(results, "Answers").Size(kInner, 2 * Theme::LineHeight(Theme::caption));
    answers.Grid({kHalf, Theme::LineHeight(Theme::caption)}, {2 * Theme::space2, 0}, 2);
    auto cell = [&answers](const char* name, const engine::TextStyle& style, engine::Color color, engine::TextAlign align) {
        return engine::Handle<engine::Label>(kit::Text(answers, name, "", style, color).Width(kHalf).Align(align).component());
    };
    resultMyAnswer = cell("MyAnswer", Theme::label, Theme::tealText, engine::TextAlign::Left);
    resultpartnerAnswer = cell("PartnerAnswer", Theme::label, Theme::ink, engine::TextAlign::Right);
    resultMyBonusAnswer = cell("MyBonusAnswer", Theme::caption, Theme::inkSoft, engine::TextAlign::Left);
    resultpartnerBonusAnswer = cell("PartnerBonusAnswer", Theme::caption, Theme::inkSoft, engine::TextAlign::Right);
    finishPieChartBtn = AtFoot(kit::PillButton(results, "FinishPieChartBtn", LxLocManager::text("DailyPoll/answerBonus"),
                                               Theme::tealDeep, 760, Theme::primaryButtonHeight),
                               Theme::primaryButtonHeight);
    bonusQTMPResault = kit::Text(results, "BonusQuestion", "", Theme::caption, Theme::inkSoft)
                           .IgnoreLayout()
                           .Anchor(0.5f, 0)
                           .Pivot(0.5f, 0)
                           .At(0, kFootGap + Theme::primaryButtonHeight + Theme::space2);

    // ---- bonus question ----
    auto bonus = Screen(panel, "DoOpenPollMain");
    doOpenPollMain = bonus.object();
    Column(bonus.object(), Theme::space4, kColumnTop);
    ui::Image(bonus, "Question").Sprite(Pictures::Icon("help", 160, Theme::coral)).Size(160, 160).Raycast(false);
    openPollTitle_Tmp = kit::Text(bonus, "OpenPollTitle", "", Theme::heading, Theme::ink, 4);
    auto input = ui::Input(bonus, "DoOpenPollInput")
                     .Size(kInner, 420)
                     .MultiLine()
                     .CharacterLimit(280)
                     .FontSize(Theme::body.size)
                     .Placeholder(LxLocManager::text("DailyPoll/typeAnswer"));
    if (auto* field = input.object().GetComponent<engine::Image>()) {
        field->SetCornerRadius(Theme::cardRadius);
        field->SetBorder(3, Theme::line);
    }
    doOpenPollInput = input;
    // Its label is its first child.
    finishOpenPoll = AtFoot(kit::PrimaryButton(bonus, "FinishOpenPoll", LxLocManager::text("DailyPoll/send"), 760),
                            Theme::primaryButtonHeight);

    // ---- the hidden second chart ----
    auto answered = Screen(panel, "OpenPollAnswerMain");
    openPollAnswerMain = answered.object();
    rectChartParentResult = ui::Panel(answered, "RectChartParentResult").Size(900, 900).Vertical(Theme::space2).object();

    // ---- tutorial and close ----
    auto tutorial = kit::Popup(panel, "Tutorial");
    tutorialCanvas = tutorial.object();
    auto& card = kit::Card(tutorial, kInner, 640);
    auto& cardColumn = Column(card, Theme::space6, Theme::cardPadding + Theme::space4, Theme::cardPadding);
    cardColumn.childAlignment = engine::TextAnchor::UpperCenter;
    kit::Text(card, "Hint", LxLocManager::text("DailyPoll/tutorial"), Theme::body, Theme::ink, 3).Width(kInner - 2 * Theme::cardPadding);
    tutorialCloseButton = kit::PillButton(card, "TutorialClose", LxLocManager::text("DailyPoll/gotIt"), Theme::teal, 560);
    kit::IconButton(panel, "Close", "close", Theme::ink)
        .Anchor(0, 1)
        .Pivot(0, 0.5f)
        .At(Theme::pageMargin, -Theme::topSafeArea - Theme::minTapTarget / 2)
        .OnClick([] {
            if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
        });
}

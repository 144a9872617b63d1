// The home tab's screen, a column of sections laid out by the page's vertical group: the greeting
// row with the bell, today's plan (its title row with the couple level and the streak, then a
// teal card of three to-do items), the partner-waiting line, the featured game card and, under
// it, the notification strip; then the ten popup slots over their dimmed background, which lie
// over the column and keep their own places.
#include "app/core/LxLocManager.h"
#include "app/home/HomePage.h"
#include "app/kit/IconList.h"
#include "app/kit/Pictures.h"
#include "app/kit/Screen.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/kit/TodoItem.h"
#include "engine/media/Texture.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

constexpr float kContentWidth = kit::Screen::contentWidth;  // 960
constexpr float kItemWidth = kContentWidth - 2 * Theme::space3;
constexpr float kPlanHeight = 2 * Theme::space3 + 3 * Theme::listRowHeight + 2 * Theme::space2;
constexpr float kFeaturedHeight = 420;
constexpr float kChipHeight = 78;  // the streak badge's height, which the streak flow keeps
constexpr float kLevelWidth = 300;
constexpr float kWidestBadge = 207;  // three digits
constexpr float kChipsWidth = kLevelWidth + Theme::space2 + kWidestBadge;
constexpr float kChipIcon = 44, kChipIconX = 40;  // the chips' icon, from their left edge

// A section title, left-aligned, `width` wide.
ui::LabelBuilder SectionTitle(engine::SceneObject& parent, const char* name, const std::string& text,
                              float width = kContentWidth) {
    return kit::Text(parent, name, text, Theme::heading, Theme::ink)
        .Size(width, Theme::LineHeight(Theme::heading))
        .Align(engine::TextAlign::Left);
}

// A row of the column: its children side by side from the left, centred on its height.
ui::PanelBuilder Row(engine::SceneObject& parent, const char* name, float height,
                     engine::TextAnchor align = engine::TextAnchor::MiddleLeft, float width = kContentWidth) {
    return ui::Panel(parent, name).Size(width, height).Horizontal(Theme::space2, {}, false, align);
}

}  // namespace

void HomePage::Build(engine::SceneObject& page) {
    engine::Handle<HomePage> me(this);
    // The column: from under the top safe area, the sections one under the other.
    auto& column = page.GetComponent<engine::VerticalLayoutGroup>() ? *page.GetComponent<engine::VerticalLayoutGroup>()
                                                                    : page.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {0, 0, Theme::topSafeArea + Theme::space4, 0};
    column.spacing = Theme::cardGap;
    column.childAlignment = engine::TextAnchor::UpperCenter;

    // The greeting, and the bell that opens the notification list.
    const float bellSize = Theme::minTapTarget;
    auto header = Row(page, "Header", bellSize);
    greeting = kit::Text(header.object(), "Greeting", "", Theme::title, Theme::ink)
                   .Size(kContentWidth - bellSize - Theme::space2, Theme::LineHeight(Theme::title))
                   .Align(engine::TextAlign::Left)
                   .component();
    auto bell = ui::Button(header, "Bell").Size(bellSize, bellSize).Color(engine::Color::Clear()).OnClick([me] {
        if (auto* home = me.Get()) home->OpenPopUp(static_cast<int>(HomePopup::Notifications));
    });
    ui::Image(bell, "Icon")
        .Sprite(Pictures::Icon("notifications", Theme::iconSize, Theme::tealDeep))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);

    // Today's plan: its title, and at the right the couple level and the streak, a row that
    // follows the badge's width (the streak flow sets it by the number of digits).
    auto todayHeader = Row(page, "TodayHeader", kChipHeight);
    SectionTitle(todayHeader.object(), "TodayTitle", LxLocManager::text("Home/todayTitle"),
                 kContentWidth - kChipsWidth - Theme::space2);
    auto chips = Row(todayHeader.object(), "Chips", kChipHeight, engine::TextAnchor::MiddleRight, kChipsWidth);
    auto level = ui::Button(chips, "CoupleLevel").Size(kLevelWidth, kChipHeight).Color(Theme::white).OnClick([me] {
        if (auto* home = me.Get()) home->OpenPopUp(static_cast<int>(HomePopup::Milestone));
    });
    if (auto* image = level.object().GetComponent<engine::Image>()) {
        image->SetCornerRadius(Theme::PillRadius(kChipHeight));
        image->SetBorder(3, Theme::coral);
    }
    levelBadgeImage = ui::Image(level, "Icon")
                          .Sprite(Pictures::Icon("heart", kChipIcon, Theme::coral))
                          .Anchor(0, 0.5f)
                          .At(kChipIconX, 0)
                          .Size(kChipIcon, kChipIcon)
                          .PreserveAspect()
                          .Raycast(false)
                          .component();
    levelBadgeName = kit::Text(level.object(), "Name", LxLocManager::text("Milestone/milestoneName1"),
                               Theme::label, Theme::ink)
                         .Stretch(Theme::space6, 0, Theme::space2, 0)
                         .AutoSize(Theme::caption.size * 0.75f, Theme::label.size)
                         .component();
    auto badge = ui::Image(chips, "StreakBadge", Theme::lime)
                     .Size(147, kChipHeight)
                     .Radius(Theme::PillRadius(kChipHeight))
                     .Raycast(false);
    ui::Image(badge, "Icon")
        .Sprite(Pictures::Icon("streak", kChipIcon, Theme::TextOn(Theme::lime)))
        .Anchor(0, 0.5f)
        .At(kChipIconX, 0)
        .Size(kChipIcon, kChipIcon)
        .Raycast(false);
    streaksText = kit::Text(badge.object(), "Count", "0", Theme::label, Theme::TextOn(Theme::lime))
                      .Stretch(64, 0, Theme::space2, 0)
                      .component();

    // The plan card: the three to-do items, one under the other.
    auto plan = ui::Image(page, "TodayPlan", Theme::teal)
                    .Size(kContentWidth, kPlanHeight)
                    .Radius(Theme::cardRadius)
                    .Raycast(false);
    auto& items = plan.object().AddComponent<engine::VerticalLayoutGroup>();
    items.padding = {0, 0, Theme::space3, 0};
    items.spacing = Theme::space2;
    items.childAlignment = engine::TextAnchor::UpperCenter;
    auto& poll = kit::TodoItem::Build(plan.object(), "DailyPoll", LxLocManager::text("Home/pollKind"), kItemWidth);
    auto& quiz = kit::TodoItem::Build(plan.object(), "Quiz of the day", LxLocManager::text("Home/quizKind"), kItemWidth);
    auto& checkIn =
        kit::TodoItem::Build(plan.object(), "Love Check-up", LxLocManager::text("Home/checkInKind"), kItemWidth);
    planDailyPoll = &poll.object();
    planTodayQuiz = &quiz.object();
    planDialyCheckIn = &checkIn.object();
    toDayPlansButtonPoll = poll.button;
    toDayPlansButtons = {poll.button, quiz.button, checkIn.button};
    dailyPollQuestion = poll.text;
    quizItemText = quiz.text;
    dailyCheckInQuestion = checkIn.text;
    dailyCheckInTitle = checkIn.kind;
    if (auto* icons = IconList::Instance.Get()) {
        if (auto entry = icons->GetSprite("dailyPoll", "TopicIcon")) poll.SetIcon(entry->icon);
    }
    auto mark = [](kit::TodoItem& item, const char* name, const char* term, engine::Color fill) {
        return engine::Handle<engine::SceneObject>(&item.AddMark(name, LxLocManager::text(term), fill));
    };
    dailyPollResults = {mark(poll, "Both", "Home/markBoth", Theme::lime), mark(poll, "Me", "Home/markMe", Theme::white),
                        mark(poll, "Partner", "Home/markPartner", Theme::coral)};
    partnerAnswerGameOfTheWeek = {mark(quiz, "Me", "Home/markMe", Theme::white),
                                  mark(quiz, "Partner", "Home/markPartner", Theme::coral),
                                  mark(quiz, "Both", "Home/markBoth", Theme::lime)};

    partnerWaiting = kit::Text(page, "PartnerWaiting", "", Theme::caption, Theme::inkSoft)
                         .Align(engine::TextAlign::Left)
                         .component();

    // The featured game: its topic picture, its topic, its question and a play chip;
    // placeholders until it settles.
    SectionTitle(page, "FeaturedTitle", LxLocManager::text("Home/featuredTitle"));
    auto card = ui::Button(page, "FeaturedGame").Size(kContentWidth, kFeaturedHeight).Color(Theme::tealDeep);
    if (auto* image = card.object().GetComponent<engine::Image>()) image->SetCornerRadius(Theme::cardRadius);
    targetGameBtn = &card.component();
    const float inner = kit::Screen::Inner(kContentWidth);
    const float textWidth = inner - Theme::topicIconSize - Theme::space3;
    const float textX = (Theme::topicIconSize + Theme::space3) / 2;
    const float titleY = kFeaturedHeight / 2 - Theme::cardPadding - Theme::LineHeight(Theme::heading) / 2;
    const float desY = titleY - Theme::LineHeight(Theme::heading) / 2 - Theme::space2 - Theme::LineHeight(Theme::body);
    auto title = kit::Text(card.object(), "Title", appData.targetGameTitle, Theme::heading, Theme::white)
                     .At(textX, titleY)
                     .Size(textWidth, Theme::LineHeight(Theme::heading))
                     .Align(engine::TextAlign::Left);
    auto des = kit::Text(card.object(), "Description", appData.targetGameDescription, Theme::body, Theme::white, 2)
                   .At(textX, desY)
                   .Align(engine::TextAlign::Left)
                   .Size(textWidth, 2 * Theme::LineHeight(Theme::body));
    title->enabled = des->enabled = false;
    targetGameTitle = title.component();
    targetGameDes = des.component();
    featureGameSkeletonLoadingGO.clear();
    for (int i = 0; i < 2; ++i) {
        const float width = i == 0 ? textWidth * 0.5f : textWidth * 0.85f;
        const float y = i == 0 ? titleY : desY + Theme::LineHeight(Theme::body) / 2;
        auto bar = ui::Image(card, i == 0 ? "Skeleton0" : "Skeleton1", engine::Color(1, 1, 1, 0.2f))
                       .At(textX - textWidth / 2 + width / 2, y)
                       .Size(width, Theme::space4)
                       .Radius(Theme::space2)
                       .Raycast(false);
        featureGameSkeletonLoadingGO.push_back(&bar.object());
    }
    auto play = ui::Image(card, "Play", Theme::lime)
                    .Anchor(1, 0)
                    .Pivot(1, 0)
                    .At(-Theme::cardPadding, Theme::cardPadding)
                    .Size(240, Theme::secondaryButtonHeight)
                    .Radius(Theme::PillRadius(Theme::secondaryButtonHeight))
                    .Raycast(false);
    kit::Text(play.object(), "Text", LxLocManager::text("Home/play"), Theme::label, Theme::TextOn(Theme::lime))
        .Stretch();
    // Until the game's topic is known the picture is a faint disc.
    targetGameIcon = ui::Image(card, "Icon", engine::Color(1, 1, 1, 0.2f))
                         .Anchor(0, 1)
                         .At(Theme::cardPadding + Theme::topicIconSize / 2,
                             -Theme::cardPadding - Theme::topicIconSize / 2)
                         .Size(Theme::topicIconSize, Theme::topicIconSize)
                         .Radius(Theme::topicIconSize / 2)
                         .PreserveAspect()
                         .Raycast(false)
                         .component();

    BuildPopups(page);
}

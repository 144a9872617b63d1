// The home tab's screen: the greeting, today's plan (a teal card of three to-do items with the
// partner answer marks), the partner-waiting line, the featured game card, and the ten popup
// slots over their dimmed background.
#include "app/core/LxLocManager.h"
#include "app/home/HomePage.h"
#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/media/Texture.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

constexpr float kContentWidth = engine::Screen::width - 2 * Theme::pageMargin;  // 960
constexpr float kItemWidth = kContentWidth - 2 * Theme::space3;
constexpr float kItemHeight = Theme::listRowHeight;
constexpr float kCheckSize = Theme::iconSize;
constexpr float kMarkWidth = 168, kMarkHeight = 60;
constexpr float kCardWidth = 900;

// The top of the page's sections, from the top edge.
constexpr float kGreetingTop = Theme::topSafeArea + Theme::space4;
constexpr float kTodayTitleTop = kGreetingTop + 180;
constexpr float kPlanTop = kTodayTitleTop + Theme::heading.size * Theme::lineHeightFactor + Theme::space2;
constexpr float kPlanHeight = 2 * Theme::space3 + 3 * kItemHeight + 2 * Theme::space2;
constexpr float kWaitingTop = kPlanTop + kPlanHeight + Theme::space2;
constexpr float kFeaturedTitleTop = kWaitingTop + Theme::caption.size * Theme::lineHeightFactor + Theme::space4;
constexpr float kFeaturedTop = kFeaturedTitleTop + Theme::heading.size * Theme::lineHeightFactor + Theme::space2;
constexpr float kFeaturedHeight = 420;

ui::LabelBuilder Text(engine::SceneObject& parent, const char* name, const std::string& text,
                      const engine::TextStyle& style, engine::Color color) {
    return ui::Label(parent, name, text).FontSize(style.size).Font(style.font).Color(color).Raycast(false);
}

// A section title on the page, left-aligned at `top`.
void SectionTitle(engine::SceneObject& page, const char* name, const std::string& text, float top) {
    Text(page, name, text, Theme::heading, Theme::ink)
        .Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -top)
        .Size(kContentWidth, Theme::LineHeight(Theme::heading))
        .Align(engine::TextAlign::Left)
        .Ellipsis();
}

// A chip that tells who has answered: `fill` with its text.
engine::Handle<engine::SceneObject> Mark(engine::SceneObject& marks, const char* name, const char* term,
                                         engine::Color fill) {
    auto chip = ui::Image(marks, name, fill)
                    .Anchor(1, 0.5f)
                    .Pivot(1, 0.5f)
                    .Size(kMarkWidth, kMarkHeight)
                    .Radius(Theme::PillRadius(kMarkHeight))
                    .Raycast(false)
                    .Active(false);
    Text(chip.object(), "Text", LxLocManager::text(term), Theme::caption, Theme::TextOn(fill))
        .Stretch(Theme::space1, 0, Theme::space1, 0)
        .Center()
        .AutoSize(Theme::caption.size * 0.75f, Theme::caption.size)
        .Ellipsis();
    return &chip.object();
}

std::shared_ptr<engine::media::Sprite> DeepPlate() {
    auto byte = [](float v, int shift) { return static_cast<std::uint32_t>(v * 255.f + 0.5f) << shift; };
    const auto& c = Theme::tealDeep;
    static const auto plate = std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(
        std::make_shared<engine::media::Texture>(4, 4, byte(c.r, 24) | byte(c.g, 16) | byte(c.b, 8) | 0xFFu)));
    return plate;
}

struct Item {
    engine::SceneObject* object;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Label> text, kind;
    engine::SceneObject* marks;
};

// One to-do item: child 0 the check (outline, then tick), child 1 the text, then the kind line
// and the marks.
Item PlanItem(engine::SceneObject& plan, const char* name, const std::string& kind, int row) {
    const float y = -Theme::space3 - row * (kItemHeight + Theme::space2);
    auto item = ui::Button(plan, name).Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(kItemWidth, kItemHeight);
    auto* image = item.object().GetComponent<engine::Image>();
    // The item's picture is a deep teal plate: its white tint at half (not done) or a fifth (done)
    // strength keeps the white text readable on the teal card.
    image->SetSprite(DeepPlate());
    image->color = engine::Color(1, 1, 1, 128.f / 255.f);
    image->SetCornerRadius(Theme::space3);
    const float left = -kItemWidth / 2 + Theme::space4;
    auto check = ui::Panel(item, "Check").Anchor(0.5f, 0.5f).At(left + kCheckSize / 2, 0).Size(kCheckSize, kCheckSize);
    ui::Image(check, "Outline", engine::Color(1, 1, 1, 0.12f))
        .Stretch()
        .Radius(kCheckSize / 2)
        .Border(4, Theme::white)
        .Raycast(false);
    auto tick = ui::Image(check, "Tick", Theme::lime).Stretch().Radius(kCheckSize / 2).Raycast(false).Active(false);
    ui::Image(tick, "Icon")
        .Sprite(Pictures::Icon("check", kCheckSize * 0.7f, Theme::ink))
        .Size(kCheckSize * 0.7f, kCheckSize * 0.7f)
        .Raycast(false);
    const float textLeft = left + kCheckSize + Theme::space3;
    const float textWidth = kItemWidth / 2 - textLeft - kMarkWidth - Theme::space4 - Theme::space2;
    const float textX = textLeft + textWidth / 2;
    auto text = Text(item.object(), "Text", "", Theme::body, Theme::white)
                    .At(textX, -Theme::space2)
                    .Size(textWidth, Theme::LineHeight(Theme::body))
                    .Align(engine::TextAlign::Left)
                    .AutoSize(Theme::caption.size, Theme::body.size)
                    .Ellipsis();
    auto kindLabel = Text(item.object(), "Kind", kind, Theme::caption, engine::Color(1, 1, 1, 0.8f))
                         .At(textX, Theme::LineHeight(Theme::caption) / 2 + Theme::space1)
                         .Size(textWidth, Theme::LineHeight(Theme::caption))
                         .Align(engine::TextAlign::Left)
                         .Ellipsis();
    auto marks = ui::Panel(item, "Marks")
                     .Anchor(1, 0.5f)
                     .Pivot(1, 0.5f)
                     .At(-Theme::space4, 0)
                     .Size(kMarkWidth, kMarkHeight);
    return {&item.object(), &item.component(), text.component(), kindLabel.component(), &marks.object()};
}

}  // namespace

void HomePage::Build(engine::SceneObject& page) {
    engine::Handle<HomePage> me(this);
    const float bellSize = Theme::minTapTarget;
    greeting = Text(page, "Greeting", "", Theme::title, Theme::ink)
                   .Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(-(bellSize + Theme::space2) / 2, -kGreetingTop)
                   .Size(kContentWidth - bellSize - Theme::space2, Theme::LineHeight(Theme::title))
                   .Align(engine::TextAlign::Left)
                   .AutoSize(Theme::caption.size, Theme::title.size)
                   .Ellipsis()
                   .component();

    // The notification list opens from the bell beside the greeting.
    auto bell = ui::Button(page, "Bell")
                    .Anchor(1, 1)
                    .Pivot(1, 0.5f)
                    .At(-Theme::pageMargin + Theme::space2, -kGreetingTop - Theme::LineHeight(Theme::title) / 2)
                    .Size(bellSize, bellSize)
                    .Color(engine::Color::Clear())
                    .OnClick([me] {
                        if (auto* home = me.Get()) home->OpenPopUp(static_cast<int>(HomePopup::Notifications));
                    });
    ui::Image(bell, "Icon").Sprite(Pictures::Icon("notifications", Theme::iconSize, Theme::tealDeep)).Size(Theme::iconSize, Theme::iconSize).Raycast(false);

    // Today's plan, with the couple level and the streak beside its title.
    SectionTitle(page, "TodayTitle", LxLocManager::text("Home/todayTitle"), kTodayTitleTop);
    constexpr float levelWidth = 300, chipHeight = 78;
    auto level = ui::Button(page, "CoupleLevel")
                     .Anchor(1, 1)
                     .Pivot(1, 0.5f)
                     .At(-Theme::pageMargin - 147 - Theme::space2, -kTodayTitleTop - Theme::LineHeight(Theme::heading) / 2)
                     .Size(levelWidth, chipHeight)
                     .Color(Theme::white)
                     .OnClick([me] {
                         if (auto* home = me.Get()) home->OpenPopUp(static_cast<int>(HomePopup::Milestone));
                     });
    level.object().GetComponent<engine::Image>()->SetCornerRadius(chipHeight / 2);
    level.object().GetComponent<engine::Image>()->SetBorder(3, Theme::coral);
    levelBadgeImage = ui::Image(level, "Icon")
                          .Sprite(Pictures::Icon("heart", 44, Theme::coral))
                          .Anchor(0, 0.5f)
                          .At(40, 0)
                          .Size(44, 44)
                          .PreserveAspect()
                          .Raycast(false)
                          .component();
    levelBadgeName = Text(level.object(), "Name", LxLocManager::text("Milestone/milestoneName1"), Theme::label,
                          Theme::ink)
                         .Stretch(72, 0, Theme::space2, 0)
                         .Center()
                         .AutoSize(Theme::caption.size * 0.75f, Theme::label.size)
                         .Ellipsis()
                         .component();
    auto badge = ui::Image(page, "StreakBadge", Theme::lime)
                     .Anchor(1, 1)
                     .Pivot(1, 0.5f)
                     .At(-Theme::pageMargin, -kTodayTitleTop - Theme::LineHeight(Theme::heading) / 2)
                     .Size(147, 78)
                     .Radius(39)
                     .Raycast(false);
    ui::Image(badge, "Icon").Sprite(Pictures::Icon("streak", 44, Theme::ink)).Anchor(0, 0.5f).At(40, 0).Size(44, 44).Raycast(false);
    streaksText = Text(badge.object(), "Count", "0", Theme::label, Theme::ink)
                      .Stretch(64, 0, Theme::space2, 0)
                      .Center()
                      .component();

    auto plan = ui::Image(page, "TodayPlan", Theme::teal)
                    .Anchor(0.5f, 1)
                    .Pivot(0.5f, 1)
                    .At(0, -kPlanTop)
                    .Size(kContentWidth, kPlanHeight)
                    .Radius(Theme::cardRadius)
                    .Raycast(false);
    auto poll = PlanItem(plan.object(), "DailyPoll", LxLocManager::text("Home/pollKind"), 0);
    auto quiz = PlanItem(plan.object(), "Quiz of the day", LxLocManager::text("Home/quizKind"), 1);
    auto checkIn = PlanItem(plan.object(), "Love Check-up", LxLocManager::text("Home/checkInKind"), 2);
    planDailyPoll = poll.object;
    planTodayQuiz = quiz.object;
    planDialyCheckIn = checkIn.object;
    toDayPlansButtonPoll = poll.button;
    toDayPlansButtons = {poll.button, quiz.button, checkIn.button};
    dailyPollQuestion = poll.text;
    quizItemText = quiz.text;
    dailyCheckInQuestion = checkIn.text;
    dailyCheckInTitle = checkIn.kind;
    dailyPollResults = {Mark(*poll.marks, "Both", "Home/markBoth", Theme::lime),
                        Mark(*poll.marks, "Me", "Home/markMe", Theme::white),
                        Mark(*poll.marks, "Partner", "Home/markPartner", Theme::coral)};
    partnerAnswerGameOfTheWeek = {Mark(*quiz.marks, "Me", "Home/markMe", Theme::white),
                                  Mark(*quiz.marks, "Partner", "Home/markPartner", Theme::coral),
                                  Mark(*quiz.marks, "Both", "Home/markBoth", Theme::lime)};

    partnerWaiting = Text(page, "PartnerWaiting", "", Theme::caption, Theme::inkSoft)
                         .Anchor(0.5f, 1)
                         .Pivot(0.5f, 1)
                         .At(0, -kWaitingTop)
                         .Size(kContentWidth, Theme::LineHeight(Theme::caption))
                         .Align(engine::TextAlign::Left)
                         .Ellipsis()
                         .component();

    // The featured game: its topic, its question and a play chip; placeholders until it settles.
    SectionTitle(page, "FeaturedTitle", LxLocManager::text("Home/featuredTitle"), kFeaturedTitleTop);
    auto card = ui::Button(page, "FeaturedGame").Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -kFeaturedTop).Size(kContentWidth, kFeaturedHeight);
    card.object().GetComponent<engine::Image>()->color = Theme::tealDeep;
    card.object().GetComponent<engine::Image>()->SetCornerRadius(Theme::cardRadius);
    targetGameBtn = &card.component();
    const float inner = kContentWidth - 2 * Theme::cardPadding;
    const float titleY = kFeaturedHeight / 2 - Theme::cardPadding - Theme::LineHeight(Theme::heading) / 2;
    const float desY = titleY - Theme::LineHeight(Theme::heading) / 2 - Theme::space2 - Theme::LineHeight(Theme::body);
    auto title = Text(card.object(), "Title", appData.targetGameTitle, Theme::heading, Theme::white)
                     .At(0, titleY)
                     .Size(inner, Theme::LineHeight(Theme::heading))
                     .Align(engine::TextAlign::Left)
                     .Ellipsis();
    auto des = Text(card.object(), "Description", appData.targetGameDescription, Theme::body, Theme::white)
                   .At(0, desY)
                   .Size(inner, 2 * Theme::LineHeight(Theme::body))
                   .Align(engine::TextAlign::Left)
                   .Wrap()
                   .Ellipsis();
    title->enabled = des->enabled = false;
    targetGameTitle = title.component();
    targetGameDes = des.component();
    featureGameSkeletonLoadingGO.clear();
    for (int i = 0; i < 2; ++i) {
        const float width = i == 0 ? inner * 0.5f : inner * 0.85f;
        const float y = i == 0 ? titleY : desY + Theme::LineHeight(Theme::body) / 2;
        auto bar = ui::Image(card, i == 0 ? "Skeleton0" : "Skeleton1", engine::Color(1, 1, 1, 0.2f))
                       .At(-inner / 2 + width / 2, y)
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
    Text(play.object(), "Text", LxLocManager::text("Home/play"), Theme::label, Theme::TextOn(Theme::lime)).Stretch().Center();

    BuildPopups(page);
}

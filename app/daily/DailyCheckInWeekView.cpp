// Builds the check-in's week view: the week label between its arrows, the mood graph with its
// day labels, the partner-results switch and the day pager of seven rows, each with the day's
// question, its date and the two bubbles (mine, then the partner's).
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyCheckInLook.h"
#include "app/home/MainManager.h"
#include "app/kit/PageDot.h"
#include "app/kit/PageDotsIndicator.h"
#include "app/home/PageScroller.h"
#include "app/home/PageSlider.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kWidth = engine::Screen::width - 2 * Theme::pageMargin;
constexpr float kGraphHeight = 560;
constexpr float kAxis = 84;  // the mood scale on the graph's left
constexpr float kMyMood = 64;
constexpr float kBubbleWidth = 444;  // two side by side; one moved 222 to the right is centred
constexpr float kBubbleHeight = 500;
constexpr float kPagerHeight = 760;
constexpr float kDotsRow = 120;
constexpr float kDot = 30;
constexpr float kDotTarget = Theme::minTapTarget;

float ColumnX(int day) {
    const float step = (kWidth - kAxis) / CheckInRules::kDays;
    return kAxis + step * (static_cast<float>(day) + 0.5f);
}

engine::SceneObject& ArrowButton(engine::SceneObject& parent, const std::string& name, const char* icon,
                                 float x, std::function<void()> onTap) {
    auto arrow = ui::Button(parent, name)
                     .Anchor(x < 0 ? 0.f : 1.f, 0.5f)
                     .Pivot(x < 0 ? 0.f : 1.f, 0.5f)
                     .Size(Theme::minTapTarget, Theme::minTapTarget)
                     .Color(engine::Color(1, 1, 1, 0))
                     .OnClick(std::move(onTap));
    ui::Image(arrow, "Icon")
        .Sprite(Pictures::Icon(icon, Theme::iconSize, Theme::tealDeep))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    return arrow;
}

// One bubble: a tap target holding its card, a header, the mood (backdrop and picture) and the text.
engine::SceneObject& BubbleView(engine::SceneObject& pair, const std::string& name, bool mine,
                                const std::string& header) {
    const engine::Color colour = mine ? Theme::me : Theme::partner;
    auto bubble = ui::Button(pair, name)
                      .Anchor(0.5f, 0.5f)
                      .Pivot(mine ? 1.f : 0.f, 0.5f)
                      .Size(kBubbleWidth, kBubbleHeight)
                      .Color(engine::Color(1, 1, 1, 0));
    ui::Image(bubble, "Card", Theme::white)
        .Stretch(Theme::space1, 0, Theme::space1, 0)
        .Radius(Theme::bubbleRadius)
        .Border(4, colour)
        .Raycast(false);
    ui::Label(bubble, "Header", header)
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .StretchWidth(Theme::space4, Theme::space4)
        .Height(Theme::LineHeight(Theme::label))
        .At(0, -Theme::space3)
        .FontSize(Theme::label.size)
        .Font(Theme::label.font)
        .Color(mine ? Theme::tealDeep : Theme::ink)
        .AutoSize(Theme::caption.size * 0.8f, Theme::label.size)
        .Ellipsis()
        .Center()
        .Raycast(false);
    auto frame = ui::Panel(bubble, "EmojiFrame").Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -84).Size(160, 160);
    ui::Image(frame, "Backdrop", Theme::paper).Size(160, 160).Radius(88).Raycast(false);
    ui::Image(frame, "Emoji", colour).Size(140, 140).Raycast(false);
    ui::Label(bubble, "TellMe")
        .Stretch(Theme::space4, Theme::space4, Theme::space4, 84 + 160 + Theme::space2)
        .FontSize(Theme::caption.size)
        .Color(Theme::ink)
        .Wrap()
        .AutoSize(Theme::caption.size * 0.8f, Theme::caption.size)
        .Ellipsis()
        .Align(engine::TextAlign::Center, engine::TextVerticalAlign::Top)
        .Raycast(false);
    return bubble;
}

// The contents of one day row: the day's question, its date and the bubble pair.
void DayRowView(engine::SceneObject& row, const std::string& youHeader, const std::string& partnerHeader) {
    ui::Label(row, "Question")
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .StretchWidth(Theme::space2, Theme::space2)
        .Height(3 * Theme::LineHeight(Theme::body))
        .At(0, 0)
        .FontSize(Theme::body.size)
        .Color(Theme::ink)
        .Wrap()
        .AutoSize(Theme::caption.size, Theme::body.size)
        .Ellipsis()
        .Center()
        .Raycast(false);
    ui::Label(row, "Date")
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .Height(Theme::LineHeight(Theme::caption))
        .At(0, -3 * Theme::LineHeight(Theme::body) - Theme::space1)
        .FontSize(Theme::caption.size)
        .Color(Theme::inkSoft)
        .Center()
        .Raycast(false);
    auto pair = ui::Panel(row, "Bubbles")
                    .Anchor(0.5f, 0)
                    .Pivot(0.5f, 0)
                    .At(0, Theme::space2)
                    .Size(2 * kBubbleWidth, kBubbleHeight);
    BubbleView(pair, "Mine", true, youHeader);
    BubbleView(pair, "Partner", false, partnerHeader);
}

// A dot of the day pager: a tap target of the least tap size around the small dot it colours.
PageDot& DayDot(engine::SceneObject& row, int index) {
    auto target = ui::Image(row, "Dot" + std::to_string(index), engine::Color(1, 1, 1, 0))
                      .Size(kDotTarget, kDotTarget)
                      .Preferred(kDotTarget, kDotTarget);
    auto mark =
        ui::Image(target, "Mark", PageDot::kInactiveColor).Size(kDot, kDot).Radius(kDot / 2).Raycast(false);
    auto& dot = target.object().AddComponent<PageDot>();
    dot.myImage = &mark.component();
    engine::Handle<PageDot> h(dot);
    dot.OnActiveStateChanged.AddListener([h](bool active) {
        if (auto* d = h.Get()) active ? d->ChangeDotToActiveColor() : d->ChangeDotToDiActiveColor();
    });
    return dot;
}

}  // namespace

void DailyCheckIn::BuildWeekView(engine::SceneObject& sheet) {
    auto result = ui::Panel(sheet, "Result").Stretch();
    checkInResult = &result.object();
    auto closeFloating = [] {
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
    };
    CheckInLook::CloseButton(result, closeFloating);

    auto header = ui::Panel(result, "Week")
                      .Anchor(0.5f, 1)
                      .Pivot(0.5f, 1)
                      .At(0, -Theme::space6 + (Theme::minTapTarget - Theme::LineHeight(Theme::heading)) / 2)
                      .Size(kWidth - 2 * Theme::minTapTarget, Theme::minTapTarget);
    leftArrow = &ArrowButton(header, "LeftArrow", "back", -1, [this] { PrevoiusWeek(); });
    rightArrow = &ArrowButton(header, "RightArrow", "chevronRight", 1, [this] { NextWeek(); });
    nextWeekText = ui::Label(header, "WeekText")
                       .Stretch(Theme::minTapTarget, 0, Theme::minTapTarget, 0)
                       .FontSize(Theme::heading.size)
                       .Font(Theme::heading.font)
                       .Color(Theme::tealDeep)
                       .AutoSize(Theme::caption.size, Theme::heading.size)
                       .Ellipsis()
                       .Center()
                       .Raycast(false)
                       .component();

    // The mood graph: one column per day, my mood at its height, the partner's beside it.
    auto graph = ui::Image(result, "Graph", Theme::white)
                     .Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -240)
                     .Size(kWidth, kGraphHeight)
                     .Radius(Theme::cardRadius)
                     .Border(3, Theme::line)
                     .Raycast(false);
    auto plot =
        ui::Panel(graph, "Plot").Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).StretchWidth().Height(500).At(0, -Theme::space1);
    for (int e = 0; e < CheckInRules::kEmotions; ++e) {
        float y = -(47.f + 100.f * static_cast<float>(e));
        ui::Image(plot, "Level" + std::to_string(e), Theme::line)
            .Anchor(0, 1)
            .Pivot(0, 0.5f)
            .At(kAxis, y)
            .Size(kWidth - kAxis - Theme::space4, 2)
            .Raycast(false);
        ui::Image(plot, "Scale" + std::to_string(e), Theme::mist)
            .Sprite(allEmojies[e])
            .Anchor(0, 1)
            .At(kAxis / 2 + Theme::space1, y)
            .Size(48, 48)
            .Raycast(false);
    }
    auto cells = ui::Panel(plot, "Cells").Stretch();
    emojiesGridParent = &cells.object();
    for (int i = 0; i < CheckInRules::kDays; ++i) {
        auto cell = ui::Panel(cells, "Cell" + std::to_string(i))
                        .Anchor(0, 1)
                        .At(ColumnX(i), -47)
                        .Size(kMyMood, kMyMood);
        ui::Image(cell, "Partner", Theme::partner).Sprite(QEmojie).At(0, -45).Size(24, 36).Raycast(false);
        ui::Image(cell, "Mine", Theme::me).Sprite(allEmojies[0]).Size(kMyMood, kMyMood).Raycast(false);
        cell.object().SetActive(false);
    }
    auto days = ui::Panel(graph, "Days")
                    .Anchors({0, 0}, {1, 0})
                    .Pivot(0.5f, 0)
                    .StretchWidth()
                    .Height(Theme::LineHeight(Theme::caption))
                    .At(0, Theme::space1);
    daysTextParent = &days.object();
    for (int i = 0; i < CheckInRules::kDays; ++i) {
        ui::Label(days, "Day" + std::to_string(i))
            .Anchor(0, 0.5f)
            .At(ColumnX(i), 0)
            .Size((kWidth - kAxis) / CheckInRules::kDays, Theme::LineHeight(Theme::caption))
            .FontSize(Theme::caption.size * 0.8f)
            .Color(Theme::inkSoft)
            .Center()
            .Raycast(false);
    }

    auto& resultSwitch = CheckInLook::SwitchRow(result, "PartnerResults", LxLocManager::text("DailyCheckIn/showPartner"),
                                                -240 - kGraphHeight - Theme::space2, kWidth, "ResultSwitch",
                                                resultToggle, [this] { ToggleClick(1); });
    resultToggleButton = &resultSwitch;

    // The day pager: the seven day rows side by side, one page each, with a dot per page.
    const float pagerTop = 240 + kGraphHeight + Theme::space2 + Theme::listRowHeight + Theme::space2;
    const std::string partnerHeader = LxLocManager::text("DailyCheckIn/partner");
    const std::string youHeader = LxLocManager::text("DailyCheckIn/you");
    PageSlider::Strip strip;
    strip.pageSize = {kWidth, kPagerHeight};
    strip.dots = false;
    for (int p = 0; p < CheckInRules::kDays; ++p) {
        strip.pages.push_back([p, partnerHeader, youHeader](engine::SceneObject& content) {
            content.SetName("Row" + std::to_string(p));
            DayRowView(content, youHeader, partnerHeader);
        });
    }
    auto& slider = PageSlider::Build(result, "DayPager", strip);
    auto& r = slider.object().Rect();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    r.anchoredPosition = {0, -pagerTop};
    r.sizeDelta = {kWidth, kPagerHeight + kDotsRow};
    myPageSlider = &slider;
    myScroller = slider._scroller;
    if (auto* scroller = slider._scroller.Get()) {
        if (auto* content = scroller->Content()) resultContent = &content->object();
    }
    auto row = ui::Panel(slider.object(), "Dots")
                   .Size(kWidth, kDotsRow)
                   .Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .Horizontal(0, {}, false, engine::TextAnchor::MiddleCenter);
    auto& dots = row.object().AddComponent<PageDotsIndicator>();
    dots.dotTemplate = DayDot;
    slider._dotsIndicator = &dots;
    for (int p = 0; p < CheckInRules::kDays; ++p) dots.AddDot();
    myPageDots = &dots;
    for (auto& page : slider._pages) {
        if (auto* container = page.Get()) container->object().SetActive(false);
    }
    result.object().SetActive(false);
}

// Builds the check-in's week view: the week label between its arrows, the mood graph with its
// day labels, the partner-results switch and the day pager of seven rows, each with the day's
// question, its date and the two bubbles (mine, then the partner's).
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/kit/Buttons.h"
#include "app/kit/DayRow.h"
#include "app/kit/MoodCell.h"
#include "app/kit/Screen.h"
#include "app/kit/Switch.h"
#include "app/kit/Text.h"
#include "app/home/MainManager.h"
#include "app/kit/PageDot.h"
#include "app/kit/PageDotsIndicator.h"
#include "app/home/PageScroller.h"
#include "app/home/PageSlider.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kWidth = kit::Screen::contentWidth;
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
    // A column: the week label between its arrows, the mood graph, the partner-results switch and
    // the day pager.
    auto result = ui::Panel(sheet, "Result").Stretch().Vertical(Theme::space2, {0, 0, Theme::space4, 0}, false,
                                                                 engine::TextAnchor::UpperCenter);
    checkInResult = &result.object();
    kit::IconButton(result, "Close", "close", Theme::inkSoft)
        .IgnoreLayout()
        .Anchor(1, 1)
        .Pivot(1, 1)
        .At(-Theme::space3, -Theme::space3)
        .OnClick([] {
            if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
        });

    // The arrows at the header's ends, the week's name between them.
    auto header = ui::Panel(result, "Week").Size(kWidth - 2 * Theme::minTapTarget, Theme::minTapTarget);
    leftArrow = &kit::IconButton(header, "LeftArrow", "back", Theme::tealDeep)
                    .Anchor(0, 0.5f)
                    .Pivot(0, 0.5f)
                    .OnClick([this] { PrevoiusWeek(); })
                    .object();
    rightArrow = &kit::IconButton(header, "RightArrow", "chevronRight", Theme::tealDeep)
                     .Anchor(1, 0.5f)
                     .Pivot(1, 0.5f)
                     .OnClick([this] { NextWeek(); })
                     .object();
    nextWeekText = kit::Text(header, "WeekText", "", Theme::heading, Theme::tealDeep)
                       .Stretch(Theme::minTapTarget, 0, Theme::minTapTarget, 0)
                       .component();

    // The mood graph: one column per day, my mood at its height, the partner's beside it.
    auto graph = ui::Image(result, "Graph", Theme::white)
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
        auto& cell = kit::MoodCell::Make(cells, "Cell" + std::to_string(i), kMyMood, allEmojies[0], QEmojie);
        auto& r = cell.object().Rect();
        r.anchorMin = r.anchorMax = {0, 1};
        r.anchoredPosition = {ColumnX(i), -47};
        cell.object().SetActive(false);
    }
    // The days under the columns, a row from the mood scale's right edge.
    const float column = (kWidth - kAxis) / CheckInRules::kDays;
    auto days = ui::Panel(graph, "Days")
                    .Anchors({0, 0}, {1, 0})
                    .Pivot(0.5f, 0)
                    .StretchWidth()
                    .Height(Theme::LineHeight(Theme::caption))
                    .At(0, Theme::space1)
                    .Horizontal(0, {kAxis, 0, 0, 0}, false, engine::TextAnchor::MiddleLeft);
    daysTextParent = &days.object();
    for (int i = 0; i < CheckInRules::kDays; ++i) {
        kit::Text(days, "Day" + std::to_string(i), "", Theme::caption, Theme::inkSoft)
            .Size(column, Theme::LineHeight(Theme::caption))
            .AutoSize(Theme::caption.size * 0.7f, Theme::caption.size * 0.8f);
    }

    auto& resultSwitch = kit::SwitchRow(result, "PartnerResults", LxLocManager::text("DailyCheckIn/showPartner"), kWidth,
                                        "ResultSwitch", resultToggle, [this] { ToggleClick(1); });
    resultToggleButton = &resultSwitch.object();

    // The day pager: the seven day rows side by side, one page each, with a dot per page.
    const std::string partnerHeader = LxLocManager::text("DailyCheckIn/partner");
    const std::string youHeader = LxLocManager::text("DailyCheckIn/you");
    PageSlider::Strip strip;
    strip.pageSize = {kWidth, kPagerHeight};
    strip.dots = false;
    for (int p = 0; p < CheckInRules::kDays; ++p) {
        strip.pages.push_back([p, partnerHeader, youHeader](engine::SceneObject& content) {
            content.SetName("Row" + std::to_string(p));
            kit::DayRow::Build(content, {kBubbleWidth, kBubbleHeight}, youHeader, partnerHeader);
        });
    }
    auto& slider = PageSlider::Build(result, "DayPager", strip);
    slider.object().Rect().sizeDelta = {kWidth, kPagerHeight + kDotsRow};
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

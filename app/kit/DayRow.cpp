/*
 * Lays out one day from both ends of the row: the question and the date hang from the top edge,
 * the pair of bubbles stands on the bottom edge. Build adds the widget to an existing row and
 * keeps handles to the parts, which the setters and Bubble then go through. The row's height is
 * not set here, so the caller must make it tall enough for both groups.
 */
#include "app/kit/DayRow.h"

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

DayRow& DayRow::Build(engine::SceneObject& row, engine::Vec2 bubble, const std::string& youHeader,
                      const std::string& partnerHeader) {
    auto& widget = row.AddComponent<DayRow>();
    // Three body lines are reserved whatever the text's length, so the date below keeps its place;
    // longer text may shrink to caption size before it is cut with an ellipsis.
    const float questionHeight = 3 * Theme::LineHeight(Theme::body);
    widget.question_ = ui::Label(row, "Question")
                           .Anchors({0, 1}, {1, 1})
                           .Pivot(0.5f, 1)
                           .StretchWidth(Theme::space2, Theme::space2)
                           .Height(questionHeight)
                           .At(0, 0)
                           .Style(Theme::body)
                           .Color(Theme::ink)
                           .Wrap()
                           .AutoSize(Theme::caption.size, Theme::body.size)
                           .Ellipsis()
                           .Center()
                           .Raycast(false)
                           .component();
    widget.date_ = ui::Label(row, "Date")
                       .Anchors({0, 1}, {1, 1})
                       .Pivot(0.5f, 1)
                       .Height(Theme::LineHeight(Theme::caption))
                       .At(0, -questionHeight - Theme::space1)
                       .Style(Theme::caption)
                       .Color(Theme::inkSoft)
                       .Center()
                       .Raycast(false)
                       .component();
    auto pair = ui::Panel(row, "Bubbles").Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, Theme::space2).Size(2 * bubble.x, bubble.y);
    // Creation order is child order: mine must be built before the partner's.
    widget.mine_ = MoodBubble::Make(pair, "Mine", bubble, Theme::me, Theme::tealDeep, 1, youHeader);
    widget.partner_ = MoodBubble::Make(pair, "Partner", bubble, Theme::partner, Theme::ink, 0, partnerHeader);
    return widget;
}

void DayRow::SetQuestion(const std::string& text) {
    if (auto* q = question_.Get()) q->SetText(text);
}

void DayRow::SetDate(const std::string& text) {
    if (auto* d = date_.Get()) d->SetText(text);
}

// Any value but 0 gives the partner's bubble. The result can be null, so check it before use.
MoodBubble* DayRow::Bubble(int who) const { return who == 0 ? mine_.Get() : partner_.Get(); }

}  // namespace kit

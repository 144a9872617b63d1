// Builds the date-idea card: a title, the suggestion and a button for another one.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DateSuggestionManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/Text.h"
#include "engine/ui/Builder.h"

// The card has no layout group: the title and suggestion hang from its top edge and the button
// stands on its bottom edge. The height sum and the offsets below must change together, or the
// pieces overlap.
void DateSuggestionManager::Build(engine::SceneObject& parent) {
    constexpr float width = engine::Screen::width - 2 * Theme::pageMargin;
    // Room for three lines, matching the limit of 3 given to the suggestion text below.
    constexpr float textHeight = 3 * Theme::body.size * Theme::lineHeightFactor;
    // The height adds up the title, the text, the button, the padding at both ends and the two
    // gaps between the three pieces.
    auto card = ui::Image(parent, "DateSuggestion", Theme::white)
                    .Size(width, Theme::cardPadding * 2 + Theme::LineHeight(Theme::heading) + textHeight +
                                     Theme::secondaryButtonHeight + 2 * Theme::space3)
                    .Radius(Theme::cardRadius)
                    .Border(3, Theme::line);
    kit::Text(card, "Title", LxLocManager::text("DateSuggestion/title"), Theme::heading, Theme::tealDeep)
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .StretchWidth(Theme::cardPadding, Theme::cardPadding)
        .At(0, -Theme::cardPadding)
        .Align(engine::TextAlign::Left);
    // GetSuggestion writes through this handle. The label starts empty, so a suggestion drawn
    // before Build shows only after another draw.
    resultText = kit::Text(card, "Suggestion", "", Theme::body, Theme::ink, 3)
                     .Anchors({0, 1}, {1, 1})
                     .Pivot(0.5f, 1)
                     .StretchWidth(Theme::cardPadding, Theme::cardPadding)
                     .Height(textHeight)
                     .At(0, -Theme::cardPadding - Theme::LineHeight(Theme::heading) - Theme::space3)
                     .Align(engine::TextAlign::Left)
                     .component();
    // The handler holds a plain `this`, so the manager must outlive the button.
    kit::PillButton(card, "Another", LxLocManager::text("DateSuggestion/another"), Theme::teal,
                    width - 2 * Theme::cardPadding)
        .Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, Theme::cardPadding)
        .OnClick([this] { GetSuggestion(); });
}

// Builds the date-idea card: a title, the suggestion and a button for another one.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/daily/DateSuggestionManager.h"
#include "engine/ui/Builder.h"

void DateSuggestionManager::Build(engine::SceneObject& parent) {
    constexpr float width = engine::Screen::width - 2 * Theme::pageMargin;
    constexpr float textHeight = 3 * Theme::body.size * Theme::lineHeightFactor;
    auto card = ui::Image(parent, "DateSuggestion", Theme::white)
                    .Size(width, Theme::cardPadding * 2 + Theme::LineHeight(Theme::heading) + textHeight +
                                     Theme::secondaryButtonHeight + 2 * Theme::space3)
                    .Radius(Theme::cardRadius)
                    .Border(3, Theme::line);
    ui::Label(card, "Title", LxLocManager::text("DateSuggestion/title"))
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .StretchWidth(Theme::cardPadding, Theme::cardPadding)
        .Height(Theme::LineHeight(Theme::heading))
        .At(0, -Theme::cardPadding)
        .FontSize(Theme::heading.size)
        .Font(Theme::heading.font)
        .Color(Theme::tealDeep)
        .AutoSize(Theme::caption.size, Theme::heading.size)
        .Ellipsis()
        .Raycast(false);
    resultText = ui::Label(card, "Suggestion")
                     .Anchors({0, 1}, {1, 1})
                     .Pivot(0.5f, 1)
                     .StretchWidth(Theme::cardPadding, Theme::cardPadding)
                     .Height(textHeight)
                     .At(0, -Theme::cardPadding - Theme::LineHeight(Theme::heading) - Theme::space3)
                     .FontSize(Theme::body.size)
                     .Color(Theme::ink)
                     .Wrap()
                     .AutoSize(Theme::caption.size, Theme::body.size)
                     .Ellipsis()
                     .Raycast(false)
                     .component();
    auto another = ui::ButtonWithLabel(card, "Another", LxLocManager::text("DateSuggestion/another"))
                       .Anchor(0.5f, 0)
                       .Pivot(0.5f, 0)
                       .Size(width - 2 * Theme::cardPadding, Theme::secondaryButtonHeight)
                       .At(0, Theme::cardPadding)
                       .Color(Theme::teal)
                       .FontSize(Theme::label.size)
                       .Bold()
                       .OnClick([this] { GetSuggestion(); });
    if (auto* label = another.label().Get()) label->color = Theme::TextOn(Theme::teal);
    if (auto* image = another.object().GetComponent<engine::Image>()) {
        image->SetCornerRadius(Theme::PillRadius(Theme::secondaryButtonHeight));
    }
}

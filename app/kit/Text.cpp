/*
 * Makes a label from plain text or from markup and passes both kinds through Styled, so they share
 * one box, style and fitting.
 */
#include "app/kit/Text.h"

#include <algorithm>

namespace kit {

namespace {

ui::LabelBuilder Styled(ui::LabelBuilder label, const engine::TextStyle& style, engine::Color color, int lines) {
    // A line count below 1 is taken as 1, so the box keeps a height. The lower size bound is the
    // smaller of caption and style, so it can't exceed the upper one.
    label.Size(Screen::contentWidth, static_cast<float>(std::max(lines, 1)) * Theme::LineHeight(style))
        .Style(style)
        .Center()
        .Ellipsis()
        .Color(color)
        .Raycast(false)
        .AutoSize(std::min(Theme::caption.size, style.size), style.size);
    if (lines > 1) label.Wrap();
    return label;
}

}  // namespace

ui::LabelBuilder Text(engine::SceneObject& parent, std::string name, std::string text,
                      const engine::TextStyle& style, engine::Color color, int lines) {
    return Styled(ui::Label(parent, std::move(name), std::move(text)), style, color, lines);
}

ui::LabelBuilder MarkupText(engine::SceneObject& parent, std::string name, std::string markup,
                            const engine::TextStyle& style, engine::Color color, int lines) {
    return Styled(ui::Label(parent, std::move(name)).Markup(std::move(markup)), style, color, lines);
}

}  // namespace kit

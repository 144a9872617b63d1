/*
 * Makes a label that takes no taps, placed by its top edge and not its middle.
 */
#include "app/kit/PollViewParts.h"

namespace PollViewParts {

ui::LabelBuilder TextBlock(engine::SceneObject& parent, std::string name, const engine::TextStyle& style,
                           engine::Color color, float width, int lines, float x, float top) {
    // Two body lines are 2 * 44 * 1.3 = 114.4 high, so their box is centred 57.2 below `top`.
    float h = Theme::LineHeight(style) * static_cast<float>(lines);
    return ui::Label(parent, std::move(name))
        .Font(style.font)
        .AutoSize(Theme::caption.size, style.size)
        .Ellipsis()
        .Wrap(lines > 1)
        .Center()
        .Color(color)
        .Size(width, h)
        .At(x, top - h / 2)
        .Raycast(false);
}

}  // namespace PollViewParts

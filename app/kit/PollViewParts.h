#pragma once
// The pieces the poll panel and the dashboard's poll results panel share.
#include <string>

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace PollViewParts {

// A centred text `width` wide and `lines` lines of `style` high, its box hanging from (x, top).
// It wraps when it has room for more than one line, shrinks to fit down to the caption size and
// then ends in an ellipsis.
ui::LabelBuilder TextBlock(engine::SceneObject& parent, std::string name, const engine::TextStyle& style,
                           engine::Color color, float width, int lines, float x, float top);

}  // namespace PollViewParts

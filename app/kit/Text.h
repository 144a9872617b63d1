#pragma once
// The one way a screen writes a text: a label in a type style and a colour that takes no taps.
#include <string>

#include "app/kit/Screen.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

// A centred text between the page margins, `lines` lines of the style high; more than one line
// wraps. A text too long for its box shrinks to fit down to the caption size and then ends in an
// ellipsis. The builder places, sizes or aligns it further.
ui::LabelBuilder Text(engine::SceneObject& parent, std::string name, std::string text,
                      const engine::TextStyle& style, engine::Color color, int lines = 1);

// The same text with the app's own markup read (<b>, <color>, <br>, <size>).
ui::LabelBuilder MarkupText(engine::SceneObject& parent, std::string name, std::string markup,
                            const engine::TextStyle& style, engine::Color color, int lines = 1);

}  // namespace kit

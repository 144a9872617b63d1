#pragma once
// Rich text: the tags labels understand, turned into runs of one style.
//   <b> </b>                     bold
//   <color=#RRGGBB> <color=#RRGGBBAA> </color>
//   <size=N> (canvas units; also N% of the base size) </size>
//   <br>                         a line break (as are "\n", "\r\n", a lone "\r", U+2028, U+2029)
// Tags nest. A '<' that does not open a known tag is shown as text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/Font.h"

namespace engine {

struct TextStyle {
    Font font = Font::Regular;
    float size = 36;
    Color color = Color::Black();
};

struct TextRun {
    std::u32string text;  // a run never holds a line break
    TextStyle style;
    bool lineBreak = false;    // this run is a line break and holds no text
    unsigned breakLength = 0;  // code points of the text the break stands for ("\r\n" is two, a tag none)
};

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText = true);
// The text without its tags, line breaks as "\n".
std::string StripRichText(std::string_view text);

}  // namespace engine

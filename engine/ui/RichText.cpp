/*
 * Turns marked-up text into runs of one style, in a single pass over its code points. A tag
 * changes the parser's state (a bold depth and stacks of colours and sizes), and each character
 * added takes the style that state gives at that moment. Line breaks become runs of their own.
 * Whatever is not accepted as a tag goes through as ordinary characters, so malformed markup stays
 * visible.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

struct Parser {
    TextStyle base;
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;

    // The innermost open colour and size win, as they are on top of their stacks; with none open
    // the base style shows through.
    TextStyle Current() const {
        TextStyle s = base;
        if (bold > 0) s.font = Font::Bold;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        return s;
    }
    void Break(unsigned length) { runs.push_back({{}, Current(), true, length}); }
    void Add(char32_t c) {
        TextStyle s = Current();
        // The last run grows only while it is text of the same style. Tags that cancel out do not
        // split it: "a<b></b>b" gives one run.
        if (runs.empty() || runs.back().lineBreak || runs.back().style.font != s.font ||
            runs.back().style.size != s.size || !(runs.back().style.color == s.color)) {
            runs.push_back({{}, s, false});
        }
        runs.back().text.push_back(c);
    }

    static std::string Lower(std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static std::string Unquote(std::string v) {
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
            v = v.substr(1, v.size() - 2);
        }
        return v;
    }
    static bool ParseColor(const std::string& v, Color& out) {
        std::string hex = v;
        if (hex.empty() || hex[0] != '#') return false;
        size_t n = hex.size() - 1;
        // Six digits, or eight with alpha; the short three-digit form is refused.
        if (n != 6 && n != 8) return false;
        if (!std::all_of(hex.begin() + 1, hex.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return false;
        out = Color::Hex(hex.c_str());
        return true;
    }
    bool ParseSize(std::string v, float& out) const {
        bool percent = false;
        // "20px" becomes "20", while a bare "px" keeps its letters and then fails to parse as a
        // number.
        if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.resize(v.size() - 2);
        if (!v.empty() && v.back() == '%') {
            percent = true;
            v.pop_back();
        }
        float f = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
        // The number must use up the whole value, so "12abc" fails. Writing !(f > 0) also turns
        // away NaN, which from_chars can produce.
        if (ec != std::errc() || p != v.data() + v.size() || !(f > 0) || f > 10000) return false;
        // A percentage is of the base size, not of the enclosing tag: with a base of 36, "50%" is
        // 18 even inside <size=72>.
        out = percent ? base.size * f / 100 : f;
        return true;
    }

    // Applies a tag; false when it is not one we know (then it is shown as text).
    bool Tag(const std::string& raw) {
        std::string tag = raw;
        std::string name = tag, value;
        if (auto eq = tag.find('='); eq != std::string::npos) {
            name = tag.substr(0, eq);
            value = Unquote(tag.substr(eq + 1));
        }
        name = Lower(name);
        // With a value, as in "<b=1>", it is not a tag and is shown as text.
        if (name == "b" && value.empty()) return ++bold, true;
        // A closing tag too many is swallowed and the depth stays at 0, so a later <b> still
        // works.
        if (name == "/b") return bold = std::max(0, bold - 1), true;
        if (name == "br" || name == "br/" || name == "br /") return Break(0), true;
        if (name == "color") {
            Color c;
            if (!ParseColor(value, c)) return false;
            colors.push_back(c);
            return true;
        }
        if (name == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (name == "size") {
            float f;
            if (!ParseSize(value, f)) return false;
            sizes.push_back(f);
            return true;
        }
        if (name == "/size") {
            if (!sizes.empty()) sizes.pop_back();
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText) {
    Parser p;
    p.base = base;
    std::u32string s = utf8::Decode(text);
    for (size_t i = 0; i < s.size(); ++i) {
        if (richText && s[i] == U'<') {
            auto close = s.find(U'>', i + 1);
            auto reopen = s.find(U'<', i + 1);
            // A tag must close before the next '<' and within 64 code points. In "1 < 2 <b>x</b>"
            // the first '<' meets another before any '>', so it is shown as text.
            if (close != std::u32string::npos && (reopen == std::u32string::npos || reopen > close) &&
                close - i <= 64) {
                if (p.Tag(utf8::Encode(std::u32string_view(s).substr(i + 1, close - i - 1)))) {
                    // The loop's own ++i then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        // Tested before the lone "\r", or the pair would give two breaks instead of one of length
        // 2.
        if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') {
            p.Break(2);
            ++i;
        } else if (s[i] == U'\n' || s[i] == U'\r' || s[i] == 0x2028 || s[i] == 0x2029) {
            p.Break(1);
        } else {
            p.Add(s[i]);
        }
    }
    return std::move(p.runs);
}

std::string StripRichText(std::string_view text) {
    std::u32string out;
    // The default style will do, as only the text and the breaks of the runs are used.
    for (auto& r : ParseRichText(text, TextStyle{})) {
        if (r.lineBreak) {
            out.push_back(U'\n');
        } else {
            out += r.text;
        }
    }
    return utf8::Encode(out);
}

}  // namespace engine

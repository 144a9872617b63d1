/*
 * Turns script text into commands: Lines cuts the text, Parse splits one line into a name and
 * arguments, and Rest and Number read arguments back as text or a value. Parse gives neither a
 * command nor an error for a blank line, so a caller has to tell three outcomes apart. No state is
 * kept between calls.
 */
#include "engine/automation/Command.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine::automation {

std::string Command::Rest(size_t first) const {
    std::string out;
    for (size_t i = first; i < args.size(); ++i) {
        if (i > first) out += ' ';
        out += args[i];
    }
    return out;
}

ParsedLine Command::Parse(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    // The cast matters: isspace is undefined for negative values, which bytes of non-ASCII text
    // can be.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < n) {
        while (i < n && space(line[i])) ++i;
        if (i >= n || line[i] == '#') break;
        std::string word;
        // A word ends only at a space outside quotes, so touching pieces join: a"b c"d is the one
        // word ab cd. An empty pair of quotes still makes an empty argument.
        while (i < n && !space(line[i])) {
            char c = line[i];
            if (c == '"' || c == '\'') {
                const char quote = c;
                ++i;
                bool closed = false;
                while (i < n) {
                    char q = line[i++];
                    if (q == quote) {
                        closed = true;
                        break;
                    }
                    if (quote == '"' && q == '\\' && i < n) {
                        char e = line[i++];
                        word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    } else {
                        word += q;
                    }
                }
                if (!closed) return {std::nullopt, "unterminated quote"};
            } else {
                word += c;
                ++i;
            }
        }
        words.push_back(std::move(word));
    }
    if (words.empty()) return {};
    Command cmd;
    cmd.name = std::move(words.front());
    cmd.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    return {std::move(cmd), {}};
}

std::vector<std::string_view> Command::Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // With <=, text ending in a line break yields a last empty line, and empty text yields one
    // line. The views point into the text, which must outlive them.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::optional<double> Command::Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so 12px is refused, as is 1e999, which overflows to
    // infinity.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace engine::automation

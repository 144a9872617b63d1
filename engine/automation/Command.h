#pragma once
// One line of the automation channel: a command name and its arguments. Arguments are separated
// by spaces; double or single quotes keep spaces inside one argument ("Hello there"), and inside
// double quotes \" \\ and \n stand for a quote, a backslash and a line break. A '#' outside quotes
// at the start of a word begins a comment that runs to the end of the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::automation {

struct Command {
    std::string name;
    std::vector<std::string> args;

    // The arguments from `first` on, joined by single spaces (the text of "say" and "type").
    std::string Rest(size_t first = 0) const;

    static struct ParsedLine Parse(std::string_view line);
    // The lines of a script, without their line breaks ("\n" or "\r\n"); line n is [n - 1].
    static std::vector<std::string_view> Lines(std::string_view text);
    // A finite decimal number filling all of `text`, or nothing.
    static std::optional<double> Number(std::string_view text);
};

struct ParsedLine {
    std::optional<Command> command;  // none for a blank or comment-only line
    std::string error;               // set when the line cannot be read (an open quote)
};

}  // namespace engine::automation

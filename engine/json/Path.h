#pragma once
// The location of the member being read, kept as a chain of frames on the reader's stack so that
// no text is built while reading; Text() spells it out only when an error needs it:
// "data.donePolls", "content[3].English", or "" at the top level.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::json::detail {

struct Path {
    enum class Kind : unsigned char { Top, Member, Element };

    const Path* parent = nullptr;
    std::string_view name;  // a member's key (Member)
    size_t index = 0;       // an array element's position (Element)
    Kind kind = Kind::Top;

    Path Member(std::string_view key) const { return {this, key, 0, Kind::Member}; }
    Path Element(size_t i) const { return {this, {}, i, Kind::Element}; }

    std::string Text() const {
        if (kind == Kind::Top) return {};
        std::string s = parent->Text();
        if (kind == Kind::Element) return s + "[" + std::to_string(index) + "]";
        if (s.empty()) return std::string(name);
        return s + "." + std::string(name);
    }
};

}  // namespace engine::json::detail

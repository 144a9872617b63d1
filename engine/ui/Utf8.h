#pragma once
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string Decode(std::string_view s);
std::string Encode(std::u32string_view s);
std::string Encode(char32_t c);
// The number of code points.
size_t Length(std::string_view s);

}  // namespace engine::utf8

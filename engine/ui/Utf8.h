#pragma once
// UTF-8 text helpers: decoding (every malformed sequence becomes U+FFFD), lengths in UTF-16 units
// (what a phone's text field counts), cuts that never split a character a person sees, and the
// simple case mappings of the app's languages (Latin script: English, French, German, Dutch,
// Danish, Finnish, Spanish, Swedish).
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Decodes UTF-8. Bytes that are no character (a stray continuation, a cut sequence, an overlong
// form, a surrogate, a code point above U+10FFFF) become U+FFFD, one per maximal bad part.
std::u32string Decode(std::string_view s);
std::string Encode(std::u32string_view s);
std::string Encode(char32_t c);
// The number of code points.
size_t Length(std::string_view s);

// The number of UTF-16 units the text takes (two for a code point above U+FFFF).
size_t Utf16Length(std::string_view s);
size_t Utf16Length(std::u32string_view s);
// The longest prefix of at most `units` UTF-16 units that splits no pair and no character as it
// is seen (a letter and its combining marks, an emoji with its modifiers and joiners).
std::string Utf16Prefix(std::string_view s, size_t units);
std::u32string Utf16Prefix(std::u32string_view s, size_t units);

// Simple (one code point to one) upper and lower case of the Latin letters these languages use.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);

// True when `c` continues the character before it rather than starting one: combining marks,
// variation selectors, the zero-width joiner and what it joins, emoji modifiers and tags.
bool ExtendsCluster(char32_t previous, char32_t c);
// The start offsets of the characters as seen (grapheme clusters), and s.size() at the end.
std::vector<size_t> ClusterStarts(std::u32string_view s);
// The cluster boundary before / after `at` (clamped to the text).
size_t PreviousClusterStart(std::u32string_view s, size_t at);
size_t NextClusterStart(std::u32string_view s, size_t at);

}  // namespace engine::utf8

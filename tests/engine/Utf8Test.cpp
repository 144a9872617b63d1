/*
 * Pins down the UTF-8 helpers on literal inputs: decoding and encoding of malformed data, lengths
 * and prefixes counted in UTF-16 units, and simple case mapping. The table loops label their row
 * with SCOPED_TRACE and use EXPECT, so a failure names its input and the remaining rows still run.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

// A broken sequence gives one U+FFFD for its longest start that could still have become a valid
// character, then decoding resumes at the next byte. E2 82 before z is such a start and gives one;
// ED A0 80 gives three, since A0 can't follow ED and each byte then stands alone.
TEST(Utf8, MalformedBytesDecodeToReplacementCharactersOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // A hex escape swallows every hex digit after it, so the text following one here begins with
    // z. The encoding check below splits its literal for the same reason: \xBDa would be read as a
    // single escape.
    const Case cases[] = {
        {"ascii and two to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80z", U"\uFFFD\uFFFD\uFFFD\uFFFDz"},
        {"lead byte past F4", "\xF5\x80", U"\uFFFD\uFFFD"},
        {"surrogate D800", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate pair as two", "\xED\xA0\xBD\xED\xB8\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut sequence then text", "\xE2\x82z", U"\uFFFDz"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Decode(c.bytes), c.decoded);
    }
    // Nor does encoding write a surrogate or a code point past U+10FFFF as bytes.
    EXPECT_EQ(utf8::Encode(std::u32string{0xD800, U'a', 0x110000}),
              "\xEF\xBF\xBD"
              "a"
              "\xEF\xBF\xBD");
}

TEST(Utf8, Utf16LengthsAndPrefixesNeverSplitAPairOrACharacter) {
    const std::string smile = "\U0001F600";                   // two units
    const std::string thumb = "\U0001F44D\U0001F3FD";         // four units, one character
    const std::string accent = "e\u0301";                     // two units, one character
    const std::string family = "\U0001F469\u200D\U0001F467";  // five units, one character
    struct Case {
        std::string text;
        size_t units;
        size_t limit;
        std::string prefix;
    };
    // A limit that falls inside a character drops the whole character. "a" + thumb + "b" is 1 + 4
    // + 1 = 6 units: limit 4 leaves three for the thumb, so only "a" remains, while limit 5 fits
    // it exactly.
    const Case cases[] = {
        {"abc", 3, 2, "ab"},
        {"a" + smile, 3, 2, "a"},
        {"a" + smile, 3, 3, "a" + smile},
        {"a" + thumb + "b", 6, 4, "a"},
        {"a" + thumb + "b", 6, 5, "a" + thumb},
        {accent + "x", 3, 1, ""},
        {accent + "x", 3, 2, accent},
        {family + "!", 6, 5, family},
        {family + "!", 6, 4, ""},
        {"", 0, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
        EXPECT_EQ(utf8::Utf16Length(c.text), c.units);
        EXPECT_EQ(utf8::Utf16Prefix(c.text, c.limit), c.prefix);
    }
}

TEST(Utf8, SimpleCaseMappingsOfTheAppLanguages) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    // Both ways: English, French, German, Dutch, Danish, Finnish, Spanish, Swedish letters.
    const Case both[] = {
        {"hello", "HELLO"},
        {"éèêëàâçôûùüÿœîï", "ÉÈÊËÀÂÇÔÛÙÜŸŒÎÏ"},
        {"äöü", "ÄÖÜ"},
        {"ĳsselmeer", "ĲSSELMEER"},
        {"æøå", "ÆØÅ"},
        {"ñáíóú¿¡", "ÑÁÍÓÚ¿¡"},
        {"1 × 2 ÷ 3", "1 × 2 ÷ 3"},
    };
    // The signs × (U+00D7) and ÷ (U+00F7) lie 0x20 apart like the Latin-1 letter pairs around
    // them, so a mapping by plain offset would swap them. ÿ is the opposite case: its capital Ÿ is
    // U+0178, outside that block.
    for (const auto& c : both) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(utf8::ToUpper(c.lower), c.upper);
        EXPECT_EQ(utf8::ToLower(c.upper), c.lower);
    }
    // One way only: simple mappings keep ß (no single capital in common use) and map ẞ down.
    EXPECT_EQ(utf8::ToUpper("straße"), "STRAßE");
    EXPECT_EQ(utf8::ToLower("STRAẞE"), "straße");
    EXPECT_EQ(utf8::ToUpper("\U0001F600x"), "\U0001F600X");
}

}  // namespace

/*
 * Converts text between UTF-8 and code points and does the rest of its work on code points: the
 * UTF-8 overloads decode, call the code point version and encode any text result again.
 * ClusterStarts is the base for cuts and caret steps; it asks ExtendsCluster about each
 * neighbouring pair and adds the pairing of regional indicators, which needs memory of what came
 * before. Malformed input is replaced rather than reported, so decoding and encoding again may
 * change the bytes.
 */
#include "engine/ui/Utf8.h"

#include <hb.h>

namespace engine::utf8 {

std::u32string Decode(std::string_view s) {
    std::u32string out;
    // An upper bound: a byte yields at most one code point.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte gives the length and the range the second byte must lie in, which rules
        // out overlong forms (C0, C1, E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and code
        // points past U+10FFFF (F4 90.., F5..).
        int extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        size_t k = 1;
        // Counts accepted bytes in k, so a failure consumes only those and the offending byte is
        // read again as a new lead. For E2 82 41, 82 passes and 41 stops the loop at k = 2: one
        // U+FFFD, then 'A'.
        for (; k <= static_cast<size_t>(extra) && i + k < s.size(); ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (cc < lo || cc > hi) : (cc >> 6) != 2) break;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (k <= static_cast<size_t>(extra)) {
            // A bad or cut sequence: one replacement for the bytes read so far.
            out.push_back(U'\uFFFD');
            i += k;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string Encode(char32_t c) {
    std::string out;
    // Surrogates and values above U+10FFFF have no UTF-8 form; replacing them keeps the output
    // decodable.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) out += Encode(c);
    return out;
}

size_t Length(std::string_view s) { return Decode(s).size(); }

size_t Utf16Length(std::u32string_view s) {
    size_t n = 0;
    for (char32_t c : s) n += c > 0xFFFF ? 2 : 1;
    return n;
}

size_t Utf16Length(std::string_view s) { return Utf16Length(Decode(s)); }

// Adds whole clusters while they fit. With 'e', U+0301, 'x' and units = 1, the first cluster
// already needs 2, so the result is empty; with units = 2 it is the accented e.
std::u32string Utf16Prefix(std::u32string_view s, size_t units) {
    size_t used = 0, end = 0;
    for (size_t start : ClusterStarts(s)) {
        if (start == 0) continue;
        used += Utf16Length(s.substr(end, start - end));
        if (used > units) break;
        end = start;
    }
    return std::u32string(s.substr(0, end));
}

std::string Utf16Prefix(std::string_view s, size_t units) { return Encode(Utf16Prefix(Decode(s), units)); }

namespace {

// Pairs of upper and lower case that sit one apart in Latin Extended-A, by range and parity of
// the upper case letter.
struct PairRange {
    char32_t first, last;
    bool upperEven;
};
constexpr PairRange kPairs[] = {{0x0100, 0x012F, true},
                                {0x0132, 0x0137, true},
                                {0x0139, 0x0148, false},
                                {0x014A, 0x0177, true},
                                {0x0179, 0x017E, false}};

}  // namespace

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // U+00F7 is the division sign, in the middle of the letters; ToLower skips the multiplication
    // sign U+00D7 likewise.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return U'I';  // dotless i
    for (const auto& p : kPairs) {
        if (c < p.first || c > p.last) continue;
        bool even = c % 2 == 0;
        // A parity match means c is already upper case. U+0101 is odd where capitals are even, so
        // it gives U+0100; U+013A is even where capitals are odd, so it gives U+0139.
        return even == p.upperEven ? c : c - 1;
    }
    return c;
}

char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return U'i';   // capital I with dot
    // Not reversible: ToUpper leaves U+00DF as it is, since its usual capital form is two letters.
    if (c == 0x1E9E) return 0xDF;  // capital sharp s
    for (const auto& p : kPairs) {
        if (c < p.first || c > p.last) continue;
        bool even = c % 2 == 0;
        return even == p.upperEven ? c + 1 : c;
    }
    return c;
}

std::string ToUpper(std::string_view s) {
    std::u32string t = Decode(s);
    for (auto& c : t) c = ToUpper(c);
    return Encode(t);
}

std::string ToLower(std::string_view s) {
    std::u32string t = Decode(s);
    for (auto& c : t) c = ToLower(c);
    return Encode(t);
}

bool ExtendsCluster(char32_t previous, char32_t c) {
    if (previous == 0x200D) return true;  // what a joiner joins
    // Tested by range because the joiner, emoji modifiers and tags are not marks by general
    // category, so the lookup below would miss them.
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F) ||
        (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// For empty text the result is just {0}, so callers can rely on at least one entry.
std::vector<size_t> ClusterStarts(std::u32string_view s) {
    std::vector<size_t> out;
    out.reserve(s.size() + 1);
    bool regionalOpen = false;  // a flag is two regional indicators
    for (size_t i = 0; i < s.size(); ++i) {
        bool regional = s[i] >= 0x1F1E6 && s[i] <= 0x1F1FF;
        bool extends = i > 0 && (ExtendsCluster(s[i - 1], s[i]) || (regional && regionalOpen));
        // A mark after a line break or at the start still starts a cluster of its own.
        if (extends && (s[i - 1] == U'\n' || s[i - 1] == U'\r')) extends = false;
        if (!extends) out.push_back(i);
        // Closes the pair once a second indicator has joined. Four indicators in a row give starts
        // 0 and 2, two flags, rather than one long cluster.
        regionalOpen = regional && !(extends && regionalOpen);
    }
    out.push_back(s.size());
    return out;
}

// From inside a cluster this gives that cluster's own start; at 0 it stays 0.
size_t PreviousClusterStart(std::u32string_view s, size_t at) {
    if (at > s.size()) at = s.size();
    size_t best = 0;
    for (size_t start : ClusterStarts(s)) {
        if (start >= at) break;
        best = start;
    }
    return best;
}

size_t NextClusterStart(std::u32string_view s, size_t at) {
    for (size_t start : ClusterStarts(s))
        if (start > at) return start;
    return s.size();
}

}  // namespace engine::utf8

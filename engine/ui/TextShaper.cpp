#include "engine/ui/TextShaper.h"

#include <hb.h>

#include <algorithm>
#include <unordered_map>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

enum class Strong { Left, Right, Neutral };

bool IsSpaceChar(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x202F || c == 0x2007 || c == 0x3000 ||
           (c >= 0x2000 && c <= 0x200A);
}

Strong StrongOf(char32_t c) {
    if (IsRightToLeft(c)) return Strong::Right;
    auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    switch (cat) {
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER:
            return Strong::Left;
        default:
            return Strong::Neutral;
    }
}

// An emoji shown as a picture: presentation asked for (U+FE0F, a keycap) or a pictograph of the
// planes where emoji show as pictures by default.
bool WantsColor(std::u32string_view g) {
    if (g.empty()) return false;
    if (g[0] >= 0x1F000 && g[0] <= 0x1FAFF) return true;
    return g.find(U'\uFE0F') != std::u32string_view::npos || g.find(U'\u20E3') != std::u32string_view::npos;
}

struct Grapheme {
    size_t begin, end;
    Face face;
    bool hasFace;
    Strong strong;
    unsigned char level;
};

Face PickFace(FontCache& fc, const std::vector<Face>& chain, std::u32string_view g) {
    if (WantsColor(g) && std::find(chain.begin(), chain.end(), Face::Emoji) != chain.end() &&
        fc.Covers(Face::Emoji, g[0]))
        return Face::Emoji;
    // The first face with every character of the cluster, else the first with its base.
    auto coversAll = [&](Face f) {
        for (char32_t c : g)
            if (c != 0x200D && !(c >= 0xFE00 && c <= 0xFE0F) && !fc.Covers(f, c)) return false;
        return true;
    };
    for (Face f : chain)
        if (coversAll(f)) return f;
    for (Face f : chain)
        if (fc.Covers(f, g[0])) return f;
    return chain.front();
}

// A cluster of a shaped run: its glyphs are [first, first + count) of the run's glyphs, which are
// in visual order with x measured from the run's left edge.
struct Piece {
    size_t begin;
    float advance;
    float left;  // the x of its left edge in the run
    size_t first, count;
};

constexpr size_t kMaxWords = 20000;

struct Run {
    std::vector<Piece> pieces;  // logical order
    std::vector<ShapedGlyph> glyphs;
};

hb_buffer_t* Buffer() {
    struct Owned {
        hb_buffer_t* b = hb_buffer_create();
        ~Owned() { hb_buffer_destroy(b); }
    };
    thread_local Owned owned;
    hb_buffer_clear_contents(owned.b);
    return owned.b;
}

// A glyph of a shaped word, in font units, its cluster counted from the word's start.
struct WordGlyph {
    unsigned index;
    unsigned cluster;
    int advance, xOffset, yOffset;
};

// Words shaped once per face and direction: shaping is in font units, so a word's glyphs serve
// every size, and a screen laid out again shapes only the words it has not seen.
const std::vector<WordGlyph>& ShapeWord(std::u32string_view word, Face face, bool rtl) {
    thread_local std::unordered_map<std::u32string, std::vector<WordGlyph>> words;
    thread_local unsigned generation = 0;
    FontCache& fc = FontCache::Get();
    if (generation != fc.generation()) {
        words.clear();  // the faces were loaded again, perhaps from other files
        generation = fc.generation();
    }
    std::u32string key;
    key.reserve(word.size() + 1);
    key.push_back(static_cast<char32_t>(static_cast<int>(face) * 2 + (rtl ? 1 : 0)));
    key.append(word);
    if (auto it = words.find(key); it != words.end()) return it->second;
    if (words.size() >= kMaxWords) words.clear();
    hb_buffer_t* buf = Buffer();
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(word.data()), static_cast<int>(word.size()), 0,
                        static_cast<int>(word.size()));
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(fc.ShapingFont(face), buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    std::vector<WordGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs[i] = {info[i].codepoint, info[i].cluster, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset};
    return words.emplace(std::move(key), std::move(glyphs)).first->second;
}

// Shapes code points [b, e) of `text` on one face, word by word (a word ends after its spaces;
// nothing a font does reaches across a space).
void ShapeRun(const std::u32string& text, size_t b, size_t e, Face face, bool rtl, float size, Run& run) {
    const float k = size / FontCache::Get().UnitsPerEm(face);
    thread_local std::vector<std::pair<size_t, size_t>> words;
    words.clear();
    for (size_t w = b; w < e;) {
        size_t end = w;
        while (end < e && !IsBreakingSpace(text[end])) ++end;
        while (end < e && IsBreakingSpace(text[end])) ++end;
        words.emplace_back(w, end);
        w = end;
    }
    if (rtl) std::reverse(words.begin(), words.end());

    run.pieces.clear();
    run.glyphs.clear();
    float pen = 0;
    for (auto [wb, we] : words) {
        for (const WordGlyph& wg : ShapeWord(std::u32string_view(text).substr(wb, we - wb), face, rtl)) {
            size_t cluster = wb + wg.cluster;
            if (run.pieces.empty() || run.pieces.back().begin != cluster)
                run.pieces.push_back({cluster, 0, pen, run.glyphs.size(), 0});
            Piece& p = run.pieces.back();
            ShapedGlyph g;
            g.face = face;
            g.hasFace = true;
            g.index = wg.index;
            g.x = pen + wg.xOffset * k;
            g.y = wg.yOffset * k;
            run.glyphs.push_back(g);
            ++p.count;
            p.advance += wg.advance * k;
            pen += wg.advance * k;
        }
    }
    if (rtl) std::reverse(run.pieces.begin(), run.pieces.end());
}

}  // namespace

bool IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B && c != 0x2007);
}

ShapedText ShapeText(std::u32string text, const std::vector<const TextStyle*>& styles) {
    ShapedText out;
    out.text = std::move(text);
    const std::u32string& t = out.text;
    if (t.empty()) return out;
    FontCache& fc = FontCache::Get();

    // What HarfBuzz sees: tabs as spaces, other control characters as nothing.
    std::u32string shaping = t;
    for (auto& c : shaping) {
        if (c == U'\t')
            c = U' ';
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            c = 0x200B;
    }

    auto starts = utf8::ClusterStarts(t);
    std::vector<Grapheme> gs;
    gs.reserve(starts.size());
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        size_t b = starts[i], e = starts[i + 1];
        const auto& chain = fc.Chain(styles[b]->font);
        std::u32string_view g(shaping.data() + b, e - b);
        Grapheme gr{b, e, Face::InterRegular, !chain.empty(), StrongOf(t[b]), 0};
        if (gr.hasFace) gr.face = PickFace(fc, chain, g);
        gs.push_back(gr);
    }

    // Levels: the paragraph takes its direction from its first strong letter; neutrals between
    // two letters of one direction take it, others the paragraph's.
    Strong para = Strong::Left;
    for (auto& g : gs)
        if (g.strong != Strong::Neutral) {
            para = g.strong;
            break;
        }
    out.rightToLeft = para == Strong::Right;
    auto levelOf = [&](Strong s) -> unsigned char {
        if (s == Strong::Right) return 1;
        return para == Strong::Right ? 2 : 0;
    };
    Strong before = para;
    for (size_t i = 0; i < gs.size(); ++i) {
        if (gs[i].strong != Strong::Neutral) {
            before = gs[i].strong;
            gs[i].level = levelOf(before);
            continue;
        }
        size_t j = i;
        while (j < gs.size() && gs[j].strong == Strong::Neutral) ++j;
        Strong after = j < gs.size() ? gs[j].strong : para;
        Strong resolved = before == after ? before : para;
        for (size_t k = i; k < j; ++k) gs[k].level = levelOf(resolved);
        i = j - 1;
    }

    // Runs of one face, level and size, each shaped on its own.
    size_t gi = 0;
    while (gi < gs.size()) {
        size_t gj = gi + 1;
        const TextStyle* st = styles[gs[gi].begin];
        while (gj < gs.size() && gs[gj].face == gs[gi].face && gs[gj].hasFace == gs[gi].hasFace &&
               gs[gj].level == gs[gi].level && styles[gs[gj].begin]->size == st->size)
            ++gj;
        size_t rb = gs[gi].begin, re = gs[gj - 1].end;
        thread_local Run run;
        if (gs[gi].hasFace) {
            ShapeRun(shaping, rb, re, gs[gi].face, gs[gi].level % 2 == 1, st->size, run);
        } else {
            run.pieces.clear();
            run.glyphs.clear();
            for (size_t k = gi; k < gj; ++k) {
                float w = 0;
                for (size_t c = gs[k].begin; c < gs[k].end; ++c)
                    w += FontCache::EstimatedAdvance(styles[c]->font, styles[c]->size, t[c]);
                run.pieces.push_back({gs[k].begin, w, 0, 0, 0});
            }
        }
        // A piece that starts inside a character as seen joins the one before it. Neighbours in
        // logical order are neighbours on screen too, so their glyphs stay one stretch.
        auto& pieces = run.pieces;
        size_t kept = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            Piece p = pieces[k];
            bool inside = !std::binary_search(starts.begin(), starts.end(), p.begin);
            if (kept == 0 || (!inside && p.begin > pieces[kept - 1].begin)) {
                pieces[kept++] = p;
                continue;
            }
            Piece& m = pieces[kept - 1];
            m.first = std::min(m.first, p.first);
            m.count += p.count;
            m.left = std::min(m.left, p.left);
            m.advance += p.advance;
        }
        pieces.resize(kept);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            ShapedCluster c;
            c.begin = p.begin;
            c.end = k + 1 < pieces.size() ? pieces[k + 1].begin : re;
            c.advance = p.advance;
            c.style = styles[c.begin];
            c.level = gs[gi].level;
            c.space = std::all_of(t.begin() + c.begin, t.begin() + c.end, IsSpaceChar);
            c.breakAfter = IsBreakingSpace(t[c.end - 1]);
            c.firstGlyph = out.glyphs.size();
            c.glyphCount = p.count;
            for (size_t g = p.first; g < p.first + p.count; ++g) {
                ShapedGlyph sg = run.glyphs[g];
                sg.x -= p.left;
                out.glyphs.push_back(sg);
            }
            out.clusters.push_back(c);
        }
        gi = gj;
    }
    return out;
}

}  // namespace engine

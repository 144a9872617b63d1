#include "engine/ui/TextShaper.h"

#include <hb.h>

#include <algorithm>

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

struct Piece {
    size_t begin;
    float advance;
    std::vector<ShapedGlyph> glyphs;  // in visual order, x from the piece's left edge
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

// Shapes code points [b, e) of `text` on one face; pieces in logical order.
std::vector<Piece> ShapeRun(const std::u32string& text, size_t b, size_t e, Face face, bool rtl, float size) {
    FontCache& fc = FontCache::Get();
    hb_buffer_t* buf = Buffer();
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(b), static_cast<int>(e - b));
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(fc.ShapingFont(face), buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    const float k = size / fc.UnitsPerEm(face);

    std::vector<Piece> pieces;  // visual order first
    for (unsigned i = 0; i < count; ++i) {
        if (pieces.empty() || pieces.back().begin != info[i].cluster)
            pieces.push_back({info[i].cluster, 0, {}});
        Piece& p = pieces.back();
        ShapedGlyph g;
        g.face = face;
        g.hasFace = true;
        g.index = info[i].codepoint;
        g.x = p.advance + pos[i].x_offset * k;
        g.y = pos[i].y_offset * k;
        p.glyphs.push_back(g);
        p.advance += pos[i].x_advance * k;
    }
    if (rtl) std::reverse(pieces.begin(), pieces.end());
    return pieces;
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
        std::vector<Piece> pieces;
        if (gs[gi].hasFace) {
            pieces = ShapeRun(shaping, rb, re, gs[gi].face, gs[gi].level % 2 == 1, st->size);
        } else {
            for (size_t k = gi; k < gj; ++k) {
                float w = 0;
                for (size_t c = gs[k].begin; c < gs[k].end; ++c)
                    w += FontCache::EstimatedAdvance(styles[c]->font, styles[c]->size, t[c]);
                pieces.push_back({gs[k].begin, w, {}});
            }
        }
        // A piece that starts inside a character as seen joins the one before it.
        std::vector<Piece> merged;
        const bool rtl = gs[gi].level % 2 == 1;
        for (auto& p : pieces) {
            bool inside = !std::binary_search(starts.begin(), starts.end(), p.begin);
            if (merged.empty() || (!inside && p.begin > merged.back().begin)) {
                merged.push_back(std::move(p));
                continue;
            }
            Piece& m = merged.back();
            if (rtl) {
                for (auto& g : m.glyphs) g.x += p.advance;
                p.glyphs.insert(p.glyphs.end(), m.glyphs.begin(), m.glyphs.end());
                m.glyphs = std::move(p.glyphs);
            } else {
                for (auto& g : p.glyphs) g.x += m.advance;
                m.glyphs.insert(m.glyphs.end(), p.glyphs.begin(), p.glyphs.end());
            }
            m.advance += p.advance;
        }
        for (size_t k = 0; k < merged.size(); ++k) {
            Piece& p = merged[k];
            ShapedCluster c;
            c.begin = p.begin;
            c.end = k + 1 < merged.size() ? merged[k + 1].begin : re;
            c.advance = p.advance;
            c.style = styles[c.begin];
            c.level = gs[gi].level;
            c.space = std::all_of(t.begin() + c.begin, t.begin() + c.end, IsSpaceChar);
            c.breakAfter = IsBreakingSpace(t[c.end - 1]);
            c.firstGlyph = out.glyphs.size();
            c.glyphCount = p.glyphs.size();
            out.glyphs.insert(out.glyphs.end(), p.glyphs.begin(), p.glyphs.end());
            out.clusters.push_back(c);
        }
        gi = gj;
    }
    return out;
}

}  // namespace engine

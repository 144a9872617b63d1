/*
 * Turns styled runs into lines of positioned glyphs inside a box. LayoutText splits the runs at
 * line breaks, shapes each hard line, wraps it in logical order, cuts what does not fit, has
 * MakeLine put each line in visual order, and finally aligns the lines. Until then lines are only
 * references into shaped text, so that text must stay alive until MakeLine has run. Offsets count
 * code points of the whole text, breaks included, and CaretAt uses them to find a place in the
 * finished layout. Heights run downwards from the top as negative baselines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/TextShaper.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// A hard line (between line breaks), shaped.
struct Paragraph {
    ShapedText shaped;
    // One entry for each code point of the paragraph, as ShapeText is given them.
    std::vector<const TextStyle*> styles;
    // Gives an empty line its height and an ellipsis without text before it its style.
    const TextStyle* emptyStyle;
    size_t offset;  // of its first code point in the whole text
};

// A cluster picked for a line: which shaped text and which of its clusters.
struct Ref {
    const ShapedText* text;
    size_t index;
    const ShapedCluster& c() const { return text->clusters[index]; }
};

// A line already wrapped but not yet placed, so clusters can still be dropped from its end at no
// cost.
struct Pending {
    std::vector<Ref> refs;  // logical order
    const Paragraph* para;
};

float Width(const std::vector<Ref>& refs) {
    // With advances 10, 10 and a space of 5 the width is 20, so a space hanging over the edge
    // never makes a line too wide.
    size_t n = refs.size();
    while (n > 0 && refs[n - 1].c().space) --n;  // trailing spaces do not count
    float w = 0;
    for (size_t i = 0; i < n; ++i) w += refs[i].c().advance;
    return w;
}

TextLine MakeLine(const std::vector<Ref>& refs, const Paragraph& para, const ShapedText* ellipsis) {
    FontCache& fc = FontCache::Get();
    TextLine line;
    const unsigned char paraLevel = para.shaped.rightToLeft ? 1 : 0;
    std::vector<unsigned char> levels(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) levels[i] = refs[i].c().level;
    // Spaces ending the line take the paragraph's direction.
    for (size_t i = refs.size(); i > 0 && refs[i - 1].c().space; --i) levels[i - 1] = paraLevel;
    // The ellipsis takes the paragraph's direction, so it stands at the line's end even after text
    // that runs the other way. Without an ellipsis the pointer is null and matches nothing.
    if (!refs.empty() && refs.back().text == ellipsis) levels.back() = paraLevel;

    // Visual order: from the highest level down to the lowest odd one, reverse every stretch at
    // that level or above.
    std::vector<size_t> order(refs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    unsigned char top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // Levels 1 2 2 (a right-to-left letter, then two digits) start as 0 1 2; level 2 gives 0 2 1,
    // level 1 gives 1 2 0. The digits keep their order and stand left of the letter.
    for (int lv = top; lv >= 1; --lv) {
        for (size_t i = 0; i < order.size();) {
            if (levels[order[i]] < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels[order[j]] >= lv) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }

    line.width = Width(refs);
    // In a right-to-left line these spaces come first in visual order. With 5 units of them x
    // starts at -5, so the visible text starts at 0 and fills exactly line.width.
    float trailing = 0;
    for (size_t i = refs.size(); i > 0 && refs[i - 1].c().space; --i) trailing += refs[i - 1].c().advance;
    // Trailing spaces of a right-to-left line stand left of its start.
    float x = paraLevel ? -trailing : 0;
    line.clusters.resize(refs.size());
    for (size_t v : order) {
        const ShapedCluster& c = refs[v].c();
        const ShapedText& st = *refs[v].text;
        // Stored at the logical index while x advances in visual order, so clusters stay in text
        // order.
        TextCluster& out = line.clusters[v];
        bool ell = refs[v].text == ellipsis;
        // An empty range marks the ellipsis as having no source text; CaretAt and the line's end
        // skip it.
        out.begin = ell ? 0 : para.offset + c.begin;
        out.end = ell ? 0 : para.offset + c.end;
        out.x = x;
        out.advance = c.advance;
        out.rightToLeft = c.level % 2 == 1;
        for (size_t g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g) {
            const ShapedGlyph& sg = st.glyphs[g];
            PositionedGlyph pg;
            pg.face = sg.face;
            pg.hasFace = sg.hasFace;
            pg.glyphIndex = sg.index;
            pg.style = *c.style;
            pg.x = x + sg.x;
            pg.baseline = sg.y;  // the line's baseline is added once it is placed
            // From the glyph to the right edge of its cluster: a cluster at 20 with advance 12 and
            // a glyph 4 in gives 32 - 24 = 8.
            pg.advance = x + c.advance - pg.x;
            line.glyphs.push_back(pg);
        }
        x += c.advance;
    }
    for (const Ref& r : refs) {
        const ShapedCluster& c = r.c();
        line.text.append(r.text->text, c.begin, c.end - c.begin);
    }
    // A line without source text of its own starts and ends at its paragraph's offset, so a caret
    // can still be put there.
    line.begin = line.end =
        para.offset + (refs.empty() || refs.front().text == ellipsis ? 0 : refs.front().c().begin);
    for (const TextCluster& c : line.clusters)
        if (c.end > c.begin) line.end = std::max(line.end, c.end);

    // Takes the extremes over all styles in the line, so mixed sizes share one baseline and the
    // largest sets the height.
    auto metrics = [&](const TextStyle& st) {
        FontMetrics m = fc.Metrics(st.font, st.size);
        line.ascent = std::max(line.ascent, m.ascender);
        line.descent = std::min(line.descent, m.descender);
        line.height = std::max(line.height, m.lineHeight);
    };
    if (refs.empty()) {
        metrics(*para.emptyStyle);
    } else {
        for (const Ref& r : refs) metrics(*r.c().style);
    }
    return line;
}

// Drops clusters from the end until "…" fits after them, then appends it.
void AddEllipsis(Pending& p, float maxWidth, const ShapedText& dots) {
    float dw = dots.clusters.empty() ? 0 : dots.clusters.front().advance;
    while (!p.refs.empty() && (Width(p.refs) + dw > maxWidth || p.refs.back().c().space)) p.refs.pop_back();
    // In a box narrower than the dots every cluster has been dropped by now and the dots stand
    // alone.
    for (size_t i = 0; i < dots.clusters.size(); ++i) p.refs.push_back({&dots, i});
}

}  // namespace

std::string TextLayout::VisibleText() const {
    std::u32string out;
    // Wrapped lines are joined with line breaks too, and lines cut for height are missing.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.push_back(U'\n');
        out += lines[i].text;
    }
    return utf8::Encode(out);
}

TextLayout::Caret TextLayout::CaretAt(size_t offset) const {
    Caret caret;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& l = lines[i];
        // The last line takes any offset that no earlier line took, even one past the end of the
        // text.
        bool last = i + 1 == lines.size();
        // A caret at the end of a wrapped line stands at the start of the next one.
        if (!last && (offset > l.end || (offset == l.end && lines[i + 1].begin == offset))) continue;
        caret.line = &l;
        caret.x = l.x;
        const TextCluster* after = nullptr;
        for (const TextCluster& c : l.clusters) {
            if (c.begin == c.end) continue;
            if (c.begin <= offset && offset < c.end) {
                // The caret stands at the cluster's leading edge, which is the right one in
                // right-to-left text.
                caret.x = l.x + (c.rightToLeft ? c.x + c.advance : c.x);
                return caret;
            }
            if (c.end == offset) after = &c;
        }
        // No cluster holds the offset, as at the end of the text, so the caret goes to the
        // trailing edge of the cluster that ends there. After two clusters of 10 that is l.x + 20.
        if (after) caret.x = l.x + (after->rightToLeft ? after->x : after->x + after->advance);
        return caret;
    }
    return caret;
}

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings) {
    static const TextStyle defaultStyle{};

    // Hard lines first, each shaped, then wrapped.
    std::vector<std::unique_ptr<Paragraph>> paras;
    auto open = [&](size_t offset, const TextStyle* style) {
        auto p = std::make_unique<Paragraph>();
        p->offset = offset;
        p->emptyStyle = style;
        paras.push_back(std::move(p));
    };
    // One paragraph is open from the start, so empty input still gives one empty line with a
    // height.
    open(0, runs.empty() ? &defaultStyle : &runs.front().style);
    size_t offset = 0;
    std::u32string text;
    auto close = [&] {
        Paragraph& p = *paras.back();
        p.shaped = ShapeText(std::move(text), p.styles);
        text.clear();
    };
    for (auto& r : runs) {
        if (r.lineBreak) {
            // An empty line is as tall as the style of the break that ends it.
            paras.back()->emptyStyle = &r.style;
            close();
            // The break counts in the offsets: after "ab" and a break of length 1 the next
            // paragraph starts at 3.
            offset += r.breakLength;
            open(offset, &r.style);
            continue;
        }
        paras.back()->emptyStyle = &r.style;
        text += r.text;
        paras.back()->styles.insert(paras.back()->styles.end(), r.text.size(), &r.style);
        offset += r.text.size();
    }
    close();

    const bool wrap = settings.wrap && std::isfinite(settings.width);
    const float maxW = settings.width;
    std::vector<Pending> pending;
    bool tooWide = false, brokeWord = false;
    for (const auto& pp : paras) {
        const ShapedText& st = pp->shaped;
        const size_t n = st.clusters.size();
        auto push = [&](size_t b, size_t e) {
            Pending p{{}, pp.get()};
            for (size_t i = b; i < e; ++i) p.refs.push_back({&st, i});
            pending.push_back(std::move(p));
        };
        if (!wrap) {
            push(0, n);
            // The small margin keeps rounding in the summed advances from making an exact fit too
            // wide.
            if (std::isfinite(maxW) && Width(pending.back().refs) > maxW + 0.01f) tooWide = true;
            continue;
        }
        size_t b = 0;
        // Greedy wrapping. With advances of 10 and width 35, "aa bb" reaches 30 after the space,
        // and the first b would make 40; the line is cut after the space and the next one starts
        // at b.
        while (true) {
            float x = 0;
            size_t i = b, lastBreak = 0;
            bool haveBreak = false, content = false;
            for (; i < n; ++i) {
                const ShapedCluster& c = st.clusters[i];
                if (c.space) {
                    x += c.advance;
                    // Spaces before the first word of the line are no place to break: a leading
                    // space makes no blank line.
                    if (c.breakAfter && content) lastBreak = i + 1, haveBreak = true;
                    continue;
                }
                // The first cluster of a line is taken even when it is too wide; otherwise a very
                // narrow box would loop forever.
                if (x + c.advance > maxW + 0.01f && i > b) break;
                x += c.advance;
                content = true;
            }
            if (i >= n) {
                push(b, n);
                break;
            }
            // Without a space to break at, the word itself is cut before the cluster that did not
            // fit, and the layout reports brokeWord.
            size_t cut = haveBreak ? lastBreak : i;
            brokeWord = brokeWord || !haveBreak;
            push(b, cut);
            b = cut;
        }
    }

    // The ellipsis in the style of the text it follows; kept until the lines are made.
    std::vector<std::unique_ptr<ShapedText>> ellipses;
    auto dotsFor = [&](const Pending& p) -> const ShapedText& {
        const TextStyle* st = p.refs.empty() ? p.para->emptyStyle : p.refs.back().c().style;
        // Each is allocated on its own, so references to earlier ones hold while the vector grows.
        ellipses.push_back(std::make_unique<ShapedText>(ShapeText(U"\u2026", {st})));
        return *ellipses.back();
    };

    TextLayout out;
    out.brokeWord = brokeWord;
    std::vector<const ShapedText*> lineEllipsis(pending.size(), nullptr);
    // Cut the lines that do not fit the box height.
    if (settings.overflow != TextOverflow::Overflow) {
        bool cut = false;
        if (std::isfinite(settings.height)) {
            float h = 0;
            size_t kept = 0;
            for (size_t i = 0; i < pending.size(); ++i) {
                float lh = 0;
                if (pending[i].refs.empty()) {
                    lh = FontCache::Get()
                             .Metrics(pending[i].para->emptyStyle->font, pending[i].para->emptyStyle->size)
                             .lineHeight;
                }
                for (const Ref& r : pending[i].refs)
                    lh = std::max(lh,
                                  FontCache::Get().Metrics(r.c().style->font, r.c().style->size).lineHeight);
                float next = h + lh + (i ? settings.lineSpacing : 0);
                // The first line stays even if it is too tall. Lines of 20 with spacing 5 in a box
                // of 60 reach 20, 45, then 70, so two are kept.
                if (next > settings.height + 0.5f && i > 0) break;
                h = next;
                kept = i + 1;
            }
            if (kept < pending.size()) {
                pending.resize(kept);
                cut = true;
            }
        }
        if (cut || tooWide) {
            out.truncated = true;
            if (settings.overflow == TextOverflow::Ellipsis && !pending.empty()) {
                float w = std::isfinite(maxW) ? maxW : TextSettings::kUnlimited;
                for (size_t i = 0; i < pending.size(); ++i) {
                    // Without wrapping each line that is too wide gets its own ellipsis; after a
                    // cut for height the last line kept gets one as well.
                    bool wide = !wrap && tooWide && Width(pending[i].refs) > w + 0.01f;
                    bool lastCut = cut && i + 1 == pending.size();
                    if (!wide && !lastCut) continue;
                    const ShapedText& dots = dotsFor(pending[i]);
                    AddEllipsis(pending[i], w, dots);
                    // MakeLine recognises the ellipsis by this address.
                    lineEllipsis[i] = &dots;
                }
            }
        }
    }
    for (size_t i = 0; i < pending.size(); ++i)
        out.lines.push_back(MakeLine(pending[i].refs, *pending[i].para, lineEllipsis[i]));

    // Position the lines in the box.
    float y = 0;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& l = out.lines[i];
        if (i) y += settings.lineSpacing;
        // With ascent 16, height 20 and spacing 4 the baselines are -16 and -40.
        l.baseline = -(y + l.ascent);
        y += l.height;
        out.width = std::max(out.width, l.width);
    }
    out.height = y;
    float yOffset = 0;
    if (std::isfinite(settings.height)) {
        // Room left below the text: 40 free moves it down by 20 for Middle and by 40 for Bottom.
        // When the text is taller than the box this is negative and the text moves up.
        float free = settings.height - out.height;
        if (settings.verticalAlign == TextVerticalAlign::Middle) yOffset = -free / 2;
        if (settings.verticalAlign == TextVerticalAlign::Bottom) yOffset = -free;
    }
    // Without a width limit the widest line is the box, so shorter lines are still aligned against
    // it.
    float boxW = std::isfinite(settings.width) ? settings.width : out.width;
    for (TextLine& l : out.lines) {
        float free = boxW - l.width;
        l.x = settings.align == TextAlign::Center ? free / 2 : settings.align == TextAlign::Right ? free : 0;
        l.baseline += yOffset;
        // Glyphs get their final place here, while clusters stay relative to the line, which is
        // why CaretAt adds the line's x.
        for (auto& g : l.glyphs) {
            g.x += l.x;
            g.baseline += l.baseline;
        }
    }
    return out;
}

}  // namespace engine

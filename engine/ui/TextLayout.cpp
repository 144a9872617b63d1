#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

struct Item {
    char32_t c;
    const TextStyle* style;
    float advance;
};

// One laid-out line before positioning: items [begin, end) and the style for an empty line.
struct Span {
    size_t begin, end;
    const TextStyle* style;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

float SpanWidth(const std::vector<Item>& items, size_t b, size_t e) {
    while (e > b && IsSpace(items[e - 1].c)) --e;  // trailing spaces do not count
    float w = 0;
    for (size_t i = b; i < e; ++i) w += items[i].advance;
    return w;
}

TextLine MakeLine(const std::vector<Item>& items, const Span& s, FontCache& fc) {
    TextLine line;
    float x = 0;
    for (size_t i = s.begin; i < s.end; ++i) {
        const Item& it = items[i];
        PositionedGlyph g;
        g.codepoint = it.c;
        g.glyphIndex = fc.GlyphIndex(it.style->font, it.c);
        g.style = *it.style;
        g.x = x;
        g.advance = it.advance;
        x += it.advance;
        line.glyphs.push_back(g);
    }
    line.width = SpanWidth(items, s.begin, s.end);
    auto metrics = [&](const TextStyle& st) {
        FontMetrics m = fc.Metrics(st.font, st.size);
        line.ascent = std::max(line.ascent, m.ascender);
        line.descent = std::min(line.descent, m.descender);
        line.height = std::max(line.height, m.lineHeight);
    };
    if (s.begin == s.end) {
        metrics(*s.style);
    } else {
        for (size_t i = s.begin; i < s.end; ++i) metrics(*items[i].style);
    }
    return line;
}

void AddEllipsis(TextLine& line, float maxWidth, FontCache& fc) {
    TextStyle st = line.glyphs.empty() ? TextStyle{} : line.glyphs.back().style;
    const char32_t dots = U'\u2026';
    float dw = fc.Advance(st.font, st.size, dots);
    auto width = [&] {
        float w = 0;
        size_t n = line.glyphs.size();
        while (n > 0 && IsSpace(line.glyphs[n - 1].codepoint)) --n;
        for (size_t i = 0; i < n; ++i) w += line.glyphs[i].advance;
        return w;
    };
    while (!line.glyphs.empty() && (width() + dw > maxWidth || IsSpace(line.glyphs.back().codepoint))) {
        line.glyphs.pop_back();
    }
    PositionedGlyph g;
    g.codepoint = dots;
    g.glyphIndex = fc.GlyphIndex(st.font, dots);
    g.style = st;
    g.x = width();
    g.advance = dw;
    line.glyphs.push_back(g);
    line.width = g.x + dw;
}

}  // namespace

std::string TextLayout::VisibleText() const {
    std::u32string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.push_back(U'\n');
        for (auto& g : lines[i].glyphs) out.push_back(g.codepoint);
    }
    return utf8::Encode(out);
}

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings) {
    FontCache& fc = FontCache::Get();
    static const TextStyle defaultStyle{};
    const TextStyle* lastStyle = runs.empty() ? &defaultStyle : &runs.front().style;

    // Hard lines first, then each is wrapped.
    std::vector<Item> items;
    std::vector<Span> hard;
    size_t start = 0;
    for (auto& r : runs) {
        if (r.lineBreak) {
            hard.push_back({start, items.size(), &r.style});
            start = items.size();
            lastStyle = &r.style;
            continue;
        }
        lastStyle = &r.style;
        for (char32_t c : r.text) items.push_back({c, &r.style, fc.Advance(r.style.font, r.style.size, c)});
    }
    hard.push_back({start, items.size(), lastStyle});

    const bool wrap = settings.wrap && std::isfinite(settings.width);
    const float maxW = settings.width;
    std::vector<Span> spans;
    bool tooWide = false;
    for (const Span& h : hard) {
        if (!wrap) {
            spans.push_back(h);
            if (std::isfinite(maxW) && SpanWidth(items, h.begin, h.end) > maxW + 0.01f) tooWide = true;
            continue;
        }
        size_t b = h.begin;
        while (true) {
            float x = 0;
            size_t i = b, lastBreak = 0;  // lastBreak: index after the spaces of a word end
            bool haveBreak = false;
            for (; i < h.end; ++i) {
                const Item& it = items[i];
                if (IsSpace(it.c)) {
                    x += it.advance;
                    size_t j = i + 1;
                    while (j < h.end && IsSpace(items[j].c)) x += items[j++].advance;
                    i = j - 1;
                    lastBreak = j;
                    haveBreak = true;
                    continue;
                }
                if (x + it.advance > maxW + 0.01f && i > b) break;
                x += it.advance;
            }
            if (i >= h.end) {
                spans.push_back({b, h.end, h.style});
                break;
            }
            size_t cut = haveBreak ? lastBreak : i;
            spans.push_back({b, cut, items[b].style});
            b = cut;
        }
    }

    TextLayout out;
    for (const Span& s : spans) out.lines.push_back(MakeLine(items, s, fc));

    // Cut the lines that do not fit the box height.
    if (settings.overflow != TextOverflow::Overflow) {
        bool cut = false;
        if (std::isfinite(settings.height)) {
            float h = 0;
            size_t keep = 0;
            for (size_t i = 0; i < out.lines.size(); ++i) {
                float next = h + out.lines[i].height + (i ? settings.lineSpacing : 0);
                if (next > settings.height + 0.5f && i > 0) break;
                h = next;
                keep = i + 1;
            }
            if (keep < out.lines.size()) {
                out.lines.resize(keep);
                cut = true;
            }
        }
        if (cut || tooWide) {
            out.truncated = true;
            if (settings.overflow == TextOverflow::Ellipsis && !out.lines.empty()) {
                float w = std::isfinite(maxW) ? maxW : TextSettings::kUnlimited;
                if (!wrap && tooWide) {
                    for (auto& l : out.lines)
                        if (l.width > w) AddEllipsis(l, w, fc);
                }
                if (cut) AddEllipsis(out.lines.back(), w, fc);
            }
        }
    }

    // Position the lines in the box.
    float y = 0;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& l = out.lines[i];
        if (i) y += settings.lineSpacing;
        l.baseline = -(y + l.ascent);
        y += l.height;
        out.width = std::max(out.width, l.width);
    }
    out.height = y;
    float yOffset = 0;
    if (std::isfinite(settings.height)) {
        float free = settings.height - out.height;
        if (settings.verticalAlign == TextVerticalAlign::Middle) yOffset = -free / 2;
        if (settings.verticalAlign == TextVerticalAlign::Bottom) yOffset = -free;
    }
    float boxW = std::isfinite(settings.width) ? settings.width : out.width;
    for (TextLine& l : out.lines) {
        float free = boxW - l.width;
        l.x = settings.align == TextAlign::Center ? free / 2 : settings.align == TextAlign::Right ? free : 0;
        l.baseline += yOffset;
        for (auto& g : l.glyphs) {
            g.x += l.x;
            g.baseline = l.baseline;
        }
    }
    return out;
}

}  // namespace engine

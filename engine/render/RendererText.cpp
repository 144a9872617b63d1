// Labels: the glyphs of the label's own text layout, rasterised by FreeType at the size they
// have on the output, and the caret of a focused text field.
#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace engine::render {

namespace {

// A colour set by a rich-text tag still fades with the label's own alpha.
Color GlyphColor(const Color& style, const Color& label, float alpha) {
    Color c = style;
    if (!(style == label)) c.a *= label.a;
    c.a *= alpha;
    return c;
}

}  // namespace

void Renderer::DrawLabel(const Label& label, float alpha, const Clip& clip, const TextInput* caretOf,
                         const Transform* xf) {
    const SceneObject& o = label.object();
    const RectTransform& rt = o.Rect();
    const Rect local = rt.rect();
    const TextLayout& layout = label.Layout();
    const Vec2 s = rt.WorldScale();
    const float sx = std::abs(s.x), sy = std::abs(s.y);
    if (sx <= 0 || sy <= 0) return;
    // The layout's origin: the top-left corner of the label's box, in output pixels.
    const PixelRect box = LocalToPixels(o, local);
    const float ox = box.x, oy = box.y;
    const bool cut = label.overflow != TextOverflow::Overflow;
    GlyphCache& cache = GlyphCache::Get();
    Op op{Op::Kind::Mask};
    op.turned = xf != nullptr;
    if (xf) op.xf = *xf;
    op.clip = clip;

    for (const TextLine& line : layout.lines) {
        const float baseline = oy - line.baseline * sy * scale_;
        if (!xf && (baseline - line.ascent * sy * scale_ > clip.rect.bottom() ||
                    baseline - line.descent * sy * scale_ < clip.rect.y))
            continue;
        for (const PositionedGlyph& g : line.glyphs) {
            if (!g.hasFace) continue;
            // A truncating label shows whole glyphs only, and none past its box.
            if (cut && (g.x < -0.5f || g.x + g.advance > local.width + 0.5f)) continue;
            const bool color = FontCache::Get().IsColor(g.face);
            Color c =
                color ? Color{1, 1, 1, label.color.a * alpha} : GlyphColor(g.style.color, label.color, alpha);
            if (c.a <= 0) continue;
            // The pen to a quarter pixel: whole pixels here, the quarters in the glyph's bitmap.
            float pen = std::round((ox + g.x * sx * scale_) * GlyphCache::kPhases);
            int quarters = static_cast<int>(pen) % GlyphCache::kPhases;
            if (quarters < 0) quarters += GlyphCache::kPhases;
            int whole = static_cast<int>((pen - quarters) / GlyphCache::kPhases);
            const size_t held = cache.size();
            const GlyphBitmap* bm = cache.Find(g.face, g.style.size * sy * scale_, g.glyphIndex, quarters,
                                               GlyphCache::kMaxReferenceSide * scale_);
            // Fewer glyphs held than before: the cache started again, and the glyphs of kept
            // calls are gone.
            if (cache.size() < held) glyphsLost_ = true;
            if (!bm || bm->Empty()) continue;
            int x = whole + bm->left;
            int y = static_cast<int>(std::lround(oy - g.baseline * sy * scale_)) - bm->top;
            op.x = x, op.y = y;
            op.color = c;
            if (bm->color()) {
                op.kind = Op::Kind::Pixels;
                op.src = {bm->rgba.data(), bm->width, bm->height};
                op.mask = nullptr;
            } else {
                op.kind = Op::Kind::Mask;
                op.src = {nullptr, bm->width, bm->height};
                op.mask = bm->coverage.data();
            }
            Emit(op);
        }
    }

    // The caret blinks twice a second, after the glyph it follows.
    if (!caretOf || std::fmod(Time::unscaledTime, 1.0) >= 0.5) return;
    TextLayout::Caret caret = layout.CaretAt(static_cast<size_t>(std::max(0, caretOf->caretPosition())));
    const TextLine* line = caret.line;
    float x = caret.x;
    if (!line) return;
    float top = oy - (line->baseline + line->ascent) * sy * scale_;
    float height = (line->ascent - line->descent) * sy * scale_;
    float width = std::max(1.f, 3 * sx * scale_);
    Color c = label.color;
    c.a *= alpha;
    op.kind = Op::Kind::Fill;
    op.to = {ox + x * sx * scale_, top, width, height};
    op.radii = {};
    op.color = c;
    op.src = {};
    Emit(op);
}

}  // namespace engine::render

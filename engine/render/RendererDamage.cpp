// What a draw changed: each item's look (everything its pixels depend on beyond its place, clip,
// fade and turn) and the pixels it may touch, compared with the last draw's.
#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/media/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutHash.h"
#include "engine/ui/TextInput.h"

namespace engine::render {

namespace {

// Compared exactly, without a tolerance: a move of a fraction of a pixel alters the smoothed
// edges, so it must count as a change.
bool SameRect(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameClip(const Clip& a, const Clip& b) {
    if (!SameRect(a.rect, b.rect) || a.hasSector != b.hasSector) return false;
    const Radii &p = a.shapeRadii, &q = b.shapeRadii;
    if (p.tl != q.tl || p.tr != q.tr || p.br != q.br || p.bl != q.bl) return false;
    // The radii are already known to be equal here, so `p.Any()` speaks for both clips. Without
    // rounding the shape has no effect on the coverage, and a difference in it must not cause a
    // redraw.
    if (p.Any() && !SameRect(a.shape, b.shape)) return false;
    const Sector &s = a.sector, &t = b.sector;
    return !a.hasSector || (s.cx == t.cx && s.cy == t.cy && s.start == t.start && s.sweep == t.sweep);
}

bool SameTransform(const Transform& a, const Transform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

void Add(LayoutHash& h, const Color& c) { h.Add(c.r), h.Add(c.g), h.Add(c.b), h.Add(c.a); }
void Add(LayoutHash& h, const PixelRect& r) { h.Add(r.x), h.Add(r.y), h.Add(r.w), h.Add(r.h); }
// Hashes the address, not what lies there: a change inside the same object has to be added
// separately, as Describe does with the texture's stamp.
void Add(LayoutHash& h, const void* p) { h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }

// The smallest whole-pixel rectangle holding `r`, and `margin` pixels more on every side.
PixelRect Widened(const PixelRect& r, float margin) {
    // Rounds outwards: x from 10.3 to 15.5 with a margin of 1 becomes 9 to 17.
    float x0 = std::floor(r.x - margin), y0 = std::floor(r.y - margin);
    float x1 = std::ceil(r.right() + margin), y1 = std::ceil(r.bottom() + margin);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle still has a position. Without these two tests, one at 0,0 would stretch
    // the union to the surface's corner.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool Renderer::Item::Same(const Item& o) const {
    // `look` leaves out the order, fade, clip and turn, so they are compared here one by one; the
    // transform counts only while the item is turned.
    return sort == o.sort && graphic == o.graphic && alpha == o.alpha && caretOf == o.caretOf &&
           turned == o.turned && look == o.look && SameRect(bounds, o.bounds) && SameClip(clip, o.clip) &&
           (!turned || SameTransform(xf, o.xf));
}

void Renderer::Describe(Item& item) const {
    const SceneObject& o = item.graphic->object();
    const RectTransform& rt = o.Rect();
    LayoutHash h;
    // Corner radii and glyph sizes are multiplied by this scale when drawn, which the box alone
    // does not tell.
    h.Add(rt.WorldScale());
    PixelRect ink;
    if (const Image* img = item.image) {
        const PixelRect box = LocalToPixels(o, img->DrawRect());
        Add(h, box);
        Add(h, img->color);
        const media::Sprite* sprite = img->sprite.get();
        Add(h, sprite);
        if (sprite) {
            Add(h, sprite->texture.get());
            h.Add(sprite->texture ? sprite->texture->Stamp() : uint64_t{0});
            Add(h, sprite->vector.get());
            h.Add(sprite->rect.x), h.Add(sprite->rect.y), h.Add(sprite->rect.width),
                h.Add(sprite->rect.height);
        }
        h.Add(static_cast<int>(img->type)), h.Add(static_cast<int>(img->fillMethod)), h.Add(img->fillOrigin);
        h.Add(img->fillClockwise), h.Add(img->fillAmount);
        for (float r : img->cornerRadius) h.Add(r);
        h.Add(img->borderWidth);
        Add(h, img->borderColor);
        ink = Widened(box, 1);
    } else if (const Label* label = item.label) {
        const PixelRect box = LocalToPixels(o, rt.rect());
        Add(h, box);
        Add(h, label->color);
        h.Add(std::string_view(label->text())), h.Add(label->richText()),
            h.Add(static_cast<int>(label->font));
        h.Add(label->fontSize), h.Add(static_cast<int>(label->alignment));
        h.Add(static_cast<int>(label->verticalAlignment)), h.Add(label->wordWrap);
        h.Add(static_cast<int>(label->overflow)), h.Add(label->lineSpacing), h.Add(label->autoSize);
        h.Add(label->minFontSize), h.Add(label->maxFontSize);
        if (item.caretOf) {
            h.Add(item.caretOf->caretPosition());
            // Only the half of the second is hashed, by the same test DrawLabel uses to show the
            // caret: at 12.3 it shows, at 12.7 it does not. The label thus changes at each blink
            // and not on every frame.
            h.Add(std::fmod(Time::unscaledTime, 1.0) >= 0.5);
        }
        // Glyphs may reach past the box (an overflowing text, a tall emoji): the lines' extents,
        // and a glyph's size more on every side.
        const Vec2 s = rt.WorldScale();
        const float sx = std::abs(s.x) * scale_, sy = std::abs(s.y) * scale_;
        float em = 0;
        PixelRect lines;
        for (const TextLine& line : label->Layout().lines) {
            float x0 = 0, x1 = 0;
            for (const PositionedGlyph& g : line.glyphs) {
                x0 = std::min(x0, g.x), x1 = std::max(x1, g.x + g.advance);
                em = std::max(em, g.style.size);
            }
            // Layout heights grow upwards and pixels downwards, hence the signs. With box.y 100,
            // baseline -20, ascent 16, descent -4 and sy 2, the line runs from 108 to 148.
            float top = box.y + (-line.baseline - line.ascent) * sy;
            float bottom = box.y + (-line.baseline - line.descent) * sy;
            // The added pixel keeps a line without glyphs from being empty, which Union would
            // skip.
            lines = Union(lines, {box.x + x0 * sx, top, (x1 - x0) * sx + 1, bottom - top + 1});
        }
        ink = Widened(Union(box, lines), em * std::max(sx, sy) + 2);
    }
    // Turned before the clip is applied, because the clip stays upright in output pixels.
    if (item.turned) ink = Widened(item.xf.Bounds(ink), 1);
    item.bounds = PixelRect::Intersect(ink, item.clip.rect);
    // A clip's edge may fall inside a pixel, while PlanPieces cuts whole-pixel pieces. Empty
    // bounds are left alone: rounding a zero width at 10.3 would make it one pixel wide.
    if (!item.bounds.Empty()) item.bounds = Widened(item.bounds, 0);
    item.look = h.value;
}

PixelRect Renderer::Changed(size_t first) const {
    // `first` must not exceed the number of items, as the subtraction is unsigned.
    const size_t n = items_.size() - first;
    if (n != shown_.size()) return surface_.Bounds();
    PixelRect changed;
    for (size_t i = 0; i < n; ++i) {
        const Item& now = items_[first + i];
        const Item& was = shown_[i];
        if (now.Same(was)) continue;
        // A different thing in this place of the order: matching further means guessing.
        if (now.graphic != was.graphic) return surface_.Bounds();
        // Both places need drawing: the old one to uncover what lay beneath, the new one to show
        // the item. The result is one rectangle, so a move from columns 0-10 to 50-60 gives 0-60.
        changed = Union(changed, Union(now.bounds, was.bounds));
    }
    return PixelRect::Intersect(changed, surface_.Bounds());
}

}  // namespace engine::render

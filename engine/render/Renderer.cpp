/*
 * Turns the scene tree into a list of items and repaints the part of the kept surface that differs
 * from the last draw. Collect walks the tree and passes sort order, fade, clip and turn down in a
 * State; Draw sorts the items, drops those under a covering panel, describes the rest and compares
 * them with shown_ to find the damage. Record then fills ops_ with drawing calls, and DrawBands
 * paints them unless they were made at once. DrawImage turns one image into at most a body call
 * and a border call, using FillClip for partial fills.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/media/Sprite.h"
#include "engine/render/BandPool.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TextInput.h"

namespace engine::render {

// surface_ is sized through scale_, so scale_ has to stay declared before it in the class.
Renderer::Renderer(float scale) : scale_(scale > 0 ? scale : 0.5f), surface_(pixelWidth(), pixelHeight()) {}

// Defined here because the header only forward-declares BandPool, and destroying the unique_ptr
// needs the full type.
Renderer::~Renderer() = default;

// Takes effect on the surface at the next Draw; until then pixelWidth() and pixelHeight() can
// differ from the picture held. A scale of zero or less is ignored.
void Renderer::SetScale(float scale) {
    if (scale > 0) scale_ = scale;
}

int Renderer::pixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(Screen::width * scale_)));
}
int Renderer::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(Screen::height * scale_)));
}

// The top edge yMax becomes the pixel y. On a 1080 x 2340 screen at scale 0.5, a 200 x 100
// rectangle at (-100, 50) lands at (220, 510) with size 100 x 50.
PixelRect Renderer::ToPixels(const Rect& w) const {
    return {(w.x + Screen::width / 2) * scale_, (Screen::height / 2 - w.yMax()) * scale_, w.width * scale_,
            w.height * scale_};
}

PixelRect Renderer::LocalToPixels(const SceneObject& o, const Rect& local) const {
    const RectTransform& rt = o.Rect();
    Vec2 pos = rt.WorldPosition();
    Vec2 s = rt.WorldScale();
    float x0 = pos.x + local.x * s.x, x1 = pos.x + local.xMax() * s.x;
    float y0 = pos.y + local.y * s.y, y1 = pos.y + local.yMax() * s.y;
    // A negative world scale mirrors the edges; swapping them keeps width and height from going
    // negative.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return ToPixels({x0, y0, x1 - x0, y1 - y0});
}

const Surface& Renderer::Draw(const Scene& scene) {
    if (surface_.width() != pixelWidth() || surface_.height() != pixelHeight()) {
        surface_.Resize(pixelWidth(), pixelHeight());
        // A resized surface holds no earlier picture to build on, so the damage must be
        // everything.
        whole_ = true;
    }
    items_.clear();
    focused_ = Input::focusedInput();
    State root;
    root.clip = Clip(surface_.Bounds());
    for (auto& r : scene.roots()) Collect(*r, root);
    // Higher sort orders on top; within one order, the walk's order (stable).
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.sort < b.sort; });
    // Whatever lies under the topmost opaque panel covering the whole screen is never seen:
    // neither the background nor the items below it are drawn.
    size_t first = items_.size();
    while (first > 0 && !CoversScreen(items_[first - 1])) --first;
    // The loop stops just past the topmost covering item. With five items and a cover at index 2,
    // first is 3 here and steps back to 2, so the cover itself is still drawn; with no cover it is
    // 0 and the background shows.
    const bool showsBackground = first == 0;
    if (!showsBackground) --first;
    for (size_t i = first; i < items_.size(); ++i) Describe(items_[i]);

    const PixelRect all = surface_.Bounds();
    // The background is not an item, so its appearing, vanishing or changing colour is tested
    // here, apart from the comparison of items.
    if (whole_ || showsBackground != shownBackground_ ||
        (showsBackground && !(background == shownBackgroundColor_))) {
        damage_ = all;
    } else {
        damage_ = Changed(first);
    }
    whole_ = false;
    shownBackground_ = showsBackground;
    shownBackgroundColor_ = background;
    // Saved before the clips are narrowed to the damage below; otherwise the next draw would
    // compare full clips with cut ones and find false changes.
    shown_.assign(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end());
    if (damage_.Empty()) return surface_;

    const bool everything =
        damage_.x <= 0 && damage_.y <= 0 && damage_.right() >= all.w && damage_.bottom() >= all.h;
    PlanPieces(first, showsBackground);
    if (!everything)
        for (size_t i = first; i < items_.size(); ++i) items_[i].clip = items_[i].clip.Narrowed(damage_);
    Record(first);
    if (!immediate_) DrawBands();
    // The calls hold bare pointers into the pixels that rasters_ keeps alive, so both are let go
    // only after the bands are drawn.
    ops_.clear();
    rasters_.clear();
    return surface_;
}

// A wrong yes would drop everything underneath, while a wrong no only costs extra drawing, so
// every condition here leans towards no. Even an alpha of 0.99 is refused.
bool Renderer::CoversScreen(const Item& item) const {
    const Image* img = item.image;
    if (!img || item.turned || img->sprite || item.alpha < 1 || img->color.a < 1) return false;
    if (img->type == Image::Type::Filled && img->fillAmount < 1) return false;
    for (float r : img->cornerRadius)
        if (r > 0) return false;
    const Clip& c = item.clip;
    if (c.shapeRadii.Any() || c.hasSector) return false;
    const float w = static_cast<float>(surface_.width()), h = static_cast<float>(surface_.height());
    if (c.rect.x > 0 || c.rect.y > 0 || c.rect.right() < w || c.rect.bottom() < h) return false;
    PixelRect to = LocalToPixels(img->object(), img->DrawRect());
    return to.x <= 0 && to.y <= 0 && to.right() >= w && to.bottom() >= h;
}

// The state is taken by value, so what one object changes reaches its children but not its
// siblings.
void Renderer::Collect(const SceneObject& o, State state) {
    if (!o.activeInHierarchy()) return;
    const Mask* mask = nullptr;
    // Canvas, fade and mask are read in a pass of their own, so a graphic gets the right state
    // wherever it stands among the components. A disabled canvas ends the walk for the whole
    // subtree.
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* cv = dynamic_cast<const Canvas*>(c.get())) {
            if (!cv->enabled) return;
            if (cv->overrideSorting || !o.parent()) state.sort = cv->sortOrder;
        } else if (auto* g = dynamic_cast<const AlphaGroup*>(c.get())) {
            // A group of 0.5 inside another of 0.5 gives 0.25, or 0.5 when it ignores its parents.
            state.alpha = (g->ignoreParentGroups ? 1.f : state.alpha) * std::clamp(g->alpha, 0.f, 1.f);
        } else if (auto* m = dynamic_cast<const Mask*>(c.get())) {
            if (m->enabled) mask = m;
        }
    }

    const RectTransform& rt = o.Rect();
    if (rt.localRotation != 0) {
        Vec2 pivot = rt.WorldPosition();
        float px = (pivot.x + Screen::width / 2) * scale_, py = (Screen::height / 2 - pivot.y) * scale_;
        state.xf = state.xf.After(Transform::Rotation(rt.localRotation, px, py));
        // Tested on the combined transform, so rotations that cancel out exactly count as upright
        // again.
        state.turned = !state.xf.IsIdentity();
    }
    PixelRect box = LocalToPixels(o, rt.rect());
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        // A faded-out object adds no items, but the walk goes on to its children, since a group
        // below may ignore its parents and be visible.
        if (!g || c->IsDestroyed() || !g->enabled || state.alpha <= 0) continue;
        auto* image = dynamic_cast<const Image*>(g);
        // The box is upright, so it says nothing about where a turned image reaches; labels are
        // kept whatever their box.
        if (!state.turned && image && PixelRect::Intersect(box, state.clip.rect).Empty()) continue;
        const TextInput* caret = nullptr;
        if (focused_ && focused_->textComponent.Get() == g) caret = focused_;
        items_.push_back(
            {state.sort, g, state.alpha, state.clip, caret, state.turned, state.xf, 0, {}, 0, 0, false});
        items_.back().image = image;
        items_.back().label = image ? nullptr : dynamic_cast<const Label*>(g);
    }

    // Applied after the object's own graphics are collected, so the mask clips its children but
    // not its own image.
    if (mask) {
        Radii radii;
        if (auto* img = o.GetComponent<Image>()) {
            Vec2 s = o.Rect().WorldScale();
            // Corners follow the smaller axis scale, so they stay circular: at scale 0.5 and a
            // world scale of (2, 1), a radius of 20 becomes 10 pixels.
            float k = scale_ * std::min(std::abs(s.x), std::abs(s.y));
            radii = {img->cornerRadius[0] * k, img->cornerRadius[1] * k, img->cornerRadius[2] * k,
                     img->cornerRadius[3] * k};
        }
        state.clip = state.clip.Narrowed(box, radii);
        // Everything below is clipped away; a nested canvas does not escape a mask.
        if (state.clip.Empty()) return;
    }
    for (auto& ch : o.children()) Collect(*ch, state);
}

void Renderer::DrawItem(const Item& item) {
    // A null transform means upright to the drawing methods below.
    const Transform* xf = item.turned ? &item.xf : nullptr;
    if (const Image* img = item.image) {
        DrawImage(*img, item.alpha, item.clip, xf);
    } else if (const Label* label = item.label) {
        DrawLabel(*label, item.alpha, item.clip, item.caretOf, xf);
    }
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The part of `to` a filled image shows: a narrower clip (bars) or a sector (rings and pies).
// Returns false when nothing is shown.
bool FillClip(const Image& img, const PixelRect& to, Clip& clip) {
    // Zero hides the image and a full amount leaves the clip as it was, so the cases below deal
    // only with amounts strictly between.
    float amount = std::clamp(img.fillAmount, 0.f, 1.f);
    if (amount <= 0) return false;
    if (amount >= 1) return true;
    using M = Image::FillMethod;
    int origin = img.fillOrigin;
    switch (img.fillMethod) {
        case M::Horizontal: {
            // For a box 200 wide at x 100 and an amount of 0.25, origin 1 keeps 250 to 300 and any
            // other origin keeps 100 to 150.
            float w = to.w * amount;
            clip = clip.Narrowed(origin == 1 ? PixelRect{to.right() - w, to.y, w, to.h}
                                             : PixelRect{to.x, to.y, w, to.h});
            return !clip.Empty();
        }
        case M::Vertical: {
            // Pixel y points down, so origin 1 grows downwards from the top and the others upwards
            // from the bottom.
            float h = to.h * amount;
            clip = clip.Narrowed(origin == 1 ? PixelRect{to.x, to.y, to.w, h}
                                             : PixelRect{to.x, to.bottom() - h, to.w, h});
            return !clip.Empty();
        }
        case M::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right corner.
            origin = ((origin % 4) + 4) % 4;
            const float cx[4] = {to.x, to.x, to.right(), to.right()};
            const float cy[4] = {to.bottom(), to.y, to.y, to.bottom()};
            float sweep = amount * kPi / 2;
            // Angles start at the right and grow clockwise on screen, as y points down. From the
            // bottom-left corner the quarter runs from 1.5 pi (up) to 2 pi (right); half filled,
            // it starts at 1.5 pi clockwise or 1.75 pi otherwise, always with a sweep of pi / 4.
            float start = 1.5f * kPi + origin * kPi / 2;
            clip.hasSector = true;
            clip.sector = {cx[origin], cy[origin], img.fillClockwise ? start : start + kPi / 2 - sweep,
                           sweep};
            return true;
        }
        case M::Radial180: {
            // Origins: the middle of the bottom, left, top or right side.
            origin = ((origin % 4) + 4) % 4;
            const float cx[4] = {to.x + to.w / 2, to.x, to.x + to.w / 2, to.right()};
            const float cy[4] = {to.bottom(), to.y + to.h / 2, to.y, to.y + to.h / 2};
            const float towards[4] = {kPi / 2, kPi, 1.5f * kPi, 0};
            float sweep = amount * kPi;
            // The half circle opens away from the origin's side. From the bottom at amount 0.5,
            // clockwise covers pi to 1.5 pi (left to up), the other way -pi / 2 to 0 (up to
            // right).
            float start = img.fillClockwise ? towards[origin] + kPi / 2 : towards[origin] - kPi / 2 - sweep;
            clip.hasSector = true;
            clip.sector = {cx[origin], cy[origin], start, sweep};
            return true;
        }
        case M::Radial360: {
            // Origins: bottom, right, top, left of the centre.
            origin = ((origin % 4) + 4) % 4;
            const float towards[4] = {kPi / 2, 0, 1.5f * kPi, kPi};
            float sweep = amount * 2 * kPi;
            // Counter-clockwise fills end at the origin instead of starting there: a quarter from
            // the top covers pi to 1.5 pi rather than 1.5 pi to 2 pi.
            float start = img.fillClockwise ? towards[origin] : towards[origin] - sweep;
            clip.hasSector = true;
            clip.sector = {to.x + to.w / 2, to.y + to.h / 2, start, sweep};
            return true;
        }
    }
    return true;
}

}  // namespace

void Renderer::DrawImage(const Image& img, float alpha, const Clip& outer, const Transform* xf) {
    Color c = img.color;
    c.a *= alpha;
    if (c.a <= 0) return;
    const SceneObject& o = img.object();
    PixelRect to = LocalToPixels(o, img.DrawRect());
    if (to.Empty()) return;
    Vec2 s = o.Rect().WorldScale();
    float k = scale_ * std::min(std::abs(s.x), std::abs(s.y));
    Radii radii{img.cornerRadius[0] * k, img.cornerRadius[1] * k, img.cornerRadius[2] * k,
                img.cornerRadius[3] * k};
    Clip clip = outer;
    if (img.type == Image::Type::Filled && !FillClip(img, to, clip)) return;
    if (xf && clip.hasSector) {
        // A ring turns with its image.
        xf->Apply(clip.sector.cx, clip.sector.cy, clip.sector.cx, clip.sector.cy);
        clip.sector.start += std::atan2(xf->b, xf->a);
    }

    Op op{Op::Kind::Picture};
    op.turned = xf != nullptr;
    if (xf) op.xf = *xf;
    op.color = c;
    op.to = to;
    op.radii = radii;
    op.clip = clip;
    const media::Sprite* sprite = img.sprite.get();
    if (sprite && sprite->vector && !sprite->Empty()) {
        // An outline picture is rasterised at the size it is shown at (kept per size), and no
        // larger than the largest picture side in reference units.
        int w = std::max(1, static_cast<int>(std::ceil(to.w - 0.01f)));
        int h = std::max(1, static_cast<int>(std::ceil(to.h - 0.01f)));
        int cap = std::max(1, static_cast<int>(std::lround(media::VectorPicture::kMaxSide * scale_)));
        if (auto t = sprite->vector->RasterAt(w, h, cap)) {
            op.src = {t->Pixels().data(), t->Width(), t->Height(), t->Stamp()};
            op.from = {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
            // The call only points at the pixels, so the picture is held until the bands are
            // drawn. Moving it empties t, so this has to follow the last use of t.
            rasters_.push_back(std::move(t));
            Emit(op);
        }
    } else if (sprite && !sprite->Empty()) {
        const media::Texture& t = *sprite->texture;
        op.src = {t.Pixels().data(), t.Width(), t.Height(), t.Stamp()};
        op.from = {sprite->rect.x, sprite->rect.y, sprite->rect.width, sprite->rect.height};
        Emit(op);
    } else if (!sprite) {
        // Only an image with no sprite is filled with its plain colour; one whose sprite is set
        // but empty gets no body.
        op.kind = Op::Kind::Fill;
        Emit(op);
    }
    // Emitted after the body so that it lies on top, and with the outer clip restored so that a
    // partial fill does not cut the border. Place, corners and turn carry over from the body's
    // call.
    if (img.borderWidth > 0) {
        Color bc = img.borderColor;
        bc.a *= alpha;
        op.kind = Op::Kind::Stroke;
        op.src = {};
        op.color = bc;
        op.width = img.borderWidth * k;
        op.clip = outer;
        Emit(op);
    }
}

}  // namespace engine::render

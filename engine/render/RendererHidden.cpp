// What opaque shapes hide: each item is drawn only in the parts of the damage that no plain
// opaque shape drawn after it covers whole, so a full-screen page, a card or a bar is not
// painted first under what covers it. The picture is the same to the byte: a covered pixel
// ends up the covering shape's colour, whatever was drawn there before.
#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace engine::render {

namespace {

// Cutting an item into more pieces than this costs more than the pixels it saves.
constexpr size_t kMostPieces = 32;
// A cover smaller than this many pixels (a glyph, an icon) is not worth cutting for, and only
// the topmost few dozen covers are looked at.
constexpr float kLeastHidden = 2048;
constexpr size_t kMostCovers = 48;

float Area(const PixelRect& r) { return r.Empty() ? 0 : r.w * r.h; }

// The whole pixels inside `r`.
PixelRect WholeInside(const PixelRect& r) {
    const float x0 = std::ceil(r.x), y0 = std::ceil(r.y);
    const float x1 = std::floor(r.right()), y1 = std::floor(r.bottom());
    if (!(x1 > x0 && y1 > y0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// `pieces` (disjoint whole-pixel rectangles) less `hole`: the rows above and below it and the
// columns beside it. Leaves `pieces` as they were and returns false when the hole hides nothing
// worth a cut or the cut would leave too many pieces.
bool Subtract(std::vector<PixelRect>& pieces, const PixelRect& hole, std::vector<PixelRect>& out) {
    out.clear();
    bool cut = false;
    for (const PixelRect& p : pieces) {
        const PixelRect h = PixelRect::Intersect(p, hole);
        const float hidden = Area(h);
        if (hidden <= 0 || (hidden < kLeastHidden && hidden < Area(p))) {
            out.push_back(p);
            continue;
        }
        cut = true;
        if (h.y > p.y) out.push_back({p.x, p.y, p.w, h.y - p.y});
        if (h.bottom() < p.bottom()) out.push_back({p.x, h.bottom(), p.w, p.bottom() - h.bottom()});
        if (h.x > p.x) out.push_back({p.x, h.y, h.x - p.x, h.h});
        if (h.right() < p.right()) out.push_back({h.right(), h.y, p.right() - h.right(), h.h});
    }
    if (!cut || out.size() > kMostPieces) return false;
    pieces.swap(out);
    return true;
}

float Total(const std::vector<PixelRect>& pieces) {
    float sum = 0;
    for (const PixelRect& p : pieces) sum += Area(p);
    return sum;
}

}  // namespace

int Renderer::OpaqueBands(const Item& item, PixelRect bands[2]) const {
    const Image* img = item.image;
    if (!img || item.turned || img->sprite) return 0;
    // Drawn at full strength only: the colour's alpha times the fade, and no partial fill.
    if (!(img->color.a * item.alpha >= 1)) return 0;
    if (img->type == Image::Type::Filled && !(img->fillAmount >= 1)) return 0;
    const Clip& clip = item.clip;
    if (clip.shapeRadii.Any() || clip.hasSector) return 0;
    const SceneObject& o = img->object();
    const PixelRect to = LocalToPixels(o, img->DrawRect());
    const Vec2 s = o.Rect().WorldScale();
    const float k = scale_ * std::min(std::abs(s.x), std::abs(s.y));
    auto radius = [&](int i) { return std::max(0.f, img->cornerRadius[i] * k); };
    // Away from the rounded corners: the rows between them, and the columns between them.
    const float top = std::max(radius(0), radius(1)), bottom = std::max(radius(2), radius(3));
    const float left = std::max(radius(0), radius(3)), right = std::max(radius(1), radius(2));
    const PixelRect wide{to.x, to.y + top, to.w, to.h - top - bottom};
    const PixelRect tall{to.x + left, to.y, to.w - left - right, to.h};
    int n = 0;
    for (const PixelRect& r : {wide, tall}) {
        const PixelRect b = WholeInside(PixelRect::Intersect(r, clip.rect));
        if (!b.Empty()) bands[n++] = b;
        if (top + bottom + left + right == 0) break;  // square corners: one rectangle
    }
    return n;
}

void Renderer::PlanPieces(size_t first, bool background) {
    pieces_.clear();
    occluders_.clear();
    hiddenPixels_ = 0;
    auto place = [&](bool image) {
        const PixelRect area = scratch_.front();
        bool cut = false;
        if (skipHidden) {
            for (const PixelRect& o : occluders_) {
                if (scratch_.empty()) break;
                if (PixelRect::Intersect(o, area).Empty()) continue;
                cut |= Subtract(scratch_, o, spare_);
            }
        }
        // A label is drawn whole or, hidden whole, not at all: its glyphs are not worth cutting.
        if (cut && !image && !scratch_.empty()) scratch_.assign(1, area), cut = false;
        hiddenPixels_ += static_cast<int64_t>(Area(area) - Total(scratch_));
        pieces_.insert(pieces_.end(), scratch_.begin(), scratch_.end());
        return cut;
    };
    for (size_t i = items_.size(); i-- > first;) {
        Item& item = items_[i];
        item.firstPiece = static_cast<uint32_t>(pieces_.size());
        item.pieceCount = 0;
        item.cut = false;
        const PixelRect area = PixelRect::Intersect(item.bounds, damage_);
        if (area.Empty()) continue;
        scratch_.assign(1, area);
        item.cut = place(item.image != nullptr);
        item.pieceCount = static_cast<uint32_t>(pieces_.size()) - item.firstPiece;
        PixelRect bands[2];
        const int n = skipHidden && occluders_.size() < kMostCovers ? OpaqueBands(item, bands) : 0;
        for (int b = 0; b < n; ++b)
            if (Area(bands[b]) >= kLeastHidden) occluders_.push_back(bands[b]);
    }
    firstBackgroundPiece_ = static_cast<uint32_t>(pieces_.size());
    backgroundPieces_ = 0;
    if (!background || damage_.Empty()) return;
    scratch_.assign(1, damage_);
    place(true);
    backgroundPieces_ = static_cast<uint32_t>(pieces_.size()) - firstBackgroundPiece_;
}

}  // namespace engine::render

// Drawing the damage band after band: the drawing calls every item makes are kept in order, and
// each band makes those that reach it, clipped to its rows. A large damage has its bands shared
// out among a few helper threads; they only write the pixels of their own rows and read what the
// calling thread worked out before they started.
#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/render/BandPool.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {

// Below this many pixels of damage (a label, a button, a row) the helpers are not woken: the
// calling thread draws it sooner alone.
constexpr float kSharedFrom = 1 << 18;
// About a quarter of a megabyte of the damage's pixels per band: with what its items read, a
// band stays in a core's own cache while its layers are drawn.
constexpr int kBandBytes = 1 << 18;

int FloorRow(float y) { return static_cast<int>(std::floor(y)); }
int CeilRow(float y) { return static_cast<int>(std::ceil(y)); }

}  // namespace

// Inside the band every pixel's coverage is the whole clip's: an edge the band does not cut keeps
// its exact place (the cut ones are whole rows, so a pixel inside the band is wholly inside
// them), and a clip wholly inside the band is left as it is.
Clip Renderer::InRows(const Clip& clip, Rows rows) {
    const float t = static_cast<float>(rows.top), b = static_cast<float>(rows.bottom);
    const PixelRect& r = clip.rect;
    if (r.y >= t && r.bottom() <= b) return clip;
    Clip c = clip;
    const float y0 = std::max(r.y, t), y1 = std::min(r.bottom(), b);
    c.rect.y = y0;
    if (!(y1 > y0)) {
        c.rect.h = 0;
        return c;
    }
    // The height whose sum with the top lands exactly on the bottom kept.
    float h = y1 - y0;
    for (int k = 0; k < 4 && y0 + h > y1; ++k) h = std::nextafter(h, 0.f);
    for (int k = 0; k < 4 && y0 + h < y1; ++k) h = std::nextafter(h, y1);
    c.rect.h = h;
    return c;
}

void Renderer::Record(size_t first) {
    // When the glyph cache had to let go of glyphs meanwhile (a screen of more glyphs than it
    // holds), the calls are made as they are worked out instead.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ops_.clear();
        rasters_.clear();
        glyphsLost_ = false;
        immediate_ = attempt == 1;
        for (uint32_t k = 0; k < backgroundPieces_; ++k) {
            Op clear{Op::Kind::Clear};
            clear.color = background;
            clear.to = pieces_[firstBackgroundPiece_ + k];
            Emit(clear);
        }
        for (size_t i = first; i < items_.size(); ++i) {
            const Item& item = items_[i];
            if (item.pieceCount == 0) continue;
            if (!item.cut) {
                DrawItem(item);
                continue;
            }
            Item part = item;
            for (uint32_t k = 0; k < item.pieceCount; ++k) {
                part.clip = item.clip.Narrowed(pieces_[item.firstPiece + k]);
                DrawItem(part);
            }
        }
        if (!glyphsLost_) break;
    }
}

void Renderer::Emit(Op op) {
    // The rows the call may touch: its clip's, and its shape's when it is upright (a turned one
    // reaches wherever its clip lets it).
    int top = FloorRow(op.clip.rect.y), bottom = CeilRow(op.clip.rect.bottom());
    if (op.kind == Op::Kind::Clear) {
        top = FloorRow(op.to.y), bottom = CeilRow(op.to.bottom());
    } else if (!op.turned) {
        const bool glyph = op.kind == Op::Kind::Mask || op.kind == Op::Kind::Pixels;
        const int shapeTop = glyph ? op.y : FloorRow(op.to.y);
        const int shapeBottom = glyph ? op.y + op.src.height : CeilRow(op.to.bottom());
        top = std::max(top, shapeTop), bottom = std::min(bottom, shapeBottom);
    }
    op.rows = {top, bottom};
    if (immediate_) {
        Make(op, {FloorRow(damage_.y), CeilRow(damage_.bottom())});
    } else if (top < bottom) {
        ops_.push_back(op);
    }
}

void Renderer::Make(const Op& op, Rows rows) {
    const Transform* xf = op.turned ? &op.xf : nullptr;
    switch (op.kind) {
        case Op::Kind::Clear: {
            const PixelRect band{0, static_cast<float>(rows.top), static_cast<float>(surface_.width()),
                                 static_cast<float>(rows.bottom - rows.top)};
            surface_.Clear(op.color, PixelRect::Intersect(op.to, band));
            break;
        }
        case Op::Kind::Fill:
            surface_.FillRect(op.to, op.color, op.radii, InRows(op.clip, rows), xf);
            break;
        case Op::Kind::Stroke:
            surface_.StrokeRect(op.to, op.width, op.color, op.radii, InRows(op.clip, rows), xf);
            break;
        case Op::Kind::Picture:
            surface_.DrawImage(op.src, op.from, op.to, op.color, op.radii, InRows(op.clip, rows), xf);
            break;
        case Op::Kind::Pixels:
            surface_.DrawPixels(op.src, op.x, op.y, op.color.a, InRows(op.clip, rows), xf);
            break;
        case Op::Kind::Mask:
            surface_.DrawMask(op.mask, op.src.width, op.src.height, op.src.width, op.x, op.y, op.color,
                              InRows(op.clip, rows), xf);
            break;
    }
}

void Renderer::DrawRows(Rows rows) {
    for (const Op& op : ops_)
        if (op.rows.top < rows.bottom && op.rows.bottom > rows.top) Make(op, rows);
}

void Renderer::DrawBands() {
    const int top = FloorRow(damage_.y), bottom = CeilRow(damage_.bottom());
    int helpers = helperThreads;
    if (helpers < 0) helpers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 3);
    if (damage_.w * damage_.h < kSharedFrom) helpers = 0;
    int height = bandRows;
    if (height <= 0) {
        // As few bands of the damage's own width as keep each within the bytes: a small damage
        // (a label, a button) is drawn in one.
        const int64_t width = std::max(1, CeilRow(damage_.right()) - FloorRow(damage_.x));
        const int64_t rows = bottom - top, bytes = 4 * width * rows;
        const int64_t count = std::max<int64_t>(1, (bytes + kBandBytes - 1) / kBandBytes);
        height = static_cast<int>(std::max<int64_t>(std::min<int64_t>(16, rows), (rows + count - 1) / count));
        // Shared out, a few bands for each thread, so that one woken late does not hold up the
        // picture.
        if (helpers > 0) height = std::min(height, std::max(16, (bottom - top) / (4 * (helpers + 1)) + 1));
    }
    const int bands = (bottom - top + height - 1) / height;
    auto band = [&](int i) { return Rows{top + i * height, std::min(bottom, top + (i + 1) * height)}; };
    if (helpers == 0 || bands < 2) {
        for (int i = 0; i < bands; ++i) DrawRows(band(i));
        return;
    }
    if (!pool_ || pool_->helpers() != helpers) pool_ = std::make_unique<BandPool>(helpers);
    pool_->Run(bands, [&](int i, int thread) {
        // Each thread keeps its own drawings on the surface; past as many as it keeps for, none.
        Surface::drawingThread = thread < Surface::kDrawingThreads ? thread : -1;
        DrawRows(band(i));
    });
}

}  // namespace engine::render

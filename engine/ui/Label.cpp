/*
 * Lays out text on demand and keeps the results until an input changes. Every measurement builds a
 * Key from the label's settings and a box, and Cached lays the text out again only when that key
 * differs from the stored one. Auto-sizing tries font sizes through the same path, and the chosen
 * size then feeds the drawn layout and the preferred height.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace engine {

Label::Key Label::MakeKey(float size, float width, float height) const {
    return {text_,    font,        size,  richText_, wordWrap, alignment, verticalAlignment,
            overflow, lineSpacing, width, height,   color};
}

const TextLayout& Label::Cached(const Key& key, TextLayout& store, Key& storeKey, bool& valid) const {
    // Each purpose has its own store, so measuring does not evict the drawn layout. The returned
    // reference shows new content once its store is refilled.
    if (valid && storeKey == key) return store;
    TextSettings s;
    s.width = key.width;
    s.height = key.height;
    s.wrap = key.wrap;
    s.align = key.align;
    s.verticalAlign = key.valign;
    s.overflow = key.overflow;
    s.lineSpacing = key.spacing;
    store = LayoutText(key.text, TextStyle{key.font, key.size, color}, s, key.rich);
    storeKey = key;
    valid = true;
    return store;
}

float Label::FittedSize(float width, float height) const {
    if (!autoSize) return fontSize;
    const float lo = std::min(minFontSize, maxFontSize), hi = std::max(minFontSize, maxFontSize);
    // Size 0 keeps the font size out of the fit's key, since it is the answer being sought.
    Key fk = MakeKey(0, width, height);
    // Trial layouts must show the text's full extent, whatever overflow mode the label draws with.
    fk.overflow = TextOverflow::Overflow;
    if (fitValid_ && fitKey_ == fk) return fitted_;
    // Fits: no line wider than the box, all lines within its height, and no word broken.
    auto fits = [&](float size) {
        Key k = fk;
        k.size = size;
        const TextLayout& l = Cached(k, probe_, probeKey_, probeValid_);
        if (std::isfinite(width) && l.width > width + 0.01f) return false;
        if (std::isfinite(height) && l.height > height + 0.5f) return false;
        // A word wider than the line is broken between letters: that is no fit.
        if (l.brokeWord) return false;
        return true;
    };
    // The largest whole size that fits, found by halving the range.
    float best = lo;
    if (fits(hi)) {
        best = hi;
    } else {
        // For 10 to 13, where 12 fits, it tries 11, then 12, and stops with a at 12. If no tried
        // size fits, the smallest is used anyway.
        float a = lo, b = hi;
        while (b - a > 0.5f) {
            float m = std::floor((a + b) / 2);
            // Rounding down can land on a again, and without this exit the range would stop
            // shrinking.
            if (m <= a) break;
            (fits(m) ? a : b) = m;
        }
        best = a;
    }
    fitKey_ = fk;
    fitValid_ = true;
    fitted_ = best;
    return best;
}

float Label::shownFontSize() const {
    Rect r = owner_ ? owner_->Rect().rect() : Rect{0, 0, TextSettings::kUnlimited, TextSettings::kUnlimited};
    return FittedSize(r.width, r.height);
}

float Label::preferredWidthOfText() const {
    Key k = MakeKey(autoSize ? std::max(minFontSize, maxFontSize) : fontSize, TextSettings::kUnlimited,
                    TextSettings::kUnlimited);
    k.overflow = TextOverflow::Overflow;
    return Cached(k, free_, freeKey_, freeValid_).width;
}

float Label::preferredHeightOfText() const {
    float w = owner_ ? owner_->Rect().rect().width : TextSettings::kUnlimited;
    // The height is left unlimited so the result depends on the text, not on the box's current
    // height.
    Key k = MakeKey(shownFontSize(), wordWrap ? w : TextSettings::kUnlimited, TextSettings::kUnlimited);
    k.overflow = TextOverflow::Overflow;
    return Cached(k, wrapped_, wrappedKey_, wrappedValid_).height;
}

const TextLayout& Label::Layout() const {
    Rect r = owner_ ? owner_->Rect().rect() : Rect{0, 0, TextSettings::kUnlimited, TextSettings::kUnlimited};
    return Cached(MakeKey(FittedSize(r.width, r.height), r.width, r.height), boxed_, boxedKey_, boxedValid_);
}

}  // namespace engine

#include "engine/ui/Label.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace engine {

Label::Key Label::MakeKey(float width, float height) const {
    return {text,     font,        fontSize, richText, wordWrap, alignment, verticalAlignment,
            overflow, lineSpacing, width,    height,   color};
}

const TextLayout& Label::Cached(const Key& key, TextLayout& store, Key& storeKey, bool& valid) const {
    if (valid && storeKey == key) return store;
    TextSettings s;
    s.width = key.width;
    s.height = key.height;
    s.wrap = key.wrap;
    s.align = key.align;
    s.verticalAlign = key.valign;
    s.overflow = key.overflow;
    s.lineSpacing = key.spacing;
    store = LayoutText(text, TextStyle{font, fontSize, color}, s, richText);
    storeKey = key;
    valid = true;
    return store;
}

float Label::preferredWidthOfText() const {
    Key k = MakeKey(TextSettings::kUnlimited, TextSettings::kUnlimited);
    k.overflow = TextOverflow::Overflow;
    return Cached(k, free_, freeKey_, freeValid_).width;
}

float Label::preferredHeightOfText() const {
    float w = owner_ ? owner_->Rect().rect().width : TextSettings::kUnlimited;
    Key k = MakeKey(wordWrap ? w : TextSettings::kUnlimited, TextSettings::kUnlimited);
    k.overflow = TextOverflow::Overflow;
    return Cached(k, wrapped_, wrappedKey_, wrappedValid_).height;
}

const TextLayout& Label::Layout() const {
    Rect r = owner_ ? owner_->Rect().rect() : Rect{0, 0, TextSettings::kUnlimited, TextSettings::kUnlimited};
    const TextLayout& l = Cached(MakeKey(r.width, r.height), boxed_, boxedKey_, boxedValid_);
    return l;
}

}  // namespace engine

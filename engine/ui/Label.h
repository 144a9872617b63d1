#pragma once
// A text label: rich text in one of the Inter fonts, laid out in its rectangle. Its preferred
// size is measured with the font's real advances, so layout groups and size fitters fit it.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Label : public Graphic, public ILayoutElement {
  public:
    Label() { color = Color::Black(); }

    std::string text;
    Font font = Font::Regular;
    float fontSize = 36;
    bool richText = true;
    TextAlign alignment = TextAlign::Left;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Top;
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 0;

    void SetText(std::string t) { text = std::move(t); }

    // The width of the text on one line (only hard breaks start new lines).
    float preferredWidthOfText() const;
    // The height of the text wrapped at the label's current width.
    float preferredHeightOfText() const;
    // The layout at the label's current rectangle, as it is drawn: glyph positions are relative to
    // the rectangle's top-left corner (x right, y up), colours and sizes per glyph.
    const TextLayout& Layout() const;
    int lineCount() const { return static_cast<int>(Layout().lineCount()); }
    bool isTruncated() const { return Layout().truncated; }

    float preferredWidth() const override { return preferredWidthOfText(); }
    float preferredHeight() const override { return preferredHeightOfText(); }
    void HashLayoutInputs(LayoutHash& h) const override {
        h.Add(std::string_view(text)), h.Add(static_cast<int>(font)), h.Add(fontSize), h.Add(richText);
        h.Add(wordWrap), h.Add(lineSpacing);
    }

  private:
    struct Key {
        std::string text;
        Font font;
        float size;
        bool rich, wrap;
        TextAlign align;
        TextVerticalAlign valign;
        TextOverflow overflow;
        float spacing, width, height;
        Color color;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(float width, float height) const;
    const TextLayout& Cached(const Key& key, TextLayout& store, Key& storeKey, bool& valid) const;

    mutable TextLayout free_, wrapped_, boxed_;
    mutable Key freeKey_{}, wrappedKey_{}, boxedKey_{};
    mutable bool freeValid_ = false, wrappedValid_ = false, boxedValid_ = false;
};

}  // namespace engine

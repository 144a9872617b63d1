#pragma once
// A text label in one of the font chains, laid out in its rectangle. Its text is shown as typed:
// markup (<b>, <color>, <size>, <br>) is read only when the label is marked as carrying the
// app's own texts (set with SetMarkup), so a name or a message someone typed can never
// restyle a screen. An auto-sizing label takes the largest font size between its smallest and
// largest that fits its rectangle, and then overflows as it is set (an ellipsis, say). Its
// preferred size is measured on the shaped text, so layout groups and size fitters fit it.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Label : public Graphic, public ILayoutElement {
  public:
    Label() { color = Color::Black(); }

    Font font = Font::Regular;
    float fontSize = 36;
    TextAlign alignment = TextAlign::Left;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Top;
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 0;
    bool autoSize = false;  // fit between minFontSize and maxFontSize (fontSize is then unused)
    float minFontSize = 10;
    float maxFontSize = 72;

    const std::string& text() const { return text_; }
    // Whether markup tags in the text are read (only for the app's own texts).
    bool richText() const { return richText_; }
    // Text as typed or received: shown as it is.
    void SetText(std::string t) {
        text_ = std::move(t), richText_ = false, textHash_ = LayoutHash::Of(text_);
    }
    // The app's own text, with markup.
    void SetMarkup(std::string t) {
        text_ = std::move(t), richText_ = true, textHash_ = LayoutHash::Of(text_);
    }

    // The width of the text on one line (only hard breaks start new lines); an auto-sizing
    // label measures at its largest size.
    float preferredWidthOfText() const;
    // The height of the text wrapped at the label's current width, at the size it is drawn.
    float preferredHeightOfText() const;
    // The font size the label is drawn at (its fitted size when it auto-sizes).
    float shownFontSize() const;
    // The layout at the label's current rectangle, as it is drawn: glyph positions are relative to
    // the rectangle's top-left corner (x right, y up), colours and sizes per glyph.
    const TextLayout& Layout() const;
    int lineCount() const { return static_cast<int>(Layout().lineCount()); }
    bool isTruncated() const { return Layout().truncated; }

    float preferredWidth() const override { return preferredWidthOfText(); }
    float preferredHeight() const override { return preferredHeightOfText(); }
    void HashLayoutInputs(LayoutHash& h) const override {
        h.Add(textHash_), h.Add(static_cast<int>(font)), h.Add(fontSize), h.Add(richText_);
        h.Add(wordWrap), h.Add(lineSpacing), h.Add(autoSize), h.Add(minFontSize), h.Add(maxFontSize);
    }

  private:
    std::string text_;
    bool richText_ = false;
    uint64_t textHash_ = LayoutHash::Of({});  // of text_, kept with it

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
    Key MakeKey(float size, float width, float height) const;
    const TextLayout& Cached(const Key& key, TextLayout& store, Key& storeKey, bool& valid) const;
    float FittedSize(float width, float height) const;

    mutable TextLayout free_, wrapped_, boxed_, probe_;
    mutable Key freeKey_{}, wrappedKey_{}, boxedKey_{}, probeKey_{}, fitKey_{};
    mutable bool freeValid_ = false, wrappedValid_ = false, boxedValid_ = false, probeValid_ = false;
    mutable bool fitValid_ = false;
    mutable float fitted_ = 0;
};

}  // namespace engine

#include "app/kit/TextWidthApproximator.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Utf8.h"

float TextWidthApproximator::TextWidthApproximation(const std::string& text, const FontAsset& fontAsset,
                                                    int fontSize, int style) {
    auto& fonts = engine::FontCache::Get();
    const float s = 1 / (fontAsset.scale * fontAsset.pointSize);
    const float size = static_cast<float>(fontSize);
    const float k =
        size * 0.01f * (fontAsset.normalSpacingOffset + ((style & 1) ? fontAsset.boldSpacing : 0));
    // Advances at the sampling size, as the font's character table holds them.
    const float toPoints = fontAsset.pointSize / fonts.UnitsPerEm(fontAsset.face);
    float width = 0;
    for (char32_t c : engine::utf8::Decode(text)) {
        if (fonts.GlyphIndex(fontAsset.face, c) == 0) continue;
        width += k + size * s * fonts.Advance(fontAsset.face, c) * toPoints;
    }
    return width;
}

// Logged once, when the widget starts (its fields are set by then).
void TextWidthApproximator::Start() {
    if (auto* label = textComponent.Get()) {
        // Measured on the label as `text`, then the label gets its own text back.
        const std::string own = label->text();
        const bool rich = label->richText();
        label->SetText(text);
        const float preferred = label->preferredWidth();
        rich ? label->SetMarkup(own) : label->SetText(own);
        engine::Log::Info(fmt::format("Preferred Width: {}", preferred));
    }
    engine::Log::Info(
        fmt::format("Approximated Width: {}", TextWidthApproximation(text, fontAsset, fontSize, style)));
}

void TextWidthApproximator::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Space)) {
        engine::Log::Info(
            fmt::format("Hello width : {}", TextWidthApproximation("Hello", fontAsset, fontSize, style)));
    }
}

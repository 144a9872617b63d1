#pragma once
// A diagnostic: estimates a text's width from the font's metrics (advances and spacing) and logs
// it beside the width the label measures on the shaped text; Space logs the estimate of "Hello".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"

class TextWidthApproximator : public engine::Behaviour {
  public:
    // The font's metrics as the estimate reads them: glyph advances are taken at `pointSize`.
    struct FontAsset {
        engine::Face face = engine::Face::InterRegular;
        float pointSize = 90;
        float scale = 1;
        float normalSpacingOffset = 0;
        float boldSpacing = 0;
    };

    std::string text;
    FontAsset fontAsset;
    int fontSize = 36;
    int style = 0;  // bit 0: bold
    engine::Handle<engine::Label> textComponent;

    void Start() override;
    void Update() override;
    // Per character the font holds: its advance at fontSize plus the spacing; others add nothing.
    static float TextWidthApproximation(const std::string& text, const FontAsset& fontAsset, int fontSize,
                                        int style);
};

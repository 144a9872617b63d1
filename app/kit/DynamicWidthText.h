#pragma once
// A text whose rectangle takes the text's own width.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Label.h"

class DynamicWidthText : public engine::Behaviour {
  public:
    engine::Handle<engine::Label> textLabel;
    engine::Handle<engine::RectTransform> textRectTransform;

    void SetTextAndAdjustWidth(const std::string& text);
    void AdjustWidth();
    void ReCalculateWidth();
};

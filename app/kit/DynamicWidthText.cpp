/*
 * Sets a label's text and then fits a rectangle to the width the label asks for; the label and the
 * rectangle are separate handles, and without either one the width is left alone.
 */
#include "app/kit/DynamicWidthText.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"

void DynamicWidthText::SetTextAndAdjustWidth(const std::string& text) {
    engine::Log::Error("text resiz to: " + text);
    if (auto* label = textLabel.Get()) label->SetText(text);
    AdjustWidth();
}

void DynamicWidthText::AdjustWidth() {
    auto* label = textLabel.Get();
    auto* rect = textRectTransform.Get();
    if (!label || !rect) return;
    // The layout is rebuilt first so that the preferred width belongs to the text just set.
    engine::ForceRebuildLayout(label->object().Rect());
    const float width = label->preferredWidth();
    // Axis 0 is the horizontal one; the height stays as it is.
    rect->SetSizeWithCurrentAnchors(0, width);
    engine::Log::Error(fmt::format("PreferredWidth: {}", width));
}

void DynamicWidthText::ReCalculateWidth() {
    if (auto* label = textLabel.Get()) SetTextAndAdjustWidth(label->text());
}

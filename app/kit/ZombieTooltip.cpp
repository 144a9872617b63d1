/*
 * Awake finds the parts by child position, publishes the tooltip through Instance and shows
 * myText; the static calls reach it through that handle and do nothing while it is empty.
 */
#include "app/kit/ZombieTooltip.h"

#include "engine/core/SceneObject.h"

void ZombieTooltip::Awake() {
    if (auto* background = object().GetChild(0)) {
        backgroundRectTransform = &background->Rect();
        if (auto* text = background->GetChild(0)) toolTipText = text->GetComponent<engine::Label>();
        if (auto* frame = background->GetChild(1)) fram = &frame->Rect();
    }
    if (auto* parent = object().parent()) parentRectTransform = &parent->Rect();
    Instance = this;
    ShowToolTip(myText);
}

void ZombieTooltip::ShowToolTip(const std::string& stringKey) {
    object().SetActive(true);
    auto* text = toolTipText.Get();
    if (!text) return;
    text->SetText(stringKey);
    // Measured after SetText, so the sizes belong to the new text. A text 100 wide gives W = 252,
    // a background 307 wide and the frame at 55 - 126 = -71.
    const float pw = text->preferredWidth(), ph = text->preferredHeight();
    const float W = pw + 152;
    if (auto* background = backgroundRectTransform.Get()) background->sizeDelta = {W + 55, ph + 152};
    if (auto* frame = fram.Get()) frame->anchoredPosition = {55 - W / 2, 0};
    auto& own = text->object().Rect();
    own.sizeDelta = {pw, ph};
    own.anchoredPosition = {55, 0};
}

void ZombieTooltip::HideToolTip() { object().SetActive(false); }

void ZombieTooltip::ShowToolTip_Static(const std::string& stringKey) {
    if (auto* tip = Instance.Get()) tip->ShowToolTip(stringKey);
}

void ZombieTooltip::HideToolTip_Static() {
    if (auto* tip = Instance.Get()) tip->HideToolTip();
}

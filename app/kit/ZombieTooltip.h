#pragma once
// A tooltip bubble that sizes itself to its text. Layout: the first child is the background, whose
// first child is the text and second the frame. The last tooltip made is the shared Instance.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Label.h"

class ZombieTooltip : public engine::Behaviour {
  public:
    static inline engine::Handle<ZombieTooltip> Instance;

    engine::Handle<engine::Label> toolTipText;
    engine::Handle<engine::RectTransform> backgroundRectTransform;
    engine::Handle<engine::RectTransform> parentRectTransform;
    engine::Handle<engine::RectTransform> fram;
    std::string myText;

    // Builds a tooltip under `parent` showing `firstText` (ZombieTooltipView.cpp).
    static ZombieTooltip& Build(engine::SceneObject& parent, std::string name, std::string firstText);

    void Awake() override;
    // Shows the tooltip with `stringKey` as it is.
    void ShowToolTip(const std::string& stringKey);
    void HideToolTip();
    static void ShowToolTip_Static(const std::string& stringKey);
    static void HideToolTip_Static();
};

#pragma once
// Fits a call-to-action button to its text one frame after every enable: at least `min` wide, at
// most `max`; a text too wide for `max` is narrowed to max - margin and shrinks its font to fit.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/ui/ContentSizeFitter.h"

class ctaSizeController : public engine::Behaviour {
  public:
    int min = 377;
    int max = 377;
    int margin = 110;
    engine::Handle<engine::RectTransform> rectButton;
    engine::Handle<engine::ContentSizeFitter> sizeFilter;
    engine::Handle<engine::RectTransform> rectText;

    void OnEnable() override;
    // The sizing routine: one frame for the text to lay out, then the fit.
    engine::Routine SizingRoutine();

  private:
    void Fit();
};

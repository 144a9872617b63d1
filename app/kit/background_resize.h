#pragma once
// A background that covers the canvas at 288 : 512 (portrait) or 512 : 288 (landscape), fitted
// when it starts and again at the end of every frame while it stays active.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"

class background_resize : public engine::Behaviour {
  public:
    bool isPortrait = true;
    engine::Handle<engine::RectTransform> rectCanvas;

    void Start() override;
    void Fit();

  private:
    engine::Routine Refit();
};

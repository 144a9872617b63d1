#pragma once
// The game screen's controller. This file carries what the backend services use of it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class MakingGameManager : public engine::Behaviour {
  public:
    static inline engine::Handle<MakingGameManager> Instance;
    engine::Handle<engine::Image> backGround;
    engine::Handle<engine::Label> chatAboutItText;
    engine::Handle<engine::Button> chatAboutItButton;

    void Awake() override { Instance = this; }
};

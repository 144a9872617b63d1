#pragma once
// Sends the couple's pushes through the push service (one template per role).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class NotificationManager : public engine::Behaviour {
  public:
    static inline engine::Handle<NotificationManager> Instance;

    void Awake() override { Instance = this; }
};

#pragma once
// The daily poll's controller. It names the request bodies of the poll operations.
#include "app/core/RequestBodies.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class DailyPollManager : public engine::Behaviour {
  public:
    using AnswerPole = RequestBodies::AnswerPole;
    using AnswerOpenPoll = RequestBodies::AnswerOpenPoll;

    static inline engine::Handle<DailyPollManager> Instance;
    void Awake() override { Instance = this; }
};

#pragma once
// The daily poll's controller. The request bodies of the poll operations live here.
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/json/Field.h"

class DailyPollManager : public engine::Behaviour {
  public:
    struct AnswerPole {
        int answer = 0;  // the option, counted from 1
        static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(AnswerPole, answer)}; }
    };
    struct AnswerOpenPoll {
        int pole = 0;
        int relation = 0;
        int user = 0;
        int answer = 0;
        std::optional<std::string> text;
        static auto Fields() {
            return std::tuple{
                VELMOR_JSON_FIELD(AnswerOpenPoll, pole), VELMOR_JSON_FIELD(AnswerOpenPoll, relation),
                VELMOR_JSON_FIELD(AnswerOpenPoll, user), VELMOR_JSON_FIELD(AnswerOpenPoll, answer),
                VELMOR_JSON_FIELD(AnswerOpenPoll, text)};
        }
    };

    static inline engine::Handle<DailyPollManager> Instance;
    void Awake() override { Instance = this; }
};

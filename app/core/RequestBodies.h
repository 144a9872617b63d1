#pragma once
// The small request bodies of the REST client's look-ups and poll answers (object mapper; sent
// only). The controllers that own the calls name them too: LandingManager::UserID,
// DailyPollManager::AnswerOpenPoll and the rest.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/Field.h"

namespace RequestBodies {

struct UserID {
    int id = 0;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(UserID, id)}; }
};
struct RelationID {
    int id = 0;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(RelationID, id)}; }
};
struct AppleId {
    std::optional<std::string> apple;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(AppleId, apple)}; }
};
struct FacebookId {
    std::optional<std::string> facebook;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(FacebookId, facebook)}; }
};
struct Email {
    std::optional<std::string> email;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(Email, email)}; }
};
struct RelationForGetOpenPoll {
    int relation = 0;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(RelationForGetOpenPoll, relation)}; }
};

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
        return std::tuple{VELMOR_JSON_FIELD(AnswerOpenPoll, pole),
                          VELMOR_JSON_FIELD(AnswerOpenPoll, relation),
                          VELMOR_JSON_FIELD(AnswerOpenPoll, user), VELMOR_JSON_FIELD(AnswerOpenPoll, answer),
                          VELMOR_JSON_FIELD(AnswerOpenPoll, text)};
    }
};

}  // namespace RequestBodies

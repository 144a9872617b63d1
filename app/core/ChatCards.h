#pragma once
// The records of the result cards sent into the couple's chat, and of the language lists they
// carry. MainManager names them too (MainManager::ChatShareData and the rest).
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Field.h"

namespace ChatCards {

// One language's text in a list (plain JSON cannot hold a dictionary).
struct LocalizedStringDictionary {
    std::string languageCode;
    std::string localizedText;
    bool operator==(const LocalizedStringDictionary&) const = default;
    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(LocalizedStringDictionary, languageCode),
                          VELMOR_JSON_FIELD(LocalizedStringDictionary, localizedText)};
    }
};

// The game shown on a chat game card, written as JSON text into the card's body.
struct TopicData {
    int id = 0;
    std::vector<LocalizedStringDictionary> title_loc;
    std::vector<LocalizedStringDictionary> text_loc;
    std::string category;
    std::string icon;
    std::string topicColor;
    std::string type;
    std::string topic;
    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(TopicData, id),       VELMOR_JSON_FIELD(TopicData, title_loc),
                          VELMOR_JSON_FIELD(TopicData, text_loc), VELMOR_JSON_FIELD(TopicData, category),
                          VELMOR_JSON_FIELD(TopicData, icon),     VELMOR_JSON_FIELD(TopicData, topicColor),
                          VELMOR_JSON_FIELD(TopicData, type),     VELMOR_JSON_FIELD(TopicData, topic)};
    }
};

// The result card sent into the chat ("Poll" or "Game"), written by the plain serialiser.
struct ChatShareData {
    int senderId = 0;
    std::string type;
    std::string title;
    std::string bonusTitle;
    std::string body;
    std::string endDate;
    std::string myAnswer;
    int myAnswerIndex = 0;
    std::string partnerAnswer;
    int partnerAnswerIndex = 0;
    std::string myBonus;
    std::string partnerBonus;
    std::string topicType;
    std::string topicTitle;
    std::string toDayPoleJson;
    bool iDid = false;
    bool partnerDid = false;
    int topicId = 0;
    TopicData currentTopic;  // in memory only; the topic travels in body
    int myGameAnswer = 0;
    int partnerGameAnswer = 0;
    static auto Fields() {
        using C = ChatShareData;
        return std::tuple{VELMOR_JSON_FIELD(C, senderId),
                          VELMOR_JSON_FIELD(C, type),
                          VELMOR_JSON_FIELD(C, title),
                          VELMOR_JSON_FIELD(C, bonusTitle),
                          VELMOR_JSON_FIELD(C, body),
                          VELMOR_JSON_FIELD(C, endDate),
                          VELMOR_JSON_FIELD(C, myAnswer),
                          VELMOR_JSON_FIELD(C, myAnswerIndex),
                          VELMOR_JSON_FIELD(C, partnerAnswer),
                          VELMOR_JSON_FIELD(C, partnerAnswerIndex),
                          VELMOR_JSON_FIELD(C, myBonus),
                          VELMOR_JSON_FIELD(C, partnerBonus),
                          VELMOR_JSON_FIELD(C, topicType),
                          VELMOR_JSON_FIELD(C, topicTitle),
                          VELMOR_JSON_FIELD(C, toDayPoleJson),
                          VELMOR_JSON_FIELD(C, iDid),
                          VELMOR_JSON_FIELD(C, partnerDid),
                          VELMOR_JSON_FIELD(C, topicId),
                          VELMOR_JSON_FIELD(C, currentTopic, engine::json::NeverSerialised),
                          VELMOR_JSON_FIELD(C, myGameAnswer),
                          VELMOR_JSON_FIELD(C, partnerGameAnswer)};
    }
};

}  // namespace ChatCards

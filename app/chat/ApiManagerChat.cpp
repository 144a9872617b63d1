// The result cards the daily poll and the games post into the couple's chat.
#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"

// Creates the chat panel on demand and tells whether a chat controller now exists.
// ChatManager::Awake fills the Instance handle, so a page that is already there is reused.
bool ApiManager::EnsureChatPage() {
    if (!ChatManager::Instance) {
        engine::Log::Info("Instantiate Chat Panel");
        // Written before the panel is created, so code that runs during the creation already finds
        // this value.
        engine::Prefs::SetString(PrefKeys::Chat, "Dont");
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
    }
    // Tested again rather than assumed: without a UIManager no panel is made, and the callers then
    // drop their card.
    return static_cast<bool>(ChatManager::Instance);
}

// Turns the card into JSON and passes it on as an ordinary chat message; SendChatMessage still
// discards it when there is no partner.
void ApiManager::HandCardToChat(const MainManager::ChatShareData& card, bool logIt) {
    std::string text = engine::json::ToPlainJson(card);
    auto* chat = ChatManager::Instance.Get();
    if (logIt) {
        engine::Log::Debug("sending to chat {}", text);
        engine::Log::Info("Chat Manager: {}", chat ? chat->object().Path() : std::string("none"));
    }
    if (chat) chat->SendChatMessage(std::move(text));
}

void ApiManager::SendJsonToChat(int senderId, std::string type, std::string title, std::string bonus,
                                std::string body, std::string myAnswer, std::string partnerAnswer,
                                int myAnswerIndex, int partnerAnswerIndex, std::string myBonus,
                                std::string partnerBonus, std::string currentPollDate,
                                std::string toDayPoleJson,
                                std::optional<MainManager::TopicData> /*currentTopic*/) {
    // Counted before the page check, so a card that cannot be delivered still raises the total.
    ++requestCounter;
    engine::Log::Info("Sending {} to chat! with date: {}", type, currentPollDate);
    engine::Log::Debug("today pole json: {}", toDayPoleJson);
    if (!EnsureChatPage()) return;
    MainManager::ChatShareData card;
    card.senderId = senderId;
    card.type = std::move(type);
    card.title = std::move(title);
    card.bonusTitle = std::move(bonus);
    card.body = std::move(body);
    card.endDate = std::move(currentPollDate);
    card.toDayPoleJson = std::move(toDayPoleJson);
    card.myAnswer = std::move(myAnswer);
    card.myAnswerIndex = myAnswerIndex;
    card.partnerAnswer = std::move(partnerAnswer);
    card.partnerAnswerIndex = partnerAnswerIndex;
    card.myBonus = std::move(myBonus);
    card.partnerBonus = std::move(partnerBonus);
    HandCardToChat(card, true);
}

// The topic travels twice, as JSON text in body and as a structure in currentTopic. The title goes
// to topicTitle and the answers to the game fields, so title and the poll's answer fields keep
// their defaults.
void ApiManager::SendGameToChat(int senderId, std::string type, MainManager::TopicData currentTopic,
                                std::string title, bool iDid, bool partnerDid, int topicId, int myAnswer,
                                int partnerAnswer) {
    ++requestCounter;
    if (!EnsureChatPage()) return;
    MainManager::ChatShareData card;
    card.senderId = senderId;
    card.type = std::move(type);
    // Has to come before the move into card.currentTopic, after which the parameter must not be
    // read.
    card.body = engine::json::ToPlainJson(currentTopic);
    card.topicTitle = std::move(title);
    card.iDid = iDid;
    card.partnerDid = partnerDid;
    card.topicId = topicId;
    card.myGameAnswer = myAnswer;
    card.partnerGameAnswer = partnerAnswer;
    card.currentTopic = std::move(currentTopic);
    HandCardToChat(card, false);
}

void ApiManager::SendDailyPollToChat(int senderId, std::string type, MainManager::TopicData currentTopic,
                                     std::string title, bool iDid, bool partnerDid, int topicId, int myAnswer,
                                     int partnerAnswer) {
    // The card is built exactly like a game card, so only the caller's type can mark it as a poll.
    // The request is counted once, inside SendGameToChat.
    SendGameToChat(senderId, std::move(type), std::move(currentTopic), std::move(title), iDid, partnerDid,
                   topicId, myAnswer, partnerAnswer);
}

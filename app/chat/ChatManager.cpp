#include "app/chat/ChatManager.h"

#include "app/core/GameData.h"
#include "app/home/MainManager.h"
#include "engine/core/Log.h"

void ChatManager::SendChatMessage(std::string inputMsg) {
    if (!GameData::myPartner) return;
    outbox.push_back(std::move(inputMsg));
}

void ChatManager::OpenChat(float /*openSpeed*/, std::string /*openFrom*/) { open = true; }

void ChatManager::SendUnpairJson() { SendChatMessage(UnpairMarker); }

void ChatManager::OnMessageReceive(engine::chat::ChatMessage message) {
    bool fromMe = GameData::myUser && message.sender.userId == std::to_string(GameData::myUser->id);
    if (message.message != UnpairMarker || fromMe) return;
    tombstoned.push_back(message.messageId);
    if (auto* main = MainManager::Instance.Get()) main->ForceUnpairedAfterOpen("");
}

#include "app/chat/ChatManager.h"

#include "app/core/GameData.h"
#include "engine/core/Log.h"

void ChatManager::SendChatMessage(std::string inputMsg) {
    if (!GameData::myPartner) return;
    outbox.push_back(std::move(inputMsg));
}

void ChatManager::OpenChat(float /*openSpeed*/, std::string /*openFrom*/) { open = true; }

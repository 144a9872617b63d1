/*
 * Queues outgoing chat text in the outbox and reacts to the partner's unpair marker. Ordinary text
 * and the control markers take the same route through SendChatMessage, which drops them when no
 * partner is set. Closing hides the page but keeps the object and its queue.
 */
#include "app/chat/ChatManager.h"

#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/ui/AlphaGroup.h"

void ChatManager::SendChatMessage(std::string inputMsg) {
    if (!GameData::myPartner) return;
    outbox.push_back(std::move(inputMsg));
}

void ChatManager::OpenChat(float /*openSpeed*/, std::string /*openFrom*/) { open = true; }

void ChatManager::CloseFloating() {
    if (!open) return;
    open = false;
    LudraAnalyticsManager::Send("chat", std::string("back"), LandingManager::GetEventNormalParameters());
    NotificationManager::Push().SetPushEnabled(true);
    auto* group = object().GetComponent<engine::AlphaGroup>();
    // Added on the first close if the page has none, then reused.
    if (!group) group = &object().AddComponent<engine::AlphaGroup>();
    group->alpha = 0;
    group->interactable = group->blocksRaycasts = false;
    LandingManager::currentScreen = "Main";
    if (auto* landing = LandingManager::Instance.Get()) landing->EnableNav();
}

void ChatManager::SendUnpairJson() { SendChatMessage(UnpairMarker); }

void ChatManager::OnMessageReceive(engine::chat::ChatMessage message) {
    bool fromMe = GameData::myUser && message.sender.userId == std::to_string(GameData::myUser->id);
    // This user's own marker is skipped, so only the partner's ends the couple here. With no
    // signed-in user, no message counts as own.
    if (message.message != UnpairMarker || fromMe) return;
    tombstoned.push_back(message.messageId);
    if (auto* main = MainManager::Instance.Get()) main->ForceUnpairedAfterOpen("");
}

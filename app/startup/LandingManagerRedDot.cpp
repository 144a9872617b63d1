// The unread-chat dot on the bottom bar's chat tab: the chat shows it when a message arrives
// while its page is hidden, and clears it when the page opens.
#include "app/startup/LandingManager.h"

void LandingManager::RedDotChatEnable() {
    if (auto* dot = newChatRedDot.Get()) dot->SetActive(true);
}

void LandingManager::RedDotChatDisable() {
    if (auto* dot = newChatRedDot.Get()) dot->SetActive(false);
}

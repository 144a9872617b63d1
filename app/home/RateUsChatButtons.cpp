/*
 * Turns two existing buttons into chat openers by replacing their click handlers. Each screen's
 * manager is looked up separately, so a missing one doesn't stop the other's button from being
 * changed.
 */
#include "app/home/RateUsChatButtons.h"

#include <string>

#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/games/MakingGameManager.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

void RewireChatButton(engine::Label* label, engine::Button* button, const std::string& text) {
    if (label) label->SetText(text);
    if (!button) return;
    // Clearing first means a repeated call leaves three handlers and not six.
    button->onClick.RemoveAllListeners();
    // The handlers capture nothing and look up the managers at click time, so they hold no pointer
    // to one that has since been destroyed.
    button->onClick.AddListener([] {
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
    });
    button->onClick.AddListener([] {
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
    });
    button->onClick.AddListener([] { Shell::DisableNav(); });
}

}  // namespace

void RateUsChatButtons::ChatButtonsToChat() {
    if (auto* game = MakingGameManager::Instance.Get()) {
        RewireChatButton(game->chatAboutItText.Get(), game->chatAboutItButton.Get(),
                         LxLocManager::text("Game/chatAboutIt"));
    }
    if (auto* main = MainManager::Instance.Get()) {
        RewireChatButton(main->chatAboutItText.Get(), main->chatAboutItButton.Get(),
                         LxLocManager::text("DailyPoll/dpChat"));
    }
}

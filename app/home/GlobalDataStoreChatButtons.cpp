// The one-time rate-us step that turns the "chat about it" buttons into "open the chat" buttons.
#include "app/core/GlobalDataStore.h"
#include "app/core/GooglePlayReviewManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/games/MakingGameManager.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

// The label and the button are handled separately, so a missing label does not stop the button
// from being rewired.
void RewireChatButton(engine::Label* label, engine::Button* button, const std::string& text) {
    if (label) label->SetText(text);
    if (!button) return;
    // Without this the button's earlier action would still run alongside the three added below.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] {
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
    });
    button->onClick.AddListener([] {
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
    });
    button->onClick.AddListener([] {
        if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
    });
}

}  // namespace

// Works once per installation's stored preferences. On later calls it returns at once and leaves
// buttonText as the caller passed it.
void GlobalDataStore::AndroindRateUs(std::string& buttonText) {
    if (engine::Prefs::HasKey(PrefKeys::AndroidRateUs)) return;
    // Stored before the review is requested, so a failed review flow is not tried again. Only the
    // key's presence is tested, not its value.
    engine::Prefs::SetString(PrefKeys::AndroidRateUs, "YES");
    buttonText = LxLocManager::text("DailyPoll/dpChat");
    // Both callbacks only log. The buttons below are switched without waiting for the review or
    // looking at its outcome.
    GooglePlayReviewManager::Instance().RequestInAppReview(
        [] { engine::Log::Info("Review flow completed successfully."); },
        [](std::string message) { engine::Log::Info("Review flow failed: {}", message); });
    // The game screen and the dashboard are looked up independently, so either is updated even
    // when the other does not exist.
    if (auto* game = MakingGameManager::Instance.Get()) {
        RewireChatButton(game->chatAboutItText.Get(), game->chatAboutItButton.Get(),
                         LxLocManager::text("Game/chatAboutIt"));
    }
    if (auto* main = MainManager::Instance.Get()) {
        RewireChatButton(main->chatAboutItText.Get(), main->chatAboutItButton.Get(),
                         LxLocManager::text("DailyPoll/dpChat"));
    }
}

/*
 * Opens a game from its id in a coroutine. After the partner check it shows the waiting overlay,
 * hides the pack topics and the current game screen, and makes two requests in sequence, since the
 * topic's id is only known from the fetched game. The two answers are merged into one descriptor,
 * which PackManager takes over. If either answer fails, the overlay is removed and no game is
 * opened.
 */
#include "app/games/GameOpening.h"

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/Shell.h"
#include "app/games/MakingGameManager.h"
#include "app/games/PackManager.h"
#include "app/home/HomePage.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/core/Log.h"

void GameOpening::GoToGame(GlobalDataStore& store, int gameId, bool forceReplay) {
    GoToGameTask(&store, gameId, forceReplay);
}

namespace {

// A game that cannot be fetched leaves the screen as it was rather than under the overlay.
void HideWaitingAfterFailure(int gameId) {
    engine::Log::Warning("game {} could not be opened", gameId);
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}

}  // namespace

engine::Task<void> GameOpening::GoToGameTask(GlobalDataStore* store, int gameId, bool forceReplay) {
    // Ties the coroutine to the store, because it is suspended twice below while requests are
    // running.
    auto self = co_await engine::Bind(store);
    if (!GameData::HasPartner()) {
        engine::Log::Info("Categories no partner, can't playing the game");
        if (auto* ui = UIManager::Instance.Get()) {
            ui->OpenPairingLanding();
            ui->OpenSplashForPairing();
        }
        co_return;
    }
    // The event counts only openings of the game that is on the featured card at this moment,
    // whichever way the user got to it.
    if (auto* home = HomePage::Instance.Get(); home && home->targetID == gameId) {
        LudraAnalyticsManager::Send("featured", "open", Shell::GetEventNormalParameters());
    }
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
    if (auto* packs = PackManager::Instance.Get()) {
        if (auto* container = packs->packTopicContainer.Get()) container->SetActive(false);
    }
    if (auto* game = MakingGameManager::Instance.Get()) game->object().SetActive(false);

    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    auto game = co_await api->GetGame(gameId);
    // Success alone is not enough: the payload is dereferenced below, so an answer without one is
    // treated as a failure.
    if (!game.Success || !game.Payload) {
        HideWaitingAfterFailure(gameId);
        co_return;
    }
    auto topic = co_await api->SubCategoryDetail(game.Payload->subCategory);
    if (!topic.Success || !topic.Payload) {
        HideWaitingAfterFailure(gameId);
        co_return;
    }

    VelmorClass::LocalizedGame_main descriptor;
    descriptor.id = game.Payload->id;
    descriptor.title_loc = topic.Payload->title_loc;
    // The served type is a number; it goes through the game type to the name the descriptor
    // carries.
    descriptor.type = GlobalDataStore::GameTypeName(GlobalDataStore::GetGameTypeFromNumber(game.Payload->type));
    // The text comes from the game, while the title and the icon come from its topic.
    descriptor.text_loc = game.Payload->content;
    descriptor.mainCat = game.Payload->subCategory;
    descriptor.icon = topic.Payload->iconName;
    // Looked up afresh, as the manager may have gone during the requests. OpenGameScreen also
    // checks for a partner again, which covers an unpairing in the meantime.
    if (auto* packs = PackManager::Instance.Get())
        packs->OpenGameScreen(std::move(descriptor), true, forceReplay, false);
}

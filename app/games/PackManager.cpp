/*
 * Records the game to show and whether it is a replay, but only for a paired user; otherwise the
 * previous record stays and the pairing page opens.
 */
#include "app/games/PackManager.h"

#include "app/core/GameData.h"
#include "app/home/UIManager.h"

void PackManager::OpenGameScreen(VelmorClass::LocalizedGame_main topic, bool /*toMainMenu*/, bool forceReplay,
                                 bool /*fromChat*/) {
    if (!GameData::HasPartner()) {
        if (auto* ui = UIManager::Instance.Get()) ui->OpenPairingLanding();
        return;
    }
    openedGame = std::move(topic);
    openedAsReplay = forceReplay;
}

#include "app/home/MainManager.h"

#include "engine/core/Log.h"

void MainManager::CloseFloating() { floatingOpen = 0; }

void MainManager::ForceUnpairedAfterOpen(std::string /*code*/) {
    ++forcedUnpairings;
    engine::Log::Info("[pairing] forced unpairing requested");
}

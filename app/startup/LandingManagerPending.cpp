// The least behaviour of landing members that pairing and unpairing call, until each is built
// with its own flow (then it moves to that flow's file).
#include "app/startup/LandingManager.h"

engine::Task<void> LandingManager::GetSendbirdUser(int /*partnerId*/) { co_return; }

void LandingManager::GetAllGamesForAllSubcats() {}

#pragma once
// Opening one game by its id, wherever the id comes from (a to-do item or the featured game of
// the home page, a tapped notification row, an opened push): fetches the game and its topic and
// hands the game screens its descriptor. GlobalDataStore::GoToGame is the entry point.
#include "engine/core/Task.h"

class GlobalDataStore;

class GameOpening {
  public:
    // Fire-and-forget, bound to `store`. Without a partner it opens the pairing sheet instead.
    static void GoToGame(GlobalDataStore& store, int gameId, bool forceReplay);

  private:
    static engine::Task<void> GoToGameTask(GlobalDataStore* store, int gameId, bool forceReplay);
};

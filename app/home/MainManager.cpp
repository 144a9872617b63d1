#include "app/home/MainManager.h"

#include "engine/core/Log.h"

void MainManager::CloseFloating() { floatingOpen = 0; }

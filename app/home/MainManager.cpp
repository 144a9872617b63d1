#include "app/home/MainManager.h"

void MainManager::CloseFloating() { floatingOpen = 0; }

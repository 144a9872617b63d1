#include "app/home/MainManager.h"

void MainManager::SendJsonToChat() {}

#include "app/home/NotificationManager.h"

#include <memory>

#include "engine/push/PushClient.h"
#include "engine/settings/Settings.h"

engine::push::PushClient& NotificationManager::Push() {
    static std::string address;
    static std::unique_ptr<engine::push::PushClient> client;
    // One client per service address: a test that moves the world gets a client of its own.
    if (!client || address != engine::Settings::PushBaseUrl()) {
        address = engine::Settings::PushBaseUrl();
        client = std::make_unique<engine::push::PushClient>(address, engine::Settings::PushAppId());
        client->Initialize();
    }
    return *client;
}

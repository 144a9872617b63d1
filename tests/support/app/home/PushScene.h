#pragma once
// One phone against an in-process world with the push service: the landing controller, the page
// shell with its home page (streak badge, popups), the push sender, the remote configuration and
// the analytics recorder. The device's own push subscription is made on first use.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/core/ApiManager.h"
#include "app/core/AppSettings.h"
#include "app/core/DateText.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/OnlineClients.h"
#include "app/core/PrefKeys.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/push/PushClient.h"
#include "engine/ui/Builder.h"
#include "support/RealTime.h"
#include "world/push/PushService.h"

class PushScene : public WorldPhoneTest {
  protected:
    void SetUp() override {
        WorldPhoneTest::SetUp();
        pushService = world().Get<world::PushService>();
        EconomyServices::client.fetchConfig = [this](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", remoteJson};
        };
        auto& shell = ui::Root("Shell").Stretch().object();
        AddServices(shell);
        shell.AddComponent<NotificationManager>();
        waiting = &shell.AddComponent<WaitingManager>();
        // Start-up's overlay is gone by the time a notification is opened in these tests.
        waiting->HideWaiting();
        auto& landingObject = ui::Panel(shell, "Landing").Stretch().object();
        landing = &landingObject.AddComponent<LandingManager>();
        landing->BuildBottomBar(shell);
        ui->CreatePageMain();
        // The home page comes with its streak badge and its popups.
        home = HomePage::Instance.Get();
        Step();
    }
    void TearDown() override {
        OnlineClients::ResetPush();
        testing_support::DrainHttp(harness());
        EconomyServices::client = {};
        WorldPhoneTest::TearDown();
    }

    // The remote configuration, applied as a fetch would.
    void Remote(const std::string& json) {
        remoteJson = json;
        auto& config = engine::SceneObject::Create("Config").AddComponent<EconomyServices>();
        RunUntil([&] { return config.loaded; });
    }
    // This device's push subscription id, once the service has given it.
    std::string OwnDevice() {
        auto& push = NotificationManager::Push();
        EXPECT_TRUE(RunUntil([&] { return push.SubscriptionId().has_value(); }));
        return push.SubscriptionId().value_or("");
    }
    std::vector<std::string> Scheduled() {
        std::vector<std::string> out;
        for (const auto& row :
             world().db().Query("SELECT id FROM push_notifications WHERE status = 'scheduled'"))
            out.push_back(row.Text(0));
        return out;
    }

    world::PushService* pushService = nullptr;
    std::string remoteJson = R"({"Build":1})";
    WaitingManager* waiting = nullptr;
};

/*
 * Builds one scene object carrying the API, store and page components, with a scripted HTTP client
 * as the default transport. SetUp installs the transport, adds the components and runs one step,
 * so a test begins with them attached and uses the kept pointers. Pair fills the global user data
 * and is left to the tests that need a couple.
 */
#pragma once
// The app-wide store in a scene with the screens its game flows open (pairing, overlay, home,
// packs, notification list), against a scripted transport.
#include <memory>

#include "app/core/ApiManager.h"
#include "app/core/AppCoreTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/games/PackManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/net/ScriptedHttpClient.h"

class StoreScene : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        http = std::make_shared<engine::net::ScriptedHttpClient>();
        // Set before any component exists, so a request made while they are added or stepped
        // already meets the script.
        engine::net::HttpClient::SetDefault(http);
        auto& root = engine::SceneObject::Create("App");
        root.AddComponent<ApiManager>();
        store = &root.AddComponent<GlobalDataStore>();
        root.AddComponent<UIManager>();
        landing = &root.AddComponent<LandingManager>();
        waiting = &root.AddComponent<WaitingManager>();
        home = &root.AddComponent<HomePage>();
        packs = &root.AddComponent<PackManager>();
        center = &root.AddComponent<NotificationCenter>();
        root.AddComponent<LudraAnalyticsManager>();
        Step();
    }
    void TearDown() override {
        // The default is global and would outlive this test; the fixture's own pointer still holds
        // the client until the fixture is destroyed.
        engine::net::HttpClient::SetDefault(nullptr);
        AppCoreTest::TearDown();
    }
    void Pair() {
        GameData::myUser = VelmorClass::User{};
        GameData::myUser->id = 1;
        GameData::myUser->data = VelmorClass::UserData{};
        GameData::myUser->data->partnerId = 2;
        GameData::myUser->data->relation = 30;
        // The partner is present but blank: its id is not set to the 2 that partnerId names.
        GameData::myPartner = VelmorClass::User{};
    }

    std::shared_ptr<engine::net::ScriptedHttpClient> http;
    GlobalDataStore* store = nullptr;
    LandingManager* landing = nullptr;
    WaitingManager* waiting = nullptr;
    HomePage* home = nullptr;
    PackManager* packs = nullptr;
    NotificationCenter* center = nullptr;
};

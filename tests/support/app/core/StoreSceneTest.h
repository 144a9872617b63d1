/*
 * Builds one "App" object carrying the store, the REST client and the screens, then steps a frame
 * so that tests start from a running scene. Requests go to `http`, where a test scripts the
 * answers.
 */
#pragma once
// The app-wide store in a scene with the screens its game flows open (pairing, overlay, home,
// packs, notification list), against a scripted transport.
#include <memory>

#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "support/app/core/PhoneTest.h"
#include "app/games/PackManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/net/ScriptedHttpClient.h"

class StoreScene : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        // The scripted transport goes in before any component exists, so a request made while they
        // are added or during the first frame already reaches it.
        http = UseScriptedHttp();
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

    std::shared_ptr<engine::net::ScriptedHttpClient> http;
    // These pointers are borrowed: the components belong to the scene, so they are valid only
    // until the harness is torn down.
    GlobalDataStore* store = nullptr;
    LandingManager* landing = nullptr;
    WaitingManager* waiting = nullptr;
    HomePage* home = nullptr;
    PackManager* packs = nullptr;
    NotificationCenter* center = nullptr;
};

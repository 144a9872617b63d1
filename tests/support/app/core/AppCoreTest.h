/*
 * Resets the app's static state around each test and records the analytics events sent meanwhile.
 * SetUp builds the harness first, because preferences are reloaded from its new data folder. Tests
 * then read `events` directly or count them with EventCount. State that a new app class keeps in
 * statics needs a reset here too, or it leaks into the next test.
 */
#pragma once
// The fixture of the backend services' tests: the engine harness (with its fresh data folder and
// so fresh preferences), default settings and the app's process-wide state reset.
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/AddressableManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/home/MainManager.h"
#include "app/startup/LandingManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "support/EngineTest.h"

class AppCoreTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Reload();  // the harness gave this test a fresh data folder
        engine::Settings::ResetToDefaults();
        GameData::Reset();
        AddressableManager::ResetLoads();
        MainManager::replayGames = {};
        LandingManager::sendBirdDown = false;
        LandingManager::currentScreen = "Main";
        LandingManager::chatConnector = nullptr;
        EconomyServices::client = {};
        events.clear();
        LudraAnalyticsManager::recorder = [this](const LudraAnalyticsManager::Event& e) {
            events.push_back(e);
        };
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be gone before the fixture is destroyed,
        // or a later event would write to a dead `events`.
        LudraAnalyticsManager::recorder = nullptr;
        LandingManager::chatConnector = nullptr;
        LandingManager::ResetChat();
        EconomyServices::client = {};
        EngineTest::TearDown();
        engine::Prefs::Reload();
    }

    // Counts events called `name` whose "actionName" parameter reads as `action`. Values are
    // compared as text through ValueText, and an event without that parameter adds nothing.
    int EventCount(const std::string& name, const std::string& action) const {
        int n = 0;
        for (const auto& e : events) {
            if (e.name != name) continue;
            for (const auto& [k, v] : e.parameters) {
                if (k == "actionName" && LudraAnalyticsManager::ValueText(v) == action) ++n;
            }
        }
        return n;
    }

    std::vector<LudraAnalyticsManager::Event> events;

  private:
    std::filesystem::path folder_;
    static inline int counter_ = 0;
};

/*
 * Builds a scene for tests that need the page container, bottom bar and landing screens working
 * together, without a world server. SetUp creates the services first, then the page shell, then
 * the landing controller, and finally joins the two. Tests then sign in through static GameData
 * and use the helpers to inspect the object tree, what a touch would hit, and the recorded events.
 */
#pragma once
// The page shell as the app builds it: the "Main" canvas with its page container and bottom bar,
// the landing controller with its pairing sheet and paired screen, and a signed-in account.
#include <string>

#include "app/chat/ChatManager.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "support/app/core/PhoneTest.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/input/Input.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

class ShellScene : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        UseEnglish();
        auto& services = engine::SceneObject::Create("Services");
        store = &services.AddComponent<GlobalDataStore>();
        services.AddComponent<LudraAnalyticsManager>();
        auto main = ui::Root("Main").Stretch();
        shell = &main.object().AddComponent<UIManager>();
        ui::Image(main, "Background", engine::Color::White()).Stretch();
        shell->Build(main.object());
        auto landingRoot = ui::Root("Landing").Stretch();
        landing = &landingRoot.object().AddComponent<LandingManager>();
        landing->BuildPairingSheet(landingRoot.object());
        landing->BuildBottomBar(main.object());
        landing->BuildGoldenPopup(landingRoot.object());
        landing->LandingCanvasGroup = &ui::Panel(landingRoot, "Welcome").Stretch().Active(false).object();
        shell->landingManager = landing;
        // BindNav takes nav by reference, so this must come after the landing controller's build
        // calls.
        shell->BindNav(*landing->nav.Get());
        Step();
    }
    // A signed-in account; with `paired`, its partner is loaded.
    static void SignIn(bool paired) {
        SignInOffline(11, "Alice", "AB12CD");
        // Unpaired, it stops before the partner fields, so myPartner is not set here.
        if (!paired) return;
        GameData::myUser->data->partnerId = 12;
        GameData::myPartner = VelmorClass::User{};
        GameData::myPartner->id = 12;
        GameData::myPartner->name = "Bob";
    }

    static int ChildrenNamed(const engine::SceneObject& parent, const std::string& name) {
        int n = 0;
        // Only direct children count; one already destroyed but still in the list is skipped.
        for (const auto& child : parent.children()) n += child->name() == name && !child->IsDestroyed();
        return n;
    }
    engine::SceneObject& Pages() const { return shell->CanvasUIContainer->object(); }
    // The instance is dereferenced unchecked, so the dashboard must exist before this is called.
    MainManager& Dashboard() const { return *MainManager::Instance.Get(); }
    // The topmost touchable object at the centre of the screen lies under `page`.
    static bool TouchLandsOn(const engine::SceneObject& page) {
        // Climbs from the hit object through its parents, so a button deep inside the page counts,
        // as does the page itself. With no hit the answer is false.
        for (auto* hit = engine::Input::Raycast({0, 0}); hit; hit = hit->parent()) {
            if (hit == &page) return true;
        }
        return false;
    }
    int EventsWith(const std::string& name, const std::string& action, const std::string& key,
                   const std::string& value) const {
        int n = 0;
        for (const auto& e : events) {
            if (e.name != name) continue;
            // An empty key drops the value condition, so only name and action have to match.
            bool actionOk = false, valueOk = key.empty();
            for (const auto& [k, v] : e.parameters) {
                if (k == "actionName" && LudraAnalyticsManager::ValueText(v) == action) actionOk = true;
                if (!key.empty() && k == key && LudraAnalyticsManager::ValueText(v) == value) valueOk = true;
            }
            // Action and value may come from different parameters in any order, and an event adds
            // at most 1.
            n += actionOk && valueOk;
        }
        return n;
    }

    GlobalDataStore* store = nullptr;
    UIManager* shell = nullptr;
    LandingManager* landing = nullptr;
};

#pragma once
// The landing controller with its sign-in sheet, legal panel and golden popup, against an
// in-process world: the REST service answers the account look-ups, the Facebook stand-in the
// profile reads. Chat connections are recorded, never answered, so a sign-in that adopts an
// account shows as a connection attempt for that account.
#include <string>
#include <vector>

#include "app/core/ApiManager.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/home/HomePage.h"
#include "app/home/WaitingManager.h"
#include "engine/device/SignInScript.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "world/services/AttributionSink.h"

class SignInScene : public WorldPhoneTest {
  protected:
    void SetUp() override {
        WorldPhoneTest::SetUp();
        connections.clear();
        UseEnglish();
        LandingManager::chatConnector = [this](std::string id, LandingManager::ChatUserCallback) {
            connections.push_back(id);
        };
        auto& app = engine::SceneObject::Create("App");
        api = &app.AddComponent<ApiManager>();
        waiting = &app.AddComponent<WaitingManager>();
        // Start-up's overlay is gone by the time a person uses the sign-in sheet.
        waiting->HideWaiting();
        app.AddComponent<AddressableManager>();
        app.AddComponent<LudraAnalyticsManager>();
        home = &app.AddComponent<HomePage>();
        landing = &app.AddComponent<LandingManager>();
        auto& root = ui::Root("Landing").Stretch().object();
        landing->LandingCanvasGroup = &ui::Panel(root, "Welcome").Stretch().object();
        auto& step1 = ui::Panel(root, "CreateProfile").Stretch().Active(false).object();
        landing->CreateProfileCanvasGroup = &step1;
        landing->myNameInputField = ui::Input(step1, "Name").Size(800, 136);
        landing->BuildSignIn(root);
        landing->BuildLegalPanel(root);
        landing->BuildGoldenPopup(root);
        Step();
    }

    VelmorClass::User NewAccount(bool active, std::string appleId, std::string facebookId, std::string email = "") {
        VelmorClass::User user;
        user.name = "Someone";
        user.active = active;
        if (!appleId.empty()) user.appleId = appleId;
        if (!facebookId.empty()) user.facebookId = facebookId;
        if (!email.empty()) user.email = email;
        user.data = VelmorClass::UserData{};
        return Create(user);
    }

    void OpenSheet() {
        landing->OpenLoginFloating();
        RunFor(0.6);
    }
    float SheetY() const { return landing->floatingLogin->anchoredPosition.y; }
    bool StepOneShown() const { return landing->CreateProfileCanvasGroup->activeInHierarchy(); }
    std::string NameShown() const { return landing->myNameInputField->text(); }
    std::vector<std::string> AttributionTokens() {
        std::vector<std::string> tokens;
        for (const auto& e : world().Get<world::AttributionSink>()->Events()) tokens.push_back(e.eventToken);
        return tokens;
    }

    std::vector<std::string> connections;
    WaitingManager* waiting = nullptr;
};

#pragma once
// One phone against an in-process world: the scene objects pairing and unpairing use, a signed-in
// account, and the partner's side played through the world's interfaces.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "../core/AppCoreTest.h"
#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/pairing/PairingManager.h"
#include "engine/anim/Animator.h"
#include "engine/json/Mapper.h"
#include "app/core/LxLocManager.h"
#include "engine/ui/Builder.h"
#include "engine/ui/TextInput.h"
#include "support/WorldTest.h"
#include "world/push/PushService.h"
#include "world/rest/RestService.h"

class PairingFixture : public testing_support::WorldTest<AppCoreTest> {
  protected:
    world::WorldOptions Options() const override {
        world::WorldOptions options;
        options.admin = true;
        return options;
    }

    void SetUp() override {
        WorldTest::SetUp();
        engine::Settings::SetWorldBaseUrl(BaseUrl());
        PairingManager::iSentPair = false;
        PairingManager::joining = false;
        LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
        LxLocManager::SetLanguage("English");
        auto& shell = ui::Root("Shell").Stretch().object();
        // The shell's pages lie under the landing screens and the bar, as in the app.
        ui::Panel(shell, "Pages").Stretch();
        auto& app = shell;
        api = &app.AddComponent<ApiManager>();
        store = &app.AddComponent<GlobalDataStore>();
        ui = &app.AddComponent<UIManager>();
        app.AddComponent<LudraAnalyticsManager>();

        auto& landingObject = ui::Panel(shell, "Landing").Stretch().Canvas(10).object();  // above the pages, as in the app
        landing = &landingObject.AddComponent<LandingManager>();
        landing->BuildPairingSheet(landingObject);
        landing->BuildBottomBar(shell);
        landing->pathPartnerImg = "/partnerPic.jpeg";
        landing->LandingCanvasGroup = &landingObject.CreateChild("Welcome");
        // The pairing controller and its animation live with the landing screens.
        pairing = &landingObject.AddComponent<PairingManager>();
        anim = &landingObject.AddComponent<engine::Animator>();
        anim->AddState("Waiting", 0);
        anim->AddState("Connected", 0);
        anim->AddTransition("*", "pairing_connected", "Connected");
        pairing->pairingAnim = anim;

        // The home page and its dashboard come from the page shell, as in the app: forced
        // unpairing switches to that page and must find the same controllers there.
        ui->CreatePageMain();
        auto& mainObject = HomePage::Instance->object();
        main = MainManager::Instance.Get();
        home = HomePage::Instance.Get();
        center = &mainObject.AddComponent<NotificationCenter>();
        // The dashboard's check-in and poll panels carry their controllers.
        checkIn = DailyCheckIn::Instance.Get();
        poll = DailyPollManager::Instance.Get();

        Step();
    }
    void TearDown() override {
        engine::Settings::ResetToDefaults();
        LxLocManager::SetTable({});
        WorldTest::TearDown();
    }

    static engine::SceneObject& Hidden(engine::SceneObject& parent, const std::string& name) {
        auto& object = parent.CreateChild(name);
        object.SetActive(false);
        return object;
    }

    // An account as sign-up leaves it: the user, its own relation and code, the user saved with
    // them. `pushId` is the account's push subscription.
    VelmorClass::User SignUp(const std::string& name, const std::string& pushId = "") {
        VelmorClass::User user;
        user.name = name;
        user.platform = "Android";
        user.email = name + "@example.test";
        user.active = true;
        user.data = VelmorClass::UserData{};
        if (!pushId.empty()) user.data->oneSignalId = pushId;
        auto created = Await(api->CreateUser(user));
        EXPECT_TRUE(created.Payload);
        user = created.Payload.value_or(user);
        VelmorClass::Relation own;
        own.user1 = user.id;
        own.active = true;
        auto relation = Await(api->CreateRelation(own));
        EXPECT_TRUE(relation.Payload);
        user.data->relation = relation.Payload->id;
        user.data->myPairCode = relation.Payload->code;
        auto saved = Await(api->UpdateUser(user));
        EXPECT_TRUE(saved.Payload);
        return saved.Payload.value_or(user);
    }
    // Two accounts as a finished join leaves them on the service: `partner`'s relation shared,
    // both records naming it and each other, with `xPoints` each. Gives the shared relation's id.
    int Couple(VelmorClass::User& me, VelmorClass::User& partner, int xPoints = 0) {
        auto shared = Relation(partner.data->relation);
        shared.user2 = me.id;
        PutRelation(shared);
        for (auto* user : {&me, &partner}) {
            user->data->relation = shared.id;
            user->data->partnerId = (user == &me ? partner : me).id;
            user->data->xPoints = xPoints;
            PutUser(*user);
        }
        return shared.id;
    }
    // This phone's signed-in account, as the restore leaves it.
    void SignIn(const VelmorClass::User& user) {
        RunUntil([&] { return !main->polling; });
        main->waitCheck = 0;
        GameData::myUser = user;
        GameData::myRelation = Relation(user.data->relation);
        landing->myCodeInput.Get()->SetTextWithoutNotify(user.data->myPairCode.value_or(""));
    }

    VelmorClass::User User(int id) {
        auto doc = world().Get<world::RestService>()->Record("users", id);
        EXPECT_TRUE(doc);
        return engine::json::FromJson<VelmorClass::User>(doc ? doc->dump() : "{}").value.value_or(VelmorClass::User{});
    }
    VelmorClass::Relation Relation(int id) {
        auto doc = world().Get<world::RestService>()->Record("relations", id);
        EXPECT_TRUE(doc);
        return engine::json::FromJson<VelmorClass::Relation>(doc ? doc->dump() : "{}")
            .value.value_or(VelmorClass::Relation{});
    }
    // A relation replaced through the service, as another phone would.
    void PutRelation(const VelmorClass::Relation& relation) { ASSERT_TRUE(Await(api->UpdateRelation(relation)).Success); }
    void PutUser(const VelmorClass::User& user) { ASSERT_TRUE(Await(api->UpdateUser(user)).Success); }

    // A device subscribed to the push service; gives its subscription id.
    std::string PushDevice() {
        httplib::Client client(BaseUrl());
        auto answer = client.Post("/push/api/v1/players",
                                  nlohmann::json{{"app_id", world().Get<world::PushService>()->AppId()}}.dump(),
                                  "application/json");
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? nlohmann::json::parse(answer->body).value("id", "") : "";
    }
    // The push notifications the service holds, as posted.
    std::vector<nlohmann::json> Pushes() {
        std::vector<nlohmann::json> out;
        for (const auto& row : world().db().Query("SELECT doc FROM push_notifications ORDER BY created_at"))
            out.push_back(nlohmann::json::parse(row.Text(0)));
        return out;
    }

    bool Shown(const engine::Handle<engine::SceneObject>& object) const {
        return object.Get() && object.Get()->activeInHierarchy();
    }

    ApiManager* api = nullptr;
    GlobalDataStore* store = nullptr;
    UIManager* ui = nullptr;
    LandingManager* landing = nullptr;
    MainManager* main = nullptr;
    HomePage* home = nullptr;
    NotificationCenter* center = nullptr;
    DailyCheckIn* checkIn = nullptr;
    DailyPollManager* poll = nullptr;
    PairingManager* pairing = nullptr;
    engine::Animator* anim = nullptr;
};

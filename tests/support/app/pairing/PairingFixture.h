#pragma once
// One phone against an in-process world: the scene objects pairing and unpairing use, a signed-in
// account, and the partner's side played through the world's interfaces.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/pairing/PairingManager.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Builder.h"
#include "engine/ui/TextInput.h"
#include "world/push/PushService.h"

class PairingFixture : public WorldPhoneTest {
  protected:
    void SetUp() override {
        WorldPhoneTest::SetUp();
        PairingManager::iSentPair = false;
        PairingManager::joining = false;
        UseEnglish();
        auto& shell = ui::Root("Shell").Stretch().object();
        // The shell's pages lie under the landing screens and the bar, as in the app.
        ui::Panel(shell, "Pages").Stretch();
        AddServices(shell);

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

    static engine::SceneObject& Hidden(engine::SceneObject& parent, const std::string& name) {
        auto& object = parent.CreateChild(name);
        object.SetActive(false);
        return object;
    }

    // An account as sign-up leaves it: the user, its own relation and code, the user saved with
    // them. `pushId` is the account's push subscription.
    VelmorClass::User SignUp(const std::string& name, const std::string& pushId = "") {
        auto user = Person(name);
        if (!pushId.empty()) user.data->oneSignalId = pushId;
        user = Create(user);
        auto own = NewRelation(user.id, std::nullopt);
        user.data->relation = own.id;
        user.data->myPairCode = own.code;
        return SaveUser(user);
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
    // Jon signed in on this phone, paired with Olga on the service as a finished join leaves
    // them, `xPoints` each.
    void Paired(int xPoints = 0) {
        me = SignUp("Jon");
        partner = SignUp("Olga");
        sharedId = Couple(me, partner, xPoints);
        SignIn(me);
        GameData::myPartner = partner;
    }
    // This phone's signed-in account, as the restore leaves it.
    void SignIn(const VelmorClass::User& user) {
        RunUntil([&] { return !main->polling; });
        main->waitCheck = 0;
        GameData::myUser = user;
        GameData::myRelation = Relation(user.data->relation);
        landing->myCodeInput.Get()->SetTextWithoutNotify(user.data->myPairCode.value_or(""));
    }

    // A device subscribed to the push service; gives its subscription id.
    std::string PushDevice() {
        httplib::Client client(BaseUrl());
        auto answer = client.Post("/push/api/v1/players",
                                  nlohmann::json{{"app_id", world().Get<world::PushService>()->AppId()}}.dump(),
                                  "application/json");
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? nlohmann::json::parse(answer->body).value("id", "") : "";
    }

    VelmorClass::User me, partner;  // the couple Paired() makes
    int sharedId = 0;
    MainManager* main = nullptr;
    NotificationCenter* center = nullptr;
    DailyCheckIn* checkIn = nullptr;
    DailyPollManager* poll = nullptr;
    PairingManager* pairing = nullptr;
    engine::Animator* anim = nullptr;
};

// Forced unpairing on one phone: started by the partner's unpair marker or by the settings page,
// with the service answering or failing every request.
#include "support/app/pairing/PairingFixture.h"
#include "app/core/PrefKeys.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/json/Plain.h"
#include "engine/storage/DataFolder.h"

namespace {

class ForcedUnpair : public PairingFixture {
  protected:
    // A couple as pairing leaves it, on the service and on this phone, with a played-in home.
    void Paired() {
        PairingFixture::Paired(40);
        main->myPartnerId = partner.id;
        landing->xPoints = landing->combainedXPoints = landing->lastCombainedXP = 40;
        auto photo = std::make_shared<engine::media::Sprite>();
        landing->partnerSprite = photo;
        store->SetPartnerProfilePhoto(photo);
        store->SetClientName("Jon");
        PairingManager::iSentPair = true;
        for (const char* key : {PrefKeys::LastChatURL, PrefKeys::StreakCount, PrefKeys::LastDateStreak,
                                PrefKeys::CurrentDailyPollState, PrefKeys::LatestPollIdDone,
                                PrefKeys::LatestChoiceDone, PrefKeys::ToldPartner, PrefKeys::HasRelation,
                                PrefKeys::HasCouple, PrefKeys::HasPartnerName, PrefKeys::LastPartnerId,
                                PrefKeys::AppLang}) {
            engine::Prefs::SetString(key, "kept?");
        }
        engine::DataFolder::Write(NotificationCenter::kFilePath, R"({"array":[{"notificationGameId":7}]})");
        center->CheckFile();
        home->appData.pollDone = home->appData.quizDone = true;
        home->SaveMyClassToJson(home->appData);
        auto& streak = engine::SceneObject::Create("Streak").AddComponent<engine::Label>();
        streak.SetText("5");
        home->currentStreakText = &streak;
        auto& waiting = engine::SceneObject::Create("PartnerWaiting").AddComponent<engine::Label>();
        waiting.SetText("Olga is waiting for you");
        home->partnerWaiting = &waiting;
        auto& marker = engine::SceneObject::Create("PartnerMarker");
        home->dailyPollResults.push_back(&marker);
        UIManager::Instance.Get()->CreateHiddenChatPanel();
        chat = ChatManager::Instance.Get();
        settingsObject = &engine::SceneObject::Create("Settings");
        settings = &settingsObject->AddComponent<SettingsPageManager>();
        settings->unpairBtn = &settingsObject->CreateChild("unpairBtn");
        settings->addPartnerBtn = &Hidden(*settingsObject, "addPartnerBtn");
        Step();
    }

    ChatManager* chat = nullptr;
    engine::SceneObject* settingsObject = nullptr;
    SettingsPageManager* settings = nullptr;
};

TEST_F(ForcedUnpair, EndsTheCoupleOnTheServiceAndResetsTheLocalCoupleState) {
    struct Case {
        const char* what;
        bool bySettings;
        bool serviceDown;
    };
    for (auto [what, bySettings, serviceDown] :
         {Case{"the partner's marker", false, false}, Case{"the settings page", true, false},
          Case{"every request failing", false, true}}) {
        SCOPED_TRACE(what);
        Paired();
        if (serviceDown) world().InjectFault("/velmor/", {world::Fault::Kind::Fail, 100});
        // The settings page removes itself at the end: its button is watched through a handle.
        engine::Handle<engine::SceneObject> unpairButton = settings->unpairBtn;
        if (bySettings) {
            settings->ConfirmUnpair();
            EXPECT_EQ(chat->outbox.back(), ChatManager::UnpairMarker) << "the partner hears first";
        } else {
            engine::chat::ChatMessage marker;
            marker.messageId = 77;
            marker.sender.userId = std::to_string(partner.id);
            marker.message = ChatManager::UnpairMarker;
            chat->OnMessageReceive(marker);
            EXPECT_EQ(chat->tombstoned, std::vector<int64_t>{77});
        }
        ASSERT_TRUE(RunUntil([&] { return Shown(home->popUpPanels[6]); }, 30));
        world().ClearFaults();

        // The service: the old relation retired, a new one of this account's own.
        auto old = Relation(sharedId);
        auto mine = User(me.id);
        if (!serviceDown) {
            EXPECT_EQ(old.code.value_or(""), "xxxxxx");
            EXPECT_FALSE(old.active);
            EXPECT_FALSE(old.user2);
            EXPECT_EQ(old.chatId.value_or(""), "deleted Relation after unpair");
            ASSERT_NE(mine.data->relation, sharedId);
            auto fresh = Relation(mine.data->relation);
            EXPECT_TRUE(fresh.active);
            EXPECT_EQ(fresh.user1, me.id);
            EXPECT_FALSE(fresh.user2);
            EXPECT_EQ(mine.data->myPairCode, fresh.code);
            EXPECT_FALSE(mine.data->partnerId);
            EXPECT_EQ(mine.data->xPoints, 0);
            EXPECT_EQ(landing->myCodeInput.Get()->text(), *fresh.code);
            EXPECT_FALSE(GameData::myPartner->data);
        }
        EXPECT_FALSE(GameData::myUser->data->partnerId);

        // This phone.
        for (const char* key : {PrefKeys::LastChatURL, PrefKeys::StreakCount, PrefKeys::LastDateStreak,
                                PrefKeys::CurrentDailyPollState, PrefKeys::LatestPollIdDone,
                                PrefKeys::LatestChoiceDone, PrefKeys::ToldPartner}) {
            EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
        }
        for (const char* key :
             {PrefKeys::HasCouple, PrefKeys::HasPartnerName, PrefKeys::LastPartnerId, PrefKeys::AppLang}) {
            EXPECT_EQ(engine::Prefs::GetString(key), "kept?") << key;
        }
        // The stored relation follows the account: its new relation, or none when none was made.
        if (serviceDown) {
            EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::HasRelation));
        } else {
            EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasRelation), std::to_string(mine.data->relation));
        }
        EXPECT_EQ(engine::DataFolder::ReadText(HomePage::kAppDataPath),
                  engine::json::ToPlainJson(HomePage::DefaultData()));
        EXPECT_EQ(engine::DataFolder::ReadText(NotificationCenter::kFilePath), std::string());
        ASSERT_TRUE(center->loadedNotificationList);
        EXPECT_TRUE(center->loadedNotificationList->notifications.empty());
        EXPECT_EQ(home->currentStreakText.Get()->text(), "0");
        EXPECT_EQ(home->partnerWaiting.Get()->text(), "") << "no partner waits any more";
        EXPECT_FALSE(home->dailyPollResults.back().Get()->activeSelf());
        EXPECT_EQ(landing->xPoints + landing->combainedXPoints + landing->lastCombainedXP, 0);
        EXPECT_EQ(main->myPartnerId, 0);
        EXPECT_FALSE(landing->partnerSprite);
        EXPECT_FALSE(store->GetPartnerProfilePhoto());
        EXPECT_EQ(store->GetClientName(), "Jon");
        EXPECT_FALSE(PairingManager::iSentPair);
        EXPECT_FALSE(ChatManager::Instance.Get()) << "the chat page is gone";
        EXPECT_EQ(ui->currentPage, 0);
        if (bySettings) {
            EXPECT_FALSE(unpairButton.Get() && unpairButton.Get()->activeSelf());
            EXPECT_FALSE(SettingsPageManager::Instance.Get()) << "the settings page is gone";
        }

        // Polling is back: the next poll reads the account's own relation (making one first when
        // the service could not).
        log().Clear();
        RunFor(main->checkRate + 0.5);
        ASSERT_TRUE(RunUntil([&] { return !main->polling; }, 10));
        EXPECT_TRUE(log().Contains("Check if I paired with someone!"));
        EXPECT_NE(GameData::myUser->data->relation, 0);
        EXPECT_NE(GameData::myUser->data->relation, sharedId);
        EXPECT_EQ(landing->myCodeInput.Get()->text(), GameData::myUser->data->myPairCode.value_or("?"));

        home->popUpPanels[6].Get()->SetActive(false);
    }
}

// The couple level falls to the first with the reset points: a golden popup of the level the
// couple held, open or owed, is withdrawn, and the unpair notice is what the person sees.
TEST_F(ForcedUnpair, WithdrawsTheGoldenPopupOfTheLevelItTookAway) {
    struct Case {
        const char* where;
        const char* screen;
    };
    for (auto [where, screen] : {Case{"open on the home page", "Main"}, Case{"owed elsewhere", "Settings"}}) {
        SCOPED_TRACE(where);
        Paired();
        engine::Prefs::DeleteKey(PrefKeys::GoldenShowIndex);
        LandingManager::currentScreen = screen;
        landing->xPoints = 40;
        landing->lastCombainedXP = 0;
        landing->UpdateXPointsUI(0);
        ASSERT_TRUE(RunUntil([&] { return engine::Prefs::HasKey(PrefKeys::GoldenShowIndex); }, 10));
        const int reached = engine::Prefs::GetInt(PrefKeys::GoldenShowIndex);
        ASSERT_GT(reached, 0);
        const bool open = std::string(screen) == "Main";
        ASSERT_EQ(Shown(home->popUpPanels[9]), open);
        ASSERT_EQ(landing->showGoldenPopup, !open);

        engine::chat::ChatMessage marker;
        marker.sender.userId = std::to_string(partner.id);
        marker.message = ChatManager::UnpairMarker;
        chat->OnMessageReceive(marker);
        ASSERT_TRUE(RunUntil([&] { return Shown(home->popUpPanels[6]); }, 30));
        RunFor(1);
        EXPECT_FALSE(Shown(home->popUpPanels[9])) << "no level-up popup for a level that fell";
        EXPECT_FALSE(landing->showGoldenPopup) << "nor one owed to the next close of a panel";
        EXPECT_TRUE(Shown(home->popUpPanels[6]));
        EXPECT_TRUE(home->popUpBG->enabled) << "the notice keeps its dimmed background";
        // The level reached stays on record: reaching it again opens nothing.
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::GoldenShowIndex), reached);

        home->ClosePopUpWithoutTime(false);
    }
}

}  // namespace

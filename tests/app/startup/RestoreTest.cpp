// A stored account comes back at start-up: the real scene on the virtual clock against the
// in-process world, from the configuration through the chat connection to the home page.
#include "app/core/ApiManager.h"
#include "app/core/AppCoreTest.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/InternetChecker.h"
#include "app/startup/StartupScene.h"
#include "support/WorldTest.h"

namespace {

class Restore : public testing_support::WorldTest<AppCoreTest> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Settings::SetWorldBaseUrl(BaseUrl());
        LandingManager::gamesLoaded = false;
        LandingManager::forceChat = false;
        // The records are written through a REST client of their own, before the phone starts.
        api = &engine::SceneObject::Create("Seed").AddComponent<ApiManager>();
        Step();
    }
    void TearDown() override {
        InternetChecker::sender = nullptr;
        WorldTest::TearDown();
    }

    VelmorClass::User NewUser(const std::string& name, int xp) {
        VelmorClass::User user;
        user.name = name;
        user.active = true;
        user.data = VelmorClass::UserData{};
        user.data->xPoints = xp;
        auto created = Await(api->CreateUser(user));
        EXPECT_TRUE(created.Payload);
        return created.Payload.value_or(user);
    }
    VelmorClass::Relation NewRelation(int user1, std::optional<int> user2, bool active) {
        VelmorClass::Relation relation;
        relation.user1 = user1;
        relation.user2 = user2;
        relation.active = active;
        auto created = Await(api->CreateRelation(relation));
        EXPECT_TRUE(created.Payload);
        return created.Payload.value_or(relation);
    }
    void Save(VelmorClass::User user, int relation, std::optional<int> partner) {
        user.data->relation = relation;
        user.data->partnerId = partner;
        EXPECT_TRUE(Await(api->UpdateUser(user)).Success);
    }

    // Starts the phone with `id` stored and runs until the restore has ended.
    void StartPhone(int id, double limit = 20) {
        engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, std::to_string(id));
        scene().SetBuilder(BuildStartupScene);
        scene().Build();
        ASSERT_TRUE(RunUntil([&] { return log().Contains("userId: "); }, limit));
        ASSERT_TRUE(RunUntil([&] { return !LandingManager::Instance->restoring; }, limit));
        RunFor(1);
    }
    // The home pages under the page shell: one, however often the restore asked for it.
    int HomePages() const {
        int n = 0;
        auto* pages = UIManager::Instance->object().Find("Pages");
        for (size_t i = 0; pages && i < pages->childCount(); ++i)
            n += pages->GetChild(i)->name() == "HomePage";
        return n;
    }

    ApiManager* api = nullptr;
};

}  // namespace

TEST_F(Restore, EachKindOfStoredAccountComesBackToItsHomePage) {
    enum class Kind { Unpaired, KnownCouple, FirstConfirmation, RetiredRelation };
    struct Case {
        Kind kind;
        const char* name;
        bool landingShown;  // the landing controller stays on (it is switched off for a couple)
        bool partnerLoaded;
        int ownPoints;       // 7 stored; forced unpairing takes them to 0
        int combinedPoints;  // own 7, partner 5
        bool coupleStored;   // "HasCouple" afterwards
        bool unpairs;        // forced unpairing started
    };
    const Case cases[] = {
        {Kind::Unpaired, "unpaired", true, false, 7, 7, false, false},
        {Kind::KnownCouple, "known couple", false, true, 7, 12, true, false},
        {Kind::FirstConfirmation, "first confirmation", false, true, 7, 12, true, false},
        // The partner is loaded, then the unpairing empties the record and the points.
        {Kind::RetiredRelation, "retired relation", true, true, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto me = NewUser("Ana", 7);
        int partnerId = 0;
        int heldRelation = 0;
        if (c.kind == Kind::Unpaired) {
            heldRelation = NewRelation(me.id, std::nullopt, true).id;
            Save(me, heldRelation, std::nullopt);
        } else {
            auto partner = NewUser("Ben", 5);
            partnerId = partner.id;
            VelmorClass::Relation relation;
            if (c.kind == Kind::RetiredRelation) {
                // Unpaired on the partner's phone while this one was away: retired, second slot empty.
                relation = NewRelation(me.id, std::nullopt, false);
            } else if (c.kind == Kind::FirstConfirmation) {
                // The partner owns the code: this account holds the relation's second slot.
                relation = NewRelation(partner.id, me.id, true);
            } else {
                relation = NewRelation(me.id, partner.id, true);
            }
            heldRelation = relation.id;
            Save(me, relation.id, partner.id);
            Save(partner, relation.id, me.id);
            if (c.kind == Kind::KnownCouple)
                engine::Prefs::SetString(PrefKeys::HasCouple, std::to_string(partner.id));
        }
        StartPhone(me.id);
        ASSERT_TRUE(GameData::myUser);
        EXPECT_EQ(GameData::myUser->id, me.id);
        // The restore keeps the relation it found (an unpairing may already be replacing it).
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasRelation), std::to_string(heldRelation));
        EXPECT_FALSE(LandingManager::sendBirdDown);
        ASSERT_TRUE(RunUntil([&] { return HomePage::Instance && HomePage::Instance->initCount > 0; }));
        RunFor(1);
        if (c.unpairs) {
            // The retired relation unpairs the phone: its own relation, popup 6, the overlay gone.
            ASSERT_TRUE(RunUntil([&] {
                return HomePage::Instance->openedPopUp == 6 && !WaitingManager::Instance->IsShowing();
            }));
            EXPECT_NE(GameData::myUser->data->relation, heldRelation);
            EXPECT_FALSE(GameData::myUser->data->partnerId.has_value());
        } else {
            EXPECT_EQ(GameData::myUser->data->relation, heldRelation);
            EXPECT_NE(HomePage::Instance->openedPopUp, 6);
        }
        EXPECT_EQ(HomePages(), 1);
        EXPECT_EQ(UIManager::Instance->currentPage, 0);
        EXPECT_TRUE(RunUntil([&] { return !WaitingManager::Instance->IsShowing(); }));
        EXPECT_EQ(LandingManager::Instance->object().activeSelf(), c.landingShown);
        EXPECT_EQ(GameData::myPartner.has_value(), c.partnerLoaded);
        if (c.partnerLoaded) {
            EXPECT_EQ(GameData::myPartner->id, c.unpairs ? 0 : partnerId);
        }
        EXPECT_EQ(LandingManager::Instance->xPoints, c.ownPoints);
        EXPECT_EQ(LandingManager::Instance->combainedXPoints, c.combinedPoints);
        EXPECT_EQ(engine::Prefs::HasKey(PrefKeys::HasCouple), c.coupleStored);
        if (c.coupleStored) {
            EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasCouple), std::to_string(partnerId));
        }
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::LastPartnerId, 0), partnerId);
    }
}

// A restored couple switches the landing controller off; the connectivity watchdog goes on, and
// a ping that stays unanswered still puts up the no-connection screen.
TEST_F(Restore, TheWatchdogKeepsWatchingAfterARestore) {
    bool answer = true;
    int pings = 0;
    InternetChecker::sender = [&]() -> engine::Task<engine::net::PingResult> {
        ++pings;
        const bool now = answer;
        if (!now) co_await engine::Delay(3600 * 1000);
        engine::net::PingResult r;
        r.completed = true;
        co_return r;
    };
    auto me = NewUser("Ana", 7);
    auto partner = NewUser("Ben", 5);
    auto relation = NewRelation(me.id, partner.id, true);
    Save(me, relation.id, partner.id);
    Save(partner, relation.id, me.id);
    engine::Prefs::SetString(PrefKeys::HasCouple, std::to_string(partner.id));
    StartPhone(me.id);
    ASSERT_FALSE(LandingManager::Instance->object().activeSelf());
    const int before = pings;
    RunFor(4.1);
    EXPECT_GE(pings - before, 2) << "pings go on every 2 s";
    EXPECT_FALSE(LandingManager::Instance->noConnectionShown);
    answer = false;
    RunFor(4);
    EXPECT_TRUE(LandingManager::Instance->noConnectionShown);
    EXPECT_TRUE(LandingManager::Instance->noConnectionCanvas->activeInHierarchy());
}

// The chat service does not answer: after the connection loop's last attempt the stored account
// comes back under the chat user "0000", without chat for the rest of the run.
TEST_F(Restore, ChatDownRestoresTheStoredAccountWithoutChat) {
    auto me = NewUser("Ana", 3);
    Save(me, NewRelation(me.id, std::nullopt, true).id, std::nullopt);
    world().InjectFault("/chat", world::Fault{world::Fault::Kind::Fail, 1000});
    StartPhone(me.id, 40);
    EXPECT_TRUE(log().Contains("userId: 0000"));
    EXPECT_TRUE(LandingManager::sendBirdDown);
    ASSERT_TRUE(GameData::myUser);
    EXPECT_EQ(GameData::myUser->id, me.id);
    ASSERT_TRUE(RunUntil([&] { return HomePage::Instance && HomePage::Instance->initCount > 0; }));
    EXPECT_EQ(HomePages(), 1);
    EXPECT_EQ(LandingManager::Instance->combainedXPoints, 3);
    // The home tab uncovers the screen once today's plan has loaded.
    EXPECT_TRUE(RunUntil([&] { return !WaitingManager::Instance->IsShowing(); }));
}

// A stored account comes back at start-up: the real scene on the virtual clock against the
// in-process world, from the configuration through the chat connection to the home page.
#include "support/app/startup/StartupSceneTest.h"
#include "app/core/ApiManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/DataFolder.h"

namespace {

class Restore : public StartupSceneTest {
  protected:
    void SetUp() override {
        StartupSceneTest::SetUp();
        // The records are written through a REST client of their own, before the phone starts.
        api = &engine::SceneObject::Create("Seed").AddComponent<ApiManager>();
        Step();
    }

    VelmorClass::User NewUser(const std::string& name, int xp) {
        auto user = Person(name);
        user.data->xPoints = xp;
        return Create(user);
    }
    void Save(VelmorClass::User user, int relation, std::optional<int> partner) {
        user.data->relation = relation;
        user.data->partnerId = partner;
        PutUser(user);
    }

    // Starts the phone with `id` stored and runs until the restore has ended.
    void StartPhone(int id, double limit = 20) {
        engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, std::to_string(id));
        BuildScene();
        ASSERT_TRUE(RunUntil([&] { return log().Contains("userId: "); }, limit));
        ASSERT_TRUE(RunUntil([&] { return !LandingManager::Instance->restoring; }, limit));
        RunFor(1);
    }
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
            EXPECT_EQ(User(me.id).data->relation, GameData::myUser->data->relation);
        } else {
            EXPECT_EQ(GameData::myUser->data->relation, heldRelation);
            EXPECT_NE(HomePage::Instance->openedPopUp, 6);
        }
        // Once everything has settled the stored relation is the account's (after an unpairing,
        // its new one).
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasRelation),
                  std::to_string(GameData::myUser->data->relation));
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

// This phone typed the partner's code and was killed between the join's writes: the relation
// names it as its second user and "HasRelation" names that relation, while neither user record
// names the other yet. The restore finishes the join and comes back as the couple.
TEST_F(Restore, AJoinLeftHalfDoneIsCompletedOnTheWayBack) {
    auto owner = NewUser("Olga", 4);
    auto me = NewUser("Jon", 6);
    auto ownersRelation = NewRelation(owner.id, me.id, true);
    Save(owner, ownersRelation.id, std::nullopt);
    auto mine = NewRelation(me.id, std::nullopt, true);
    Save(me, mine.id, std::nullopt);
    engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(ownersRelation.id));
    StartPhone(me.id);
    ASSERT_TRUE(RunUntil([&] { return HomePage::Instance && HomePage::Instance->initCount > 0; }));
    RunFor(1);

    struct Record {
        int id;
        int partner;
    };
    for (auto [id, partner] : {Record{me.id, owner.id}, Record{owner.id, me.id}}) {
        SCOPED_TRACE(id);
        auto stored = User(id);
        EXPECT_EQ(stored.data->relation, ownersRelation.id);
        EXPECT_EQ(stored.data->partnerId.value_or(0), partner);
    }
    EXPECT_EQ(GameData::myPartner->id, owner.id);
    EXPECT_EQ(GameData::myRelation->id, ownersRelation.id);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasRelation), std::to_string(ownersRelation.id));
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasCouple), std::to_string(owner.id));
    EXPECT_EQ(LandingManager::Instance->combainedXPoints, 10);
    EXPECT_FALSE(LandingManager::Instance->object().activeSelf()) << "a couple goes straight home";
    EXPECT_EQ(HomePages(), 1);
    EXPECT_TRUE(RunUntil([&] { return !WaitingManager::Instance->IsShowing(); }));
}

// A removed photo is marked on the account ("deleteMyProfileImage") so the partner's phone drops
// it; sending the name and photo to the chat service clears the mark only when a photo went up.
TEST_F(Restore, ThePhotoRemovalMarkClearsOnlyWithAnUpload) {
    auto me = NewUser("Ana", 0);
    Save(me, NewRelation(me.id, std::nullopt, true).id, std::nullopt);
    StartPhone(me.id);
    auto* landing = LandingManager::Instance.Get();
    engine::media::Texture texture(64, 64, 0x0F525BFF);
    const auto jpeg = *engine::media::EncodeJpeg(texture, 75).value;
    struct Case {
        bool photoFile;
        bool markAfter;
    };
    for (auto [photoFile, markAfter] : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(photoFile);
        if (photoFile) {
            ASSERT_TRUE(engine::DataFolder::Write(landing->pathProfileImg, jpeg));
        }
        GameData::myUser->data->deleteMyProfileImage = true;
        ASSERT_TRUE(Await(api->UpdateUser(*GameData::myUser)).Success);
        // A new name in the record tells when the save that follows the update has landed.
        const std::string name = photoFile ? "Ana with photo" : "Ana without photo";
        GameData::myUser->name = name;
        const int uploads = log().Count("[SandBird] sbf file created: profilePic.jpeg");
        landing->UpdateUserAndPicSendbird(
            GameData::myUser, photoFile ? std::optional<std::string>(landing->pathProfileImg) : std::nullopt);
        ASSERT_TRUE(RunUntil([&] { return User(me.id).name == name; }, 10));
        EXPECT_EQ(User(me.id).data->deleteMyProfileImage, markAfter);
        EXPECT_EQ(log().Count("[SandBird] sbf file created: profilePic.jpeg") - uploads, photoFile ? 1 : 0);
    }
}

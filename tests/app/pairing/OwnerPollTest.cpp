// The code owner's phone: partner polling every 12 s and the owner's side of pairing, the test
// playing the joiner's phone through the world.
#include "support/app/pairing/PairingFixture.h"
#include "app/core/PrefKeys.h"

namespace {

class OwnerPoll : public PairingFixture {
  protected:
    // The joiner's phone takes the owner's relation; with `writeRecords` it also links both user
    // records, as its join does (without, it was killed between its writes).
    void JoinerJoins(const VelmorClass::User& owner, const VelmorClass::User& joiner, bool writeRecords) {
        auto shared = Relation(owner.data->relation);
        shared.user2 = joiner.id;
        PutRelation(shared);
        if (!writeRecords) return;
        auto o = User(owner.id);
        o.data->partnerId = joiner.id;
        PutUser(o);
        auto j = User(joiner.id);
        j.data->relation = shared.id;
        j.data->partnerId = owner.id;
        PutUser(j);
    }
    int Polls() { return log().Count("Check if I paired with someone!"); }
};

TEST_F(OwnerPoll, TheOwnerFindsTheJoinerRetiresItsOldRelationAndStaysOnTheShared) {
    struct Case {
        const char* what;
        bool joinerWroteRecords;
    };
    for (auto [what, joinerWroteRecords] :
         {Case{"the joiner's writes landed first", true}, Case{"the joiner stopped after its put", false}}) {
        SCOPED_TRACE(what);
        auto me = SignUp("Olga");
        auto joiner = SignUp("Jon", PushDevice());
        SignIn(me);
        JoinerJoins(me, joiner, joinerWroteRecords);
        main->waitCheck = 0;
        events.clear();
        log().Clear();

        RunFor(main->checkRate - 0.01);
        EXPECT_EQ(Polls(), 0) << "a poll waits for more than the interval";
        RunFor(0.02);
        EXPECT_EQ(Polls(), 1);
        ASSERT_TRUE(RunUntil([&] { return EventCount("Pairing", "Connectionsuccess") == 1; }, 30));

        auto former = Relation(joiner.data->relation);
        EXPECT_EQ(former.code.value_or(""), "xxxxxx");
        EXPECT_FALSE(former.active);
        EXPECT_EQ(former.user1, me.id);
        EXPECT_EQ(former.user2.value_or(0), me.id);
        EXPECT_EQ(former.chatId.value_or(""), "deleted relation after pairing");

        auto shared = Relation(me.data->relation);
        EXPECT_TRUE(shared.active);
        EXPECT_EQ(shared.user2.value_or(0), joiner.id);
        EXPECT_EQ(shared.code, me.data->myPairCode);
        struct Linked {
            const char* who;
            VelmorClass::User record;
            int partner;
        };
        for (const auto& [who, record, partner] : {Linked{"owner on the phone", *GameData::myUser, joiner.id},
                                                   Linked{"owner on the service", User(me.id), joiner.id},
                                                   Linked{"joiner on the service", User(joiner.id), me.id}}) {
            SCOPED_TRACE(who);
            EXPECT_EQ(record.data->relation, shared.id);
            EXPECT_EQ(record.data->partnerId.value_or(0), partner);
        }
        EXPECT_EQ(GameData::myRelation->id, shared.id);
        EXPECT_EQ(main->myPartnerId, joiner.id);
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasRelation), std::to_string(shared.id));
        EXPECT_FALSE(PairingManager::iSentPair);
        EXPECT_FALSE(Shown(landing->PopupPairingFaild));

        // Paired: no more polls.
        RunFor(3 * main->checkRate);
        EXPECT_EQ(Polls(), 1);
    }
}

TEST_F(OwnerPoll, PollsNeverOverlapAndIgnoreARetiredRelation) {
    auto me = SignUp("Olga");
    auto joiner = SignUp("Jon");
    SignIn(me);
    auto retired = Relation(me.data->relation);
    retired.active = false;
    retired.user2 = joiner.id;
    PutRelation(retired);

    // A relation read that hangs for three intervals of the virtual clock holds up the next polls.
    world().InjectFault("/velmor/relation/get", {world::Fault::Kind::Stall, 1, 3000});
    main->waitCheck = main->checkRate;
    Step();
    RunFor(3 * main->checkRate);
    EXPECT_EQ(Polls(), 1);
    ASSERT_TRUE(RunUntil([&] { return !main->polling; }, 10));
    // The next poll reads the retired relation, and leaves it be.
    ASSERT_TRUE(RunUntil([&] { return Polls() == 2 && !main->polling; }, 20));

    EXPECT_FALSE(GameData::myUser->data->partnerId);
    EXPECT_EQ(main->myPartnerId, 0);
    EXPECT_FALSE(log().Contains("Pairing new partner pairing with you"));
}

TEST_F(OwnerPoll, AJoinLeftHalfDoneIsCompletedByThePoll) {
    // This phone typed the owner's code and was cut short right after its relation put: the
    // relation names it, its user record names no partner. Without a restart "HasRelation" names
    // the joined relation; after one the restore has rewritten it, and the join's own record of
    // the relation it was taking is what is left.
    struct Case {
        const char* what;
        bool restarted;
        bool putLanded;
    };
    for (auto [what, restarted, putLanded] : {Case{"cut short", false, true}, Case{"killed and started", true, true},
                                              Case{"killed before the put landed", true, false}}) {
        SCOPED_TRACE(what);
        auto owner = SignUp("Olga");
        auto me = SignUp("Jon");
        auto shared = Relation(owner.data->relation);
        if (putLanded) {
            shared.user2 = me.id;
            PutRelation(shared);
        }
        engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(restarted ? me.data->relation : shared.id));
        if (restarted) engine::Prefs::SetString(PrefKeys::JoiningRelation, std::to_string(shared.id));
        SignIn(me);

        log().Clear();
        main->waitCheck = main->checkRate;
        Step();
        RunUntil([&] { return GameData::myUser->data->partnerId.has_value(); }, 30);
        ASSERT_TRUE(RunUntil([&] { return log().Contains("User Relation:") && !main->polling; }, 10));
        EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::JoiningRelation)) << "nothing is left to finish";
        if (!putLanded) {
            EXPECT_FALSE(GameData::myUser->data->partnerId);
            EXPECT_FALSE(User(me.id).data->partnerId);
            EXPECT_FALSE(User(owner.id).data->partnerId);
            continue;
        }
        EXPECT_EQ(User(me.id).data->partnerId.value_or(0), owner.id);
        EXPECT_EQ(User(me.id).data->relation, shared.id);
        EXPECT_EQ(User(owner.id).data->partnerId.value_or(0), me.id);
        EXPECT_EQ(GameData::myRelation->id, shared.id);
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasCouple), std::to_string(owner.id));
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasRelation), std::to_string(shared.id));
    }
}

}  // namespace

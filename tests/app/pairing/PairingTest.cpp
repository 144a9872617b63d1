// The pairing protocol on one phone, the test playing the partner's phone through the world.
#include "support/app/pairing/PairingFixture.h"
#include "app/core/AppSettings.h"
#include "app/core/PrefKeys.h"
#include "engine/storage/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/ui/AlphaGroup.h"

namespace {

// Runs the joiner's side of pairing from the typed code to the stored result, against a simulated
// service whose records the tests can read, change and make fail. A test signs up an owner and a
// joiner, signs the joiner in on the phone and hands a code to TypeAndPair, which works the sheet
// and waits until RunEnded sees an outcome. The checks then compare the service's records,
// GameData, the prefs and the pushes. RunEnded reads the collected events and log, so a test that
// pairs repeatedly has to empty both between runs.
class Pairing : public PairingFixture {
  protected:
    // The person types `code` and taps the pair button; runs until the run has ended.
    void TypeAndPair(const std::string& code) {
        // The sheet as the person finds it after tapping "try again".
        landing->TryAgainToPairing();
        landing->PopupConnecting->SetActive(false);
        landing->GoToPairingPage();
        RunFor(0.6);
        landing->myPartnerInput.Get()->SetText("");
        ASSERT_TRUE(engine::Input::Tap(*landing->selectPartnerCodeInputBTN).received());
        ASSERT_TRUE(engine::Input::TypeText(code));
        if (!PairingManager::IsPartnerCodeComplete(code)) {
            // The sheet never lets such a code through; the run refuses it all the same.
            EXPECT_FALSE(landing->paringBtn->interactable());
            pairing->Pairing(landing->pathPartnerImg, landing->paringBtn);
        } else {
            // A failed ASSERT here leaves only this helper, not the test that called it, so
            // callers still have to check the outcome themselves.
            ASSERT_TRUE(landing->paringBtn->interactable());
            ASSERT_TRUE(engine::Input::Tap(*landing->paringBtn).received());
        }
        // The result is dropped: after 30 seconds without an outcome the helper simply returns,
        // and the caller's own checks have to notice.
        RunUntil([&] { return RunEnded(); }, 30);
    }
    // A run can end in three ways: the success event, the failure popup, or the logged refusal of
    // a code of the wrong length, which raises no popup. Without the log check a refused code
    // would wait out the full 30 seconds.
    bool RunEnded() {
        return EventCount("Pairing", "Connectionsuccess") > 0 || Shown(landing->PopupPairingFaild) ||
               log().Contains("Please type 6 digit. partner code.");
    }
    std::string Dump() {
        std::string out;
        for (auto& l : log().Lines()) out += l.text + "\n";
        return out;
    }
    // Looks only at the phone's own copy of the user. The checks run from the outside in, so a
    // phone without a user or without user data counts as unpaired.
    bool Paired() const {
        return GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId.has_value();
    }
};

TEST_F(Pairing, TheJoinerTakesTheOwnersRelationAndLinksBothRecords) {
    const std::string device = PushDevice();
    auto owner = SignUp("Olga", device);
    auto me = SignUp("Jon");
    SignIn(me);
    // A leftover photo is planted so that the check for its absence further down proves the join
    // deleted it.
    engine::DataFolder::Write(landing->pathPartnerImg, "an old partner's photo");

    TypeAndPair(*owner.data->myPairCode);
    ASSERT_TRUE(RunUntil([&] { return EventCount("Pairing", "Connectionsuccess") == 1; }, 30)) << Dump();
    // The push may arrive after the success event, so it gets up to 10 more seconds. A timeout is
    // caught later by the check on the number of pushes.
    RunUntil([&] { return !Pushes().empty(); }, 10);

    auto shared = Relation(owner.data->relation);
    EXPECT_EQ(shared.user1, owner.id);
    EXPECT_EQ(shared.user2.value_or(0), me.id);
    EXPECT_TRUE(shared.active);
    EXPECT_EQ(shared.code, owner.data->myPairCode);
    struct Linked {
        const char* who;
        VelmorClass::User record;
        int partner;
    };
    // The link is held in three copies, two on the service and one on the phone. All have to name
    // the same relation, and each partner id has to point at the other person.
    for (const auto& [who, record, partner] : {Linked{"owner on the service", User(owner.id), me.id},
                                               Linked{"joiner on the service", User(me.id), owner.id},
                                               Linked{"joiner on the phone", *GameData::myUser, owner.id}}) {
        SCOPED_TRACE(who);
        EXPECT_EQ(record.data->relation, shared.id);
        EXPECT_EQ(record.data->partnerId.value_or(0), partner);
    }
    EXPECT_EQ(GameData::myRelation->id, shared.id);
    EXPECT_EQ(GameData::myPartner->id, owner.id);
    EXPECT_TRUE(PairingManager::iSentPair);
    EXPECT_FALSE(pairing->pairing);
    // `me` is the copy taken at sign-up, so it still names the relation the joiner had before the
    // join.
    EXPECT_EQ(pairing->myOldRelationID, me.data->relation);

    struct Key {
        const char* key;
        std::string value;
    };
    for (const auto& [key, value] : {Key{PrefKeys::HasRelation, std::to_string(shared.id)},
                                     Key{PrefKeys::HasCouple, std::to_string(owner.id)},
                                     Key{PrefKeys::HasPartnerName, "Olga"}}) {
        EXPECT_EQ(engine::Prefs::GetString(key), value) << key;
    }
    // This id is stored as an integer, while the same id under HasCouple is stored as text; each
    // has to be read with the matching getter.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::LastPartnerId), owner.id);
    EXPECT_FALSE(engine::DataFolder::Exists(landing->pathPartnerImg));

    // The chat page is there, hidden and deaf to touches, so the channel can be made at once.
    auto* chatPage = ui->ChatPage();
    ASSERT_TRUE(chatPage);
    EXPECT_TRUE(chatPage->GetComponent<ChatManager>());
    auto* group = chatPage->GetComponent<engine::AlphaGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    // The chat page's number is 2, so -1 shows that creating the hidden page did not make it the
    // current one.
    EXPECT_EQ(ui->currentPage, -1);
    EXPECT_FALSE(landing->LandingCanvasGroup.Get()->activeSelf());
    EXPECT_FALSE(Shown(landing->PopupPairingFaild));
    EXPECT_EQ(anim->currentState(), "Connected");

    // The owner's phone hears of it by a "Paired" push.
    auto pushes = Pushes();
    // Has to be an ASSERT, because the lines after it index the first push.
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]["template_id"], AppSettings::PushTemplateId("Paired"));
    EXPECT_EQ(pushes[0]["include_player_ids"], nlohmann::json::array({device}));
    EXPECT_EQ(pushes[0]["data"], nlohmann::json({{"actionID", "0"}}));
}

// Each case signs up a new pair, lets its function prepare the world and supply the code, and then
// checks phone and service for traces of a join. The two codes of the wrong length are refused
// without the failure popup; the other five cases show it.
TEST_F(Pairing, ARunThatFindsNoRelationToJoinChangesNothing) {
    struct Case {
        const char* what;
        // Prepares the world and gives the code typed.
        std::function<std::string(const VelmorClass::User& owner, const VelmorClass::User& me)> code;
        bool failurePopup;
    };
    const std::vector<Case> cases{
        {"five characters", [](auto& owner, auto&) { return owner.data->myPairCode->substr(0, 5); }, false},
        {"seven characters", [](auto& owner, auto&) { return *owner.data->myPairCode + "A"; }, false},
        {"the own code", [](auto&, auto& me) { return *me.data->myPairCode; }, true},
        {"an unknown code", [](auto&, auto&) { return std::string("QQQQQQ"); }, true},
        {"an inactive relation with a live code",
         [this](auto& owner, auto&) {
             // The code is left in place and only the flag changes, so the refusal has to come
             // from the relation being inactive, not from a failed search.
             auto relation = Relation(owner.data->relation);
             relation.active = false;
             PutRelation(relation);
             return *owner.data->myPairCode;
         },
         true},
        {"a relation whose second place is taken",
         [this](auto& owner, auto&) {
             auto relation = Relation(owner.data->relation);
             relation.user2 = SignUp("Cid").id;
             PutRelation(relation);
             return *owner.data->myPairCode;
         },
         true},
        {"a relation put that fails",
         [this](auto& owner, auto&) {
             world().InjectFault("/velmor/relation/put", {world::Fault::Kind::Fail, 1});
             return *owner.data->myPairCode;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string device = PushDevice();
        auto owner = SignUp("Olga", device);
        auto me = SignUp("Jon");
        SignIn(me);
        // Events and log lines from the case before would make RunEnded true at once, and this
        // case's checks would run before its own outcome.
        events.clear();
        log().Clear();

        const std::string code = c.code(owner, me);
        // Taken after the case's function has run, so the relation edits made by the test itself
        // are part of the "before" state and only changes made by the run show up.
        const auto ownerRelationBefore = Relation(owner.data->relation);
        TypeAndPair(code);
        // Gives late effects two more seconds to appear, since the checks below are mostly about
        // things that must not happen.
        RunFor(2.0);
        // A fault that was not used up would otherwise carry over into the next case.
        world().ClearFaults();

        EXPECT_EQ(Shown(landing->PopupPairingFaild), c.failurePopup);
        EXPECT_EQ(Shown(landing->PairingButton), !c.failurePopup);
        EXPECT_EQ(EventCount("Pairing", "Connectionsuccess"), 0);
        EXPECT_FALSE(Paired());
        EXPECT_FALSE(PairingManager::iSentPair);
        EXPECT_FALSE(User(me.id).data->partnerId);
        EXPECT_FALSE(User(owner.id).data->partnerId);
        EXPECT_EQ(Relation(me.data->relation).user2, std::nullopt);
        EXPECT_EQ(engine::json::ToJson(Relation(owner.data->relation)), engine::json::ToJson(ownerRelationBefore))
            << "the owner's relation is left as it was";
        // Other pushes are allowed; what must not appear is one addressed to the owner's device.
        for (const auto& push : Pushes()) EXPECT_NE(push["include_player_ids"][0], device);
        EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::HasPartnerName));
    }
}

TEST_F(Pairing, APartnerCodeIsSixUtf16Units) {
    struct Case {
        const char* code;
        bool complete;
    };
    // The count is neither bytes nor visible characters. Six é take 12 bytes but 6 units, and
    // three emoji take two units each, also 6; one emoji and five letters make 2 + 5 = 7. The
    // literal before ABCDE is split because a hex escape would otherwise take in the letters that
    // follow it.
    for (auto [code, complete] : {Case{"ABC123", true}, Case{"ABC12", false}, Case{"ABC1234", false},
                                  Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true},  // six é
                                  Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},  // three emoji
                                  Case{"\xF0\x9F\x98\x80" "ABCDE", false}, Case{"", false}}) {
        EXPECT_EQ(PairingManager::IsPartnerCodeComplete(code), complete) << code;
    }
}

TEST_F(Pairing, APartnerReadThatFailsAfterTheJoinIsTriedAgainUntilThePhoneShowsThePair) {
    auto owner = SignUp("Olga", PushDevice());
    auto me = SignUp("Jon");
    SignIn(me);
    // Set after the sign-in, so that the sign-in's own requests are over before user reads begin
    // to fail.
    world().InjectFault("/velmor/user/get", {world::Fault::Kind::Fail, 2});

    TypeAndPair(*owner.data->myPairCode);
    ASSERT_TRUE(RunUntil([&] { return EventCount("Pairing", "Connectionsuccess") == 1; }, 60));
    EXPECT_TRUE(log().Contains("[pairing] the partner's record could not be read; trying again"));
    // The join already stands on the service by then, so a failed read of the partner has to lead
    // to another try and not to a reported failure.
    EXPECT_FALSE(Shown(landing->PopupPairingFaild));
    EXPECT_EQ(GameData::myPartner->id, owner.id);
    EXPECT_EQ(User(owner.id).data->partnerId.value_or(0), me.id);
    EXPECT_EQ(User(me.id).data->partnerId.value_or(0), owner.id);
}

}  // namespace

// Joining from the settings page's own panel against the world: the sheet's join with the code
// typed there, the relation left behind cleared of its code, and the code owner's phone still
// completing its side although it can no longer find that relation by the joiner's code.
#include "support/app/pairing/PairingFixture.h"
#include "app/core/PrefKeys.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/input/Input.h"

namespace {

class SettingsJoin : public PairingFixture {
  protected:
    void SetUp() override {
        PairingFixture::SetUp();
        owner = SignUp("Olga");
        me = SignUp("Jon");
        SignIn(me);
    }
    // Types `code` into the page's own panel and confirms; gives once the paired panel shows.
    bool JoinFromSettings(const std::string& code) {
        ui->CreateSettingMain();
        RunFor(0.1);
        settings = SettingsPageManager::Instance.Get();
        if (!settings) return false;
        settings->ShowAddPartnerPanel();
        if (!engine::Input::Tap(*settings->selectPartnerInputBtn).received()) return false;
        if (!engine::Input::TypeText(code)) return false;
        if (!engine::Input::Tap(*settings->confirmAddPartnerBtn).received()) return false;
        return RunUntil([&] { return Shown(settings->FinishPairingCanvasGroup); }, 30);
    }

    VelmorClass::User owner, me;
    SettingsPageManager* settings = nullptr;
};

TEST_F(SettingsJoin, JoinsLikeTheSheetAndTheOwnersRunCompletesWithoutTheClearedRelation) {
    const int left = me.data->relation;
    const std::string leftCode = me.data->myPairCode.value_or("");
    ASSERT_TRUE(JoinFromSettings(owner.data->myPairCode.value_or("")));
    EXPECT_EQ(settings->finishPairTmp->text(), "Olga and Jon, you are now paired!");
    const int shared = owner.data->relation;
    EXPECT_EQ(Relation(shared).user2.value_or(0), me.id);
    for (auto [who, partnerId] : {std::pair{me.id, owner.id}, std::pair{owner.id, me.id}}) {
        SCOPED_TRACE(who);
        EXPECT_EQ(User(who).data->relation, shared);
        EXPECT_EQ(User(who).data->partnerId.value_or(0), partnerId);
    }
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasCouple), std::to_string(owner.id));
    // The relation this account left keeps its place and flag, without a code to find it by.
    auto old = Relation(left);
    EXPECT_FALSE(old.code);
    EXPECT_TRUE(old.active);
    EXPECT_FALSE(Await(api->SearchRelationByCode(leftCode)).Success);

    // The owner's phone, as it was before the join, polls and runs its side with the joiner's
    // code: it finds no relation by it, and goes on from the shared relation its poll read.
    landing->PopupPairingFaild->SetActive(false);
    SignIn(owner);
    main->waitCheck = main->checkRate;
    Step();
    ASSERT_TRUE(RunUntil([&] { return log().Contains("Notify paired!"); }, 60));
    EXPECT_FALSE(Shown(landing->PopupPairingFaild)) << "no failure after a join that succeeded";
    EXPECT_EQ(GameData::myUser->data->partnerId.value_or(0), me.id);
    EXPECT_EQ(GameData::myRelation->id, shared);
    EXPECT_EQ(User(owner.id).data->relation, shared);
    EXPECT_EQ(User(me.id).data->relation, shared) << "the owner's run left the joiner where it joined";
    EXPECT_TRUE(Relation(left).active) << "the cleared relation is out of reach, not retired";
}

TEST_F(SettingsJoin, ARelationTheOwnerRetiredFirstStaysRetired) {
    // The code owner's phone was quicker: the relation this account leaves is already retired
    // when the join comes to clear its code.
    auto retired = Relation(me.data->relation);
    retired.user1 = owner.id;
    retired.code = "xxxxxx";
    retired.chatId = "deleted relation after pairing";
    retired.active = false;
    PutRelation(retired);
    ASSERT_TRUE(JoinFromSettings(owner.data->myPairCode.value_or("")));
    auto old = Relation(me.data->relation);
    EXPECT_FALSE(old.active);
    EXPECT_EQ(old.code.value_or(""), "xxxxxx");
    EXPECT_EQ(old.user1, owner.id);
}

}  // namespace

// The bar's tabs and the settings page's partner card against the world: the page shows the
// add-partner or the unpair button, and unpairing asks first, then ends the couple once.
#include "support/app/pairing/PairingFixture.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/input/Input.h"

namespace {

// Checks how the settings page is reached through the bottom bar and how a couple is ended from
// it, against the simulated service. The tests open the page by tapping its tab, then fetch the
// live instance, which exists only while that page is current. Unpairing goes from the page's
// button to a question; cancelling leaves the records alone, while confirming queues a marker in
// the chat, retires the shared relation and gives the user a new one. The page is gone once this
// ends, so pointers into it must not be used afterwards.
class SettingsUnpair : public PairingFixture {
  protected:
    // Shows the bar first because it may be hidden, and a tap on a hidden tab is not received. The
    // name has to be an existing tab, as the result of the lookup is dereferenced unchecked.
    engine::TapResult TapTab(const char* tab) {
        landing->EnableNav();
        return engine::Input::Tap(*landing->nav->Find(tab));
    }
    // Gives the page a moment to come up after the tap. The result is null when there is no page,
    // so callers assert it before use.
    SettingsPageManager* Settings() {
        RunFor(0.1);
        return SettingsPageManager::Instance.Get();
    }
};

TEST_F(SettingsUnpair, TabsSwitchPagesAndTheSettingsPageLeavesWithAnyOtherTab) {
    SignIn(SignUp("Jon"));
    struct Case {
        const char* tab;
        int page;
        bool settingsShown;
    };
    // The order matters: each visit to another tab comes straight after Settings, which proves
    // that the page is removed, and the last two taps show that Settings tapped twice keeps it.
    for (auto [tab, page, settingsShown] : {Case{"Settings", 3, true}, Case{"Home", 0, false},
                                            Case{"Settings", 3, true}, Case{"Packs", 1, false},
                                            Case{"Settings", 3, true}, Case{"Settings", 3, true}}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(TapTab(tab).received());
        RunFor(0.1);
        EXPECT_EQ(ui->currentPage, page);
        auto* settings = SettingsPageManager::Instance.Get();
        EXPECT_EQ(settings != nullptr, settingsShown);
        EXPECT_TRUE(landing->nav->activeSelf()) << "the bar stays over home, packs and settings";
        if (settings) {
            // The page lies over the others: a tap in its middle reaches it, not the home page.
            auto* hit = engine::Input::Raycast(settings->object().Rect().WorldRect().center());
            EXPECT_TRUE(hit && hit->Path().find("SettingsPage") != std::string::npos)
                << (hit ? hit->Path() : "nothing");
        }
    }
}

TEST_F(SettingsUnpair, UnpairedPageOffersTheSheetInsteadOfUnpairing) {
    SignIn(SignUp("Jon"));
    ASSERT_TRUE(TapTab("Settings").received());
    auto* settings = Settings();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(Shown(settings->unpairBtn));
    EXPECT_EQ(settings->partnerNameText->text(), "Not paired yet");
    ASSERT_TRUE(engine::Input::Tap(*settings->addPartnerBtn).received());
    RunFor(0.6);
    EXPECT_TRUE(landing->PairingSheetOpen());
    // The fallback "?" keeps a user without a code from matching an empty box.
    EXPECT_EQ(landing->myCodeInput->text(), GameData::myUser->data->myPairCode.value_or("?"));
}

TEST_F(SettingsUnpair, UnpairAsksFirstAndCancellingChangesNothing) {
    Paired();
    ASSERT_TRUE(TapTab("Settings").received());
    auto* settings = Settings();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(Shown(settings->addPartnerBtn));
    EXPECT_EQ(settings->partnerNameText->text(), "Olga");
    ASSERT_TRUE(engine::Input::Tap(*settings->unpairBtn).received());
    EXPECT_TRUE(Shown(settings->unpairConfirmPopup));
    EXPECT_FALSE(landing->nav->activeSelf()) << "the bar hides under the question";
    // The tab must be out of reach as well as out of sight, or a tap could leave the page while
    // the question is open.
    EXPECT_FALSE(engine::Input::Tap(*landing->nav->Find("Home")).received());
    ASSERT_TRUE(engine::Input::Tap(*settings->cancelUnpairButton).received());
    // Three seconds give a wrongly started unpairing time to reach the service before the records
    // are checked.
    RunFor(3);
    EXPECT_FALSE(Shown(settings->unpairConfirmPopup));
    EXPECT_TRUE(landing->nav->activeSelf());
    EXPECT_TRUE(Relation(sharedId).active);
    EXPECT_EQ(User(me.id).data->partnerId, partner.id);
    EXPECT_TRUE(Shown(settings->unpairBtn));
}

TEST_F(SettingsUnpair, ConfirmingEndsTheCoupleOnceAndTellsThePartner) {
    Paired();
    // The marker goes into the chat manager's outbox, so the chat page has to exist before
    // unpairing starts.
    ui->CreateHiddenChatPanel();
    auto* chat = ChatManager::Instance.Get();
    ASSERT_TRUE(TapTab("Settings").received());
    auto* settings = Settings();
    ASSERT_TRUE(settings);
    engine::Handle<engine::SceneObject> addPartner = settings->addPartnerBtn;
    ASSERT_TRUE(engine::Input::Tap(*settings->unpairBtn).received());
    ASSERT_TRUE(engine::Input::Tap(*settings->confirmUnpairButton).received());
    // The second tap imitates an impatient double tap. Its result is ignored, since what counts is
    // the single marker here and the single new relation at the end.
    engine::Input::Tap(*settings->confirmUnpairButton);
    // Checked before any time is run, so the marker has to be queued by the tap itself, ahead of
    // the work that follows.
    EXPECT_EQ(chat->outbox, std::vector<std::string>{ChatManager::UnpairMarker}) << "one marker, sent first";
    RunFor(1.0);
    EXPECT_TRUE(Shown(addPartner)) << "the add-partner button replaces the unpair one";
    ASSERT_TRUE(RunUntil([&] { return Shown(home->popUpPanels[6]); }, 30));
    EXPECT_FALSE(SettingsPageManager::Instance.Get()) << "the settings page is gone";
    EXPECT_EQ(ui->currentPage, 0);

    auto old = Relation(sharedId);
    EXPECT_FALSE(old.active);
    EXPECT_EQ(old.code.value_or(""), "xxxxxx");
    auto mine = User(me.id);
    EXPECT_FALSE(mine.data->partnerId);
    // Has to be an ASSERT: if the user still pointed at the shared relation, the checks on the
    // "fresh" one would be reading the retired one.
    ASSERT_NE(mine.data->relation, sharedId);
    auto fresh = Relation(mine.data->relation);
    EXPECT_TRUE(fresh.active);
    EXPECT_EQ(fresh.user1, me.id);
    // One unpairing run: the account's one new relation is the newest on the service.
    auto newest = world().db().QueryOne("SELECT MAX(id) FROM relations");
    // A second run would have created another relation with a higher id, and the newest would no
    // longer be the one the user holds.
    EXPECT_EQ(newest->Int(0), fresh.id);
}

}  // namespace

// The settings page's pairing screens: the add-partner panel's confirm button, the refusals that
// send nothing, the paired panel's message, copying the own code and leaving the panel.
#include "app/core/LxLocManager.h"
#include "support/app/core/PhoneTest.h"
#include "app/core/PrefKeys.h"
#include "app/pairing/PairingManager.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/device/Script.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

// Exercises the settings page's pairing panels without a service: HTTP is scripted, and the user
// is signed in offline as Alice with the code OWN123. SetUp puts the landing and pairing managers
// on a shell, builds the panels on a page beneath it and leaves the add-partner panel open, which
// is where the tests start. They set the code box, call the page's methods or tap its buttons, and
// then look at which panels show, what text they hold and whether a request was sent.
class SettingsPairing : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        http = UseScriptedHttp();
        auto& shell = ui::Root("Shell").Stretch().object();
        landing = &shell.AddComponent<LandingManager>();
        shell.AddComponent<PairingManager>();
        auto& page = ui::Panel(shell, "Settings").Stretch().object();
        settings = &page.AddComponent<SettingsPageManager>();
        settings->BuildPairingPanels(page);
        // The sign-in comes before the panel is opened, so the own code is there for it to show.
        SignInOffline(5, "Alice", "OWN123");
        Step();
        settings->ShowAddPartnerPanel();
    }

    std::shared_ptr<engine::net::ScriptedHttpClient> http;
    LandingManager* landing = nullptr;
    SettingsPageManager* settings = nullptr;
};

TEST_F(SettingsPairing, ConfirmButtonShowsOnlyForACompleteCode) {
    EXPECT_EQ(settings->myCodeInput->text(), "OWN123") << "the panel shows the own code";
    ASSERT_TRUE(engine::Input::Tap(*settings->selectPartnerInputBtn).received());
    ASSERT_TRUE(engine::Input::TypeText("AB12C"));
    struct Case {
        const char* code;
        bool complete;
    };
    // Only the length counts: six spaces pass as a complete code, and six É pass because each is
    // one UTF-16 unit although it takes two bytes in UTF-8.
    for (auto [code, complete] : {Case{"AB12CD", true}, Case{"AB12C", false}, Case{"      ", true},
                                  Case{"AB12CDE", false}, Case{"ÉÉÉÉÉÉ", true}}) {
        SCOPED_TRACE(code);
        settings->partnerCodeInput->SetText(code);
        EXPECT_EQ(Shown(&settings->confirmAddPartnerBtn->object()), complete);
        // The two buttons swap: the one that opens the input is hidden exactly while the confirm
        // button shows.
        EXPECT_EQ(Shown(&settings->selectPartnerInputBtn->object()), !complete);
    }
}

// Three refusals made on the phone itself. A short code is dropped silently, the own code brings
// up the not-found panel, and a phone that already has the couple pref ignores even a complete
// foreign code.
TEST_F(SettingsPairing, OwnCodeShortCodeAndAPairedPhoneSendNothing) {
    struct Case {
        const char* code;
        bool pairedBefore;
        bool notFoundShown;
    };
    for (auto [code, pairedBefore, notFoundShown] :
         {Case{"OWN12", false, false}, Case{"OWN123", false, true}, Case{"ZZ99ZZ", true, false}}) {
        SCOPED_TRACE(code);
        // Hidden again for each case, or the panel raised by the own code would still show in the
        // case after it.
        settings->notFoundCodePanel->SetActive(false);
        // Nothing in the loop removes this pref again, so the paired case has to stay last in the
        // table.
        if (pairedBefore) engine::Prefs::SetString(PrefKeys::HasCouple, "");
        settings->partnerCodeInput->SetText(code);
        // Called directly because the confirm button is hidden for a short code and could not be
        // tapped.
        settings->Pairing();
        RunFor(0.5);
        EXPECT_EQ(Shown(settings->notFoundCodePanel.Get()), notFoundShown);
        EXPECT_FALSE(Shown(settings->FinishPairingCanvasGroup.Get()));
        // The request list is not emptied between cases, so it has to stay empty over the whole
        // loop.
        EXPECT_TRUE(http->Requests().empty());
    }
}

TEST_F(SettingsPairing, PairedPanelNamesBothInTwoPassesAndShowsTheBlanks) {
    LxLocManager::SetTerm("Profile Setting/Paired success desc", "English", "{partner} & {me}");
    GameData::myPartner = VelmorClass::User{};
    // The name holds a placeholder on purpose. The first pass turns "{partner} & {me}" into
    // "Bo{me} & {me}", and the second fills both {me} with Alice, giving "BoAlice & Alice".
    // Filling {me} first would leave the one in the name standing.
    GameData::myPartner->name = "Bo{me}";
    settings->partnerCodeInput->SetText("AB12CD");
    settings->FinishPairing();
    EXPECT_FALSE(Shown(&settings->addPartnerCanvasGroup->object()));
    EXPECT_TRUE(Shown(settings->FinishPairingCanvasGroup.Get()));
    EXPECT_EQ(settings->finishPairTmp->text(), "BoAlice & Alice") << "the partner's {me} is filled too";
    EXPECT_EQ(settings->myShortNameFinishPairTmp->text(), "A");
    EXPECT_EQ(settings->partnerShortNameFinishPairTmp->text(), "B");
    EXPECT_TRUE(Shown(settings->blankProfilePicFinishPairObj.Get()));
    EXPECT_TRUE(Shown(settings->blankPartnerProfilePicFinishPairObj.Get()));
    EXPECT_EQ(settings->partnerCodeInput->text(), "");
    EXPECT_FALSE(Shown(&settings->confirmAddPartnerBtn->object()));
    ASSERT_TRUE(engine::Input::Tap(*settings->closePairingBtn).received());
    EXPECT_FALSE(Shown(settings->FinishPairingCanvasGroup.Get()));
}

// Measured from the tap, the code is not yet copied at 0.1 seconds and is there by 0.25; the toast
// still shows at 2.25 and is gone by 2.55. Changing one wait shifts the later check points too.
TEST_F(SettingsPairing, CopyingPutsExactlyTheOwnCodeOnTheClipboardAndTheToastLeavesAfterTwoSeconds) {
    ASSERT_TRUE(engine::Input::Tap(*settings->copyMyCodeBtn).received());
    RunFor(0.1);
    EXPECT_TRUE(Shown(settings->copyPairIdPopupObj.Get()));
    EXPECT_EQ(engine::device::Script::Clipboard(), "") << "copied once the toast is in";
    RunFor(0.15);
    EXPECT_EQ(engine::device::Script::Clipboard(), "OWN123");
    RunFor(2.0);
    EXPECT_TRUE(Shown(settings->copyPairIdPopupObj.Get()));
    RunFor(0.3);
    EXPECT_FALSE(Shown(settings->copyPairIdPopupObj.Get()));
}

TEST_F(SettingsPairing, BackFadesThePanelOutAndShowingItAgainRestoresIt) {
    ASSERT_TRUE(engine::Input::Tap(*settings->backFromAddPartner).received());
    RunFor(0.3);
    auto* group = settings->addPartnerCanvasGroup.Get();
    EXPECT_FALSE(Shown(&group->object()));
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The fade leaves the panel both inactive and at alpha 0, so showing it has to undo both;
    // activating it alone would give an invisible panel.
    settings->ShowAddPartnerPanel();
    EXPECT_TRUE(Shown(&group->object()));
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(SettingsPairing, AddPartnerButtonSlidesInTheLandingSheet) {
    settings->OpenAddPartner();
    RunFor(0.6);
    EXPECT_TRUE(landing->PairingSheetOpen());
    // Zero is the sheet's fully open position, reached within the 0.6 seconds run above.
    EXPECT_FLOAT_EQ(landing->floatingPairing->anchoredPosition.y, 0);
}

}  // namespace

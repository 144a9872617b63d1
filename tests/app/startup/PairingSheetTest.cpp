// The pairing sheet as a person uses it: opening it, the pair button's code rule, sharing the
// code as a link or a text (the share sheet answers from another thread), the code-sent popup,
// closing it, and the paired screen's names and photos.
#include "app/chat/ChatManager.h"
#include "app/core/AppSettings.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "support/app/core/PhoneTest.h"
#include "app/home/UIManager.h"
#include "engine/device/DeviceState.h"
#include "engine/device/Script.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

using engine::device::ShareOutcome;
using engine::device::ShareResult;

// Drives the pairing sheet with taps, typed text and direct calls, and checks what is visible,
// which analytics events were recorded and what was handed to the share sheet. SetUp creates the
// stores and managers before the landing screen and signs in a user whose code the sheet displays.
// OpenSheet then starts the slide and waits for it to end. Time moves only through Step and
// RunFor, which also let queued results reach the screen, so a check placed before such a call
// sees the earlier state.
class PairingSheet : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        // Expected share messages are written out in English below, so the language is fixed
        // before the interface is built.
        UseEnglish();
        auto& shell = ui::Root("Shell").Stretch().object();
        shell.AddComponent<GlobalDataStore>();
        pages = &shell.AddComponent<UIManager>();
        shell.AddComponent<LudraAnalyticsManager>();
        // The home page the sheet opens over lies under it, as in the app.
        ui::Panel(shell, "Pages").Stretch();
        auto& landingObject = ui::Panel(shell, "Landing").Stretch().object();
        landing = &landingObject.AddComponent<LandingManager>();
        landing->BuildPairingSheet(landingObject);
        landing->BuildBottomBar(shell);
        // The last argument is the user's own pairing code, the one that reappears in the code
        // field and in both share texts.
        SignInOffline(11, "Alice", "AB12CD");
        Step();
    }
    void OpenSheet() {
        landing->GoToPairingPage();
        RunFor(0.6);
    }
    // The sheet is at 0 when fully open and at -2500 once it has slid away.
    float SheetY() const { return landing->floatingPairing->anchoredPosition.y; }

    UIManager* pages = nullptr;
    LandingManager* landing = nullptr;
};

TEST_F(PairingSheet, OpeningShowsTheOwnCodeHidesTheBarAndLocksThePairButton) {
    // The bar is switched on first; otherwise finding it hidden later would not prove that opening
    // the sheet hid it.
    landing->EnableNav();
    ASSERT_TRUE(Shown(landing->nav));
    OpenSheet();
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_FLOAT_EQ(SheetY(), 0);
    EXPECT_FALSE(Shown(landing->nav));
    EXPECT_EQ(landing->myCodeInput->text(), "AB12CD");
    EXPECT_FALSE(landing->paringBtn->interactable());
    EXPECT_FALSE(Shown(landing->ConfirmPairCanvasGroup)) << "connectAfterRegister is off";
    EXPECT_EQ(EventCount("Pairing", "Screenshown"), 1);
    // Without a signed-in record the field keeps what it showed.
    GameData::myUser.reset();
    // A value different from the signed-in code AB12CD shows that the field was left alone and not
    // filled again from an old record.
    landing->myCodeInput->SetText("KEPT00");
    landing->GoToPairingPage();
    EXPECT_EQ(landing->myCodeInput->text(), "KEPT00");
}

TEST_F(PairingSheet, OnlyASixUnitCodeEnablesThePairButton) {
    OpenSheet();
    // The cover over the field focuses it, so the person types straight in.
    ASSERT_TRUE(engine::Input::Tap(*landing->selectPartnerCodeInputBTN).received());
    ASSERT_TRUE(landing->myPartnerInput->isFocused());
    ASSERT_TRUE(engine::Input::TypeText("XY9"));
    EXPECT_EQ(landing->myPartnerInput->text(), "XY9");
    struct Case {
        const char* code;
        bool enabled;
    };
    // The length is counted in UTF-16 units and must be exactly six. "ÅBÇDÉF" is six units but
    // nine UTF-8 bytes, and the emoji counts two, so with ABCD it makes 2 + 4 = 6 and with ABC
    // only 5. Six spaces pass, so the text is not trimmed before counting.
    for (auto [code, enabled] : {Case{"ABCDE", false}, Case{"ABCDEF", true}, Case{"ABCDEFG", false},
                                 Case{"ÅBÇDÉF", true},  // six units in more than six bytes
                                 Case{"😀ABCD", true},   // an emoji takes two units
                                 Case{"😀ABC", false}, Case{"      ", true}, Case{"", false}}) {
        SCOPED_TRACE(code);
        landing->myPartnerInput->SetText(code);
        EXPECT_EQ(landing->paringBtn->interactable(), enabled);
        // The cover is the reverse of the button: it goes away at six units and comes back when
        // the code is too short or too long.
        EXPECT_EQ(Shown(landing->selectPartnerCodeInputBTN->object()), !enabled);
    }
}

TEST_F(PairingSheet, ShareResultsArriveOnAnotherThreadAndOnlyALinkAlwaysCountsAsSent) {
    struct Case {
        bool link;
        ShareResult result;
        bool sent;
    };
    const std::string linkText = "please pair with me!: " + AppSettings::AttributionTrackerLink() +
                                 "?deep_link=velmor%3A%2F%2F%3F?code=AB12CD";
    // A link counts as sent whatever the share sheet reports, while a text counts only on Shared;
    // NotShared and Unknown both leave it unsent.
    for (auto [link, result, sent] :
         {Case{true, ShareResult::Shared, true}, Case{true, ShareResult::NotShared, true},
          Case{true, ShareResult::Unknown, true}, Case{false, ShareResult::Shared, true},
          Case{false, ShareResult::NotShared, false}, Case{false, ShareResult::Unknown, false}}) {
        SCOPED_TRACE(::testing::Message() << (link ? "link " : "text ") << static_cast<int>(result));
        // The cases share one landing screen, so a popup left over from a previous case would make
        // this one look sent.
        landing->PopupCodeSent->SetActive(false);
        OpenSheet();
        engine::device::Script::ClearRequests();
        // The answer has to be queued before the tap, because the tap is what starts the share.
        // Clearing the requests just before keeps the count below at one per case.
        engine::device::Script::QueueShareResult(ShareOutcome{result, "Messages"});
        auto* button = link ? landing->shareMyPairLink.Get() : landing->shareMyPairCode.Get();
        ASSERT_TRUE(engine::Input::Tap(*button).received());
        auto shares = engine::device::Script::RequestsOf(engine::device::DeviceRequest::Kind::Share);
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(shares[0].args[0], "Velmor");
        EXPECT_EQ(shares[0].args[1], link ? linkText : "Pair with me on Velmor! My code is AB12CD");
        // The answer has come back, but nothing changes until the UI thread runs its queue.
        engine::device::detail::JoinBackground();
        EXPECT_FALSE(Shown(landing->PopupCodeSent));
        // This wait does two jobs: it runs the queued answer on the UI thread and gives the sheet
        // time to slide out.
        RunFor(0.6);
        EXPECT_EQ(Shown(landing->PopupCodeSent), sent);
        // A share that was not sent keeps the sheet open, so the person can try again.
        EXPECT_EQ(landing->PairingSheetOpen(), !sent);
        if (sent) {
            EXPECT_FLOAT_EQ(SheetY(), -2500);
        }
    }
    // Six shares ran and four counted as sent, so a total of three follows neither number; it fits
    // one event for each share of a single kind.
    EXPECT_EQ(EventCount("Pairing", "Sharecode"), 3);
}

TEST_F(PairingSheet, ATextShareWithoutThePlaceholderCarriesNoCode) {
    // The code enters the message only through a placeholder in the localized term. With none
    // there, the term goes out unchanged and nothing is appended.
    LxLocManager::SetTerm("Pairing/shareCodeMessage", "English", "Join me on Velmor");
    OpenSheet();
    landing->SharePairingCode();
    auto shares = engine::device::Script::RequestsOf(engine::device::DeviceRequest::Kind::Share);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].args[1], "Join me on Velmor");
}

TEST_F(PairingSheet, CodeSentPopupStaysThroughThePressThenClosesWithTheSheet) {
    OpenSheet();
    // Calling this directly brings up the popup without going through a share.
    landing->WaitingToPair();
    RunFor(0.6);
    ASSERT_TRUE(Shown(landing->PopupCodeSent));
    ASSERT_TRUE(engine::Input::Tap(*landing->goHomeCodeSent[1]).received());
    // Shown by hand after the tap, so its disappearance below must come from the delayed close and
    // not from the tap itself.
    landing->PopupConnecting->SetActive(true);
    // The two waits bracket the delay: the popup is still up at 0.8 s and gone by 1.0 s.
    RunFor(0.8);
    EXPECT_TRUE(Shown(landing->PopupCodeSent)) << "still up during the press";
    RunFor(0.2);
    EXPECT_FALSE(Shown(landing->PopupCodeSent));
    EXPECT_FALSE(Shown(landing->PopupConnecting));
    EXPECT_TRUE(Shown(landing->nav));
}

TEST_F(PairingSheet, SkipAndCloseButtonsSlideTheSheetAwayWithTheirOwnEvents) {
    struct Case {
        int button;
        const char* action;
    };
    for (auto [button, action] : {Case{0, "Screebclosed"}, Case{1, "Skip"}}) {
        SCOPED_TRACE(action);
        // Clearing the log for each case ties the count of 1 to this button's tap.
        events.clear();
        // Starting from another screen makes the later "Main" a real change and not a leftover
        // value.
        LandingManager::currentScreen = "Chat";
        OpenSheet();
        ASSERT_TRUE(engine::Input::Tap(*landing->skipPairingBtn[button]).received());
        EXPECT_EQ(EventCount("Pairing", action), 1);
        EXPECT_EQ(LandingManager::currentScreen, "Main");
        EXPECT_TRUE(Shown(landing->nav)) << "closing shows the bar even over the chat";
        // The object stays active for the whole slide and is switched off only at its end, which
        // falls between 0.3 s and 0.6 s after the tap.
        RunFor(0.3);
        EXPECT_TRUE(landing->PairingSheetOpen()) << "active while it slides out";
        RunFor(0.3);
        EXPECT_FALSE(landing->PairingSheetOpen());
        EXPECT_FLOAT_EQ(SheetY(), -2500);
    }
}

TEST_F(PairingSheet, FailurePopupClearsOnTryAgainAndResetKeepsThePairButtonsState) {
    OpenSheet();
    landing->myPartnerInput->SetText("ABCDEF");
    // The failed state is set up by hand: the pair button gives way to the popup, and the tap must
    // swap them back.
    landing->PairingButton->SetActive(false);
    landing->PopupPairingFaild->SetActive(true);
    ASSERT_TRUE(engine::Input::Tap(*landing->tryAgainPairingBtn).received());
    EXPECT_FALSE(Shown(landing->PopupPairingFaild));
    EXPECT_TRUE(Shown(landing->PairingButton));
    landing->PopupCodeSent->SetActive(true);
    landing->PopupConnecting->SetActive(true);
    landing->ResetLanding();
    EXPECT_FALSE(Shown(landing->PopupCodeSent));
    EXPECT_FALSE(Shown(landing->PopupConnecting));
    EXPECT_FALSE(Shown(landing->PartnerCodeCanvasGroup));
    // The reset closes popups and the partner code group but keeps the typed code. Since ABCDEF is
    // still six units long, the button stays enabled.
    EXPECT_TRUE(landing->paringBtn->interactable());
    EXPECT_EQ(landing->myPartnerInput->text(), "ABCDEF");
}

TEST_F(PairingSheet, PairedScreenShowsBothNamesInitialsAndOnlyTheRecordsOwnPhotosDecideTheBlanks) {
    auto photo = std::make_shared<engine::media::Sprite>(
        engine::media::Sprite::Whole(std::make_shared<engine::media::Texture>(4, 4)));
    GameData::myUser->name = "Émile";
    GameData::myUser->profileImg = photo;
    GameData::myPartner = VelmorClass::User{};
    GameData::myPartner->name = "";
    // The store's partner photo shows, but the record has none: the blank stays.
    GlobalDataStore::Instance->partnerProfilePhoto = photo;
    landing->SetupFinishPairedCanvasGroup();
    EXPECT_EQ(landing->finishPairedMyNameTmp->text(), "Émile");
    // É takes two bytes in UTF-8, so the initial has to be cut by character; the first byte alone
    // would be broken text. An empty name must give an empty initial.
    EXPECT_EQ(landing->myShortNameTmp->text(), "É");
    EXPECT_EQ(landing->partnerShortNameTmp->text(), "");
    EXPECT_TRUE(landing->finishPairedMyProfileImg->enabled);
    EXPECT_TRUE(landing->finishPairedPartnerProfileImg->enabled);
    EXPECT_FALSE(landing->blankProfilePicFinishPairObj->activeSelf());
    // The partner's picture is enabled thanks to the store's photo, yet the blank is still active
    // because it follows the user record alone.
    EXPECT_TRUE(landing->blankPartnerProfilePicFinishPairObj->activeSelf());
    landing->FinishPairingEvent();
    EXPECT_TRUE(Shown(landing->FinishPairCanvasGroup));
    EXPECT_FALSE(Shown(landing->PopupConnecting));
}

TEST_F(PairingSheet, ANewOwnCodeClearsThePartnersAndRemovesTheChatPage) {
    // The chat page has to exist first, or its absence at the end would prove nothing.
    pages->CreateHiddenChatPanel();
    ASSERT_TRUE(ChatManager::Instance);
    landing->myPartnerInput->SetText("ZZZZZZ");
    landing->ResetMyCodeInput("NEW123");
    // The results are read after a short run, so the removal does not have to be complete when the
    // call returns.
    RunFor(0.1);
    EXPECT_EQ(landing->myCodeInput->text(), "NEW123");
    EXPECT_EQ(landing->myPartnerInput->text(), "");
    EXPECT_FALSE(ChatManager::Instance);
    // Both ways of reaching the page must be empty, so later code cannot pick up a chat page that
    // has been removed.
    EXPECT_EQ(pages->ChatPage(), nullptr);
}

}  // namespace

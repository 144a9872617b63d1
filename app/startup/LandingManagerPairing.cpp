// The pairing sheet: the own code and its sharing, the partner's code and the pair button, the
// popups around the join and the paired screen that closes the flow.
#include <memory>

#include "app/chat/ChatManager.h"
#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/pairing/PairingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/device/Device.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Utf8.h"

namespace {

// Carries the pairing sheet from opening to the paired screen. GoToPairingPage has the sheet
// built, makes sure a home page lies under it, hides the landing canvases, fills in the own code
// and wires the buttons, with the pair button off until CheckingPartnerCodeInput accepts a code.
// From there the join belongs to PairingManager, while sharing a code ends in WaitingToPair.
// Button and share callbacks keep an engine::Handle and look the manager up when they run, so an
// answer that comes after it is gone does nothing. Scene objects are tested before use, so a
// missing one is skipped silently.
constexpr const char* kShareSubject = "Velmor";
constexpr int kPressMs = 900;

void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// The first character a person sees of a name; empty for an empty name.
std::string Initial(const std::optional<std::string>& name) {
    // front() below needs at least one character, so a missing or empty name has to leave here.
    if (!name || name->empty()) return {};
    auto decoded = engine::utf8::Decode(*name);
    // Decoding first keeps a multi-byte character whole: É takes two bytes in UTF-8, and the first
    // byte alone would not be valid text.
    return engine::utf8::Encode(decoded.front());
}

void SetLabel(const engine::Handle<engine::Label>& label, std::string text) {
    if (auto* l = label.Get()) l->SetText(std::move(text));
}

// Shows `preferred` when set, else the record's own photo; the image shows only with a picture.
void ShowPhoto(const engine::Handle<engine::Image>& image, const VelmorClass::Picture& preferred,
               const VelmorClass::Picture& own) {
    // With neither picture set the image gets a null sprite and is disabled, so a photo from an
    // earlier call does not stay on screen.
    auto* img = image.Get();
    if (!img) return;
    const auto& picture = preferred ? preferred : own;
    // The cast only drops const: image and user record then refer to the same sprite, so a change
    // made through one would show in the other.
    img->SetSprite(std::const_pointer_cast<engine::media::Sprite>(picture));
    img->enabled = static_cast<bool>(picture);
}

const char* ResultName(engine::device::ShareResult r) {
    switch (r) {
        case engine::device::ShareResult::Shared:
            return "Shared";
        case engine::device::ShareResult::NotShared:
            return "NotShared";
        default:
            return "Unknown";
    }
}

// Gives an empty string when there is no user, no user data or no code yet. The share methods do
// not test for that, so their text then goes out without a code.
std::string MyPairCode() {
    if (!GameData::myUser || !GameData::myUser->data) return {};
    return GameData::myUser->data->myPairCode.value_or("");
}

// Queues WaitingToPair to the UI thread; the share sheet answers from a thread of its own.
void PostWaitingToPair(engine::Handle<LandingManager> landing) {
    engine::MainThread::Post([landing = std::move(landing)] {
        // The handle is resolved here, on the UI thread, because the landing may have gone between
        // the answer and this task.
        if (auto* me = landing.Get()) me->WaitingToPair();
    });
}

}  // namespace

void LandingManager::EnsurePairingSheet() {
    // A path that is already set is kept; the default file is used just for the first build.
    if (pathPartnerImg.empty()) pathPartnerImg = engine::DataFolder::Root() + "/partnerPic.jpeg";
    if (!floatingPairing) BuildPairingSheet(object());
}

void LandingManager::GoToPairingPage() {
    EnsurePairingSheet();
    OpenPairingSplash(false);
    engine::Log::Info("Open Pairing Page");
    LudraAnalyticsManager::Send("Pairing", "Screenshown", GetEventNormalParameters());
    // OpenPairingSplash leaves an existing home page as it is, so one that was switched off is
    // turned on here to lie under the sheet.
    if (auto* main = MainManager::Instance.Get(); main && !main->object().activeSelf()) {
        main->object().SetActive(true);
    }
    SelectLastCanvas();
    SetShown(LandingCanvasGroup, false);
    SetShown(CreateProfileCanvasGroup, false);
    // This canvas is only ever shown here, not hidden: without connectAfterRegister it keeps the
    // state it had.
    if (connectAfterRegister) SetShown(ConfirmPairCanvasGroup, true);
    SetShown(FinishPairCanvasGroup, false);
    SetShown(StageOfRelationshipAndInterestCanvasGroup, false);
    OpenPackFloating(true);
    // Without a signed-in user the field keeps its text instead of being blanked.
    if (GameData::myUser) {
        if (auto* field = myCodeInput.Get()) field->SetText(MyPairCode());
    }
    WirePairingButtons();
    if (auto* pic = selectProfilePicBtn.Get()) pic->object().SetActive(true);
    // The sheet opens with pairing off; CheckingPartnerCodeInput turns it on once the partner's
    // code has the right length.
    if (auto* pair = paringBtn.Get()) pair->SetInteractable(false);
}

// The sheet lies over the home page: the page, with the dashboard whose poll notices a partner
// joining, is made when none exists yet.
void LandingManager::OpenPairingSplash(bool /*isShow*/) {
    if (MainManager::Instance.Get()) return;
    if (auto* ui = UIManager::Instance.Get()) ui->CreatePageMain();
}

// Runs on each opening of the page and again from ResetLanding. That is why old listeners are
// removed before the new one is added: otherwise one tap would run the action once for each time
// the buttons were wired.
void LandingManager::WirePairingButtons() {
    engine::Handle<LandingManager> self(this);
    auto rewire = [](const engine::Handle<engine::Button>& button, std::function<void()> fn) {
        if (auto* b = button.Get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(fn));
        }
    };
    rewire(selectPartnerCodeInputBTN, [self] {
        if (auto* me = self.Get()) me->SelectPartnerCode();
    });
    WirePairButton();
    // The skip buttons differ only in what is reported: the first counts as closing the screen,
    // the second and the one on the splash as a skip. All of them close the sheet.
    rewire(skipPairingBtn[0], [self] {
        if (auto* me = self.Get()) me->SkipPairing(false);
    });
    rewire(skipPairingBtn[1], [self] {
        if (auto* me = self.Get()) me->SkipPairing(true);
    });
    rewire(skipPairFromSplashBtn, [self] {
        if (auto* me = self.Get()) me->SkipPairing(true);
    });
}

// Also called by CheckingPartnerCodeInput each time a full code is entered, so it too clears the
// listener before adding one.
void LandingManager::WirePairButton() {
    auto* button = paringBtn.Get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Handle<LandingManager> self(this);
    button->onClick.AddListener([self] {
        auto* me = self.Get();
        auto* pairing = PairingManager::Instance.Get();
        // The photo path and the button are read at the tap, not at the wiring, so a path changed
        // in between is the one handed over.
        if (me && pairing) pairing->Pairing(me->pathPartnerImg, me->paringBtn);
    });
}

// The pair button takes a code of exactly six UTF-16 units, whatever they are.
void LandingManager::CheckingPartnerCodeInput() {
    auto* field = myPartnerInput.Get();
    auto* pair = paringBtn.Get();
    if (!field || !pair) return;
    // The count is in UTF-16 units, so a character outside the basic plane counts twice: two
    // letters, one emoji and two digits are five characters but 2 + 2 + 2 = 6 units, and pass.
    if (engine::utf8::Utf16Length(field->text()) == 6) {
        engine::Log::Info("myPartnerInput.text.Length == 6");
        if (auto* select = selectPartnerCodeInputBTN.Get()) select->object().SetActive(false);
        pair->SetInteractable(true);
        WirePairButton();
        return;
    }
    // Any other length undoes the accepted state: deleting one character of a full code brings the
    // select button back and turns pairing off again.
    if (auto* select = selectPartnerCodeInputBTN.Get()) select->object().SetActive(true);
    pair->SetInteractable(false);
}

void LandingManager::SelectPartnerCode() {
    if (auto* field = myPartnerInput.Get()) field->ActivateInputField();
}

// The flag only chooses the event name; the sheet closes the same way for both.
void LandingManager::SkipPairing(bool fromSkip) {
    LudraAnalyticsManager::Send("Pairing", fromSkip ? "Skip" : "Screebclosed", GetEventNormalParameters());
    CloseFloating();
}

// Returns from the failure popup to the pair button; the code typed by the person is left in its
// field.
void LandingManager::TryAgainToPairing() {
    SetShown(PopupPairingFaild, false);
    SetShown(PairingButton, true);
}

void LandingManager::SharePairingLink() {
    engine::Log::Info("Click on share");
    engine::device::ShareRequest request;
    request.subject = kShareSubject;
    request.text = "please pair with me!: " + AppSettings::AttributionTrackerLink() +
                   "?deep_link=velmor%3A%2F%2F%3F?code=" + MyPairCode();
    // Whatever the person did with the sheet, the code counts as sent.
    engine::device::Device::Share(std::move(request), [landing = engine::Handle<LandingManager>(this)](
                                                          engine::device::ShareOutcome) mutable {
        PostWaitingToPair(std::move(landing));
    });
}

void LandingManager::SharePairingCode() {
    engine::Log::Info("Click on share");
    LudraAnalyticsManager::Send("Pairing", "Sharecode", GetEventNormalParameters());
    std::string text = LxLocManager::text("Pairing/shareCodeMessage");
    const std::string code = MyPairCode();
    // The search resumes after the inserted code, so the loop ends even if the code itself held
    // the placeholder. For "Use {CODE} now" and AB12CD the match is at 4, six characters are
    // replaced and the next search starts at 10. An empty code also ends the loop, since each pass
    // shortens the text.
    for (size_t at = text.find("{CODE}"); at != std::string::npos;
         at = text.find("{CODE}", at + code.size())) {
        text.replace(at, 6, code);
    }
    engine::device::ShareRequest request;
    request.subject = kShareSubject;
    request.text = std::move(text);
    engine::device::Device::Share(std::move(request), [landing = engine::Handle<LandingManager>(this)](
                                                          engine::device::ShareOutcome outcome) mutable {
        // Unlike the link, the code counts as sent only on a reported Shared. NotShared and an
        // unknown result leave the sheet open, so the person can try again.
        if (outcome.result == engine::device::ShareResult::Shared) PostWaitingToPair(std::move(landing));
    });
}

void LandingManager::ShareMyCode(std::string text) {
    engine::device::ShareRequest request;
    request.subject = LxLocManager::text("");
    request.text = std::move(text);
    engine::device::Device::Share(std::move(request), [](engine::device::ShareOutcome outcome) {
        // The outcome is copied into the posted task, as the callback's own argument is gone by
        // the time it runs. Nothing but the log depends on it: this share does not lead to
        // WaitingToPair.
        engine::MainThread::Post([outcome] {
            engine::Log::Info("Share result: {}, selected app: {}", ResultName(outcome.result),
                              outcome.chosenApp);
        });
    });
}

// Touches scene objects, so the share callbacks reach it through PostWaitingToPair and not
// directly. The sheet closes before the popup that confirms the sending appears.
void LandingManager::WaitingToPair() {
    engine::Log::Info("Change the page!");
    CloseFloating();
    SetShown(PopupCodeSent, true);
}

// Starts the task and returns at once; the popups are still up when the caller goes on.
void LandingManager::GoHomeCodeSent() { GoHomeCodeSentTask(); }

engine::Task<void> LandingManager::GoHomeCodeSentTask() {
    auto self = co_await engine::Bind(this);
    for (auto& button : goHomeCodeSent) OutroButtonAnimation(button.Get());
    // Both popups and the sheet stay for 900 ms after the tap and then close together.
    co_await engine::Delay(kPressMs);
    SetShown(PopupCodeSent, false);
    SetShown(PopupConnecting, false);
    CloseFloating();
}

void LandingManager::SetupFinishPairedCanvasGroup() {
    // An empty record stands in for a missing user or partner, so the names and initials become
    // empty text and the code below needs no null tests. It is static because the references taken
    // from it must outlive the expression.
    static const VelmorClass::User kNobody;
    const auto& me = GameData::myUser ? *GameData::myUser : kNobody;
    const auto& partner = GameData::myPartner ? *GameData::myPartner : kNobody;
    SetLabel(finishPairedMyNameTmp, me.name.value_or(""));
    SetLabel(finishPairedPartnerNameTmp, partner.name.value_or(""));
    SetLabel(myShortNameTmp, Initial(me.name));
    SetLabel(partnerShortNameTmp, Initial(partner.name));
    auto* store = GlobalDataStore::Instance.Get();
    // A photo held by the global store goes before the one in the user record; without a store the
    // record's own is used.
    ShowPhoto(finishPairedMyProfileImg, store ? store->clientProfilePhoto : nullptr, me.profileImg);
    ShowPhoto(finishPairedPartnerProfileImg, store ? store->partnerProfilePhoto : nullptr,
              partner.profileImg);
    engine::Log::Info("partner sprite: {}", partner.profileImg ? "set" : "");
    SetShown(blankProfilePicFinishPairObj, !me.profileImg);
    SetShown(blankPartnerProfilePicFinishPairObj, !partner.profileImg);
    if (auto* close = closeCompletePairedBtn.Get()) {
        // The setup can run more than once, so the earlier listener goes first; otherwise one tap
        // would call FinishAll several times.
        close->onClick.RemoveAllListeners();
        engine::Handle<LandingManager> self(this);
        close->onClick.AddListener([self] {
            auto* landing = self.Get();
            auto* pairing = PairingManager::Instance.Get();
            if (landing && pairing) pairing->FinishAll(landing->closeCompletePairedBtn);
        });
    }
    engine::Log::Info("SetupFinishPairedCanvasGroup");
}

void LandingManager::NewPartnerNotification() {
    SelectLastCanvas();
    SetShown(LandingCanvasGroup, false);
    SetShown(CreateProfileCanvasGroup, false);
    SetShown(StageOfRelationshipAndInterestCanvasGroup, false);
}

void LandingManager::FinishPairingEvent() {
    SetShown(FinishPairCanvasGroup, true);
    SetShown(PopupConnecting, false);
}

// Clears what a join may have left open and wires the buttons afresh. The typed partner code and
// the state of the pair button are not touched.
void LandingManager::ResetLanding() {
    SetShown(PopupCodeSent, false);
    SetShown(PopupConnecting, false);
    SetShown(PartnerCodeCanvasGroup, false);
    WirePairingButtons();
}

void LandingManager::ResetMyCodeInput(std::string s) {
    if (auto* field = myCodeInput.Get()) field->SetText(s);
    // The record may have no data part yet; it is made here because the next line writes through
    // it.
    if (!user.data) user.data = VelmorClass::UserData{};
    user.data->myPairCode = s;
    engine::Log::Info("change my code to: {}", s);
    // The partner's code is cleared along with the change of the own code, and an existing chat
    // object is destroyed.
    if (auto* field = myPartnerInput.Get()) field->SetText("");
    if (auto* chat = ChatManager::Instance.Get()) engine::Destroy(&chat->object());
}

void LandingManager::UpdateHasRelationPlayerPrefs(std::string s) {
    engine::Prefs::SetString(PrefKeys::HasRelation, s);
}

void LandingManager::UpdateHasCouplePlayerPrefs(std::string s) {
    engine::Prefs::SetString(PrefKeys::HasCouple, s);
}

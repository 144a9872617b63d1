/*
 * Runs the timed steps around pairing and closes its screen afterwards. PairingButtonTask plays
 * the button's outro, waits, reads the typed code and hands it to PairingTask; FinishAllTask plays
 * an outro, waits, then closes the popup and the paired screen. Both work on widgets reached
 * through the shared LandingManager, which they look up after the delay. FailRun swaps the
 * connecting popup for the failure one.
 */
#include "app/pairing/PairingManager.h"

#include <date/date.h>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/PrefKeys.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/home/MainManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

// Counts UTF-16 units, not bytes: an accented letter such as é counts 1 though it takes two bytes
// in UTF-8, and an emoji outside the basic plane counts 2.
bool PairingManager::IsPartnerCodeComplete(std::string_view code) {
    return engine::utf8::Utf16Length(code) == kCodeLength;
}

void PairingManager::Awake() {
    // The first instance wins. A duplicate destroys its whole object and returns before it can
    // take over Instance.
    if (Instance.Get() && Instance.Get() != this) {
        engine::Log::Warning("Multiple instances of PairingManager detected. Destroying duplicate.");
        engine::Destroy(&object());
        return;
    }
    Instance = this;
}

void PairingManager::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the handle of the instance in use.
    if (Instance.Get() == this) Instance = {};
}

// Carries only the local date, with the time fixed at midnight, so calls on the same day give the
// same string.
std::string PairingManager::ReviewDayStamp() {
    return date::format("%m/%d/%Y 00:00:00", date::sys_days(engine::Clock::TodayLocal()));
}

void PairingManager::ShowPopupPartnerCodeNotFound() {
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return;
    if (auto* button = landing->PairingButton.Get()) button->SetActive(false);
    if (auto* popup = landing->PopupConnecting.Get()) popup->SetActive(false);
    if (auto* popup = landing->PopupPairingFaild.Get()) popup->SetActive(true);
}

void PairingManager::FailRun(bool partnerRole, const char* logLine) {
    engine::Log::Info("{}", logLine);
    ShowPopupPartnerCodeNotFound();
    // The popup shows for either role, but partnerId is cleared only when partnerRole is set and a
    // user with data is loaded.
    if (partnerRole && GameData::myUser && GameData::myUser->data) GameData::myUser->data->partnerId.reset();
}

void PairingManager::SetTestingInfo(const char* side) {
    auto* main = MainManager::Instance.Get();
    auto* landing = LandingManager::Instance.Get();
    if (!main || !GameData::myUser) return;
    auto* info = main->testingInfoText.Get();
    auto* label = info ? info->GetComponent<engine::Label>() : nullptr;
    if (!label) return;
    // Without a landing screen the build number shows as 0.
    label->SetText("ID: " + std::to_string(GameData::myUser->id) + ", " + "Android" +
                   ", B: " + std::to_string(landing ? landing->appBuild : 0) + ", " + side);
}

void PairingManager::Pairing(std::string partnerImgPath, engine::Handle<engine::Button> paringBtn) {
    PairingButtonTask(std::move(partnerImgPath), paringBtn);
}

engine::Task<void> PairingManager::PairingButtonTask(std::string partnerImgPath,
                                                     engine::Handle<engine::Button> paringBtn) {
    auto self = co_await engine::Bind(this);
    LandingManager::OutroButtonAnimation(paringBtn.Get());
    co_await engine::Delay(900);
    // Stays empty if the landing screen or its input is gone after the delay; PairingTask is
    // called all the same.
    std::string code;
    if (auto* landing = LandingManager::Instance.Get()) {
        if (auto* popup = landing->PopupConnecting.Get()) popup->SetActive(true);
        if (auto* input = landing->myPartnerInput.Get()) code = input->text();
    }
    co_await PairingTask(code, partnerImgPath, "User");
}

void PairingManager::FinishAll(engine::Handle<engine::Button> buttonToClose) { FinishAllTask(buttonToClose); }

engine::Task<void> PairingManager::FinishAllTask(engine::Handle<engine::Button> buttonToClose) {
    auto self = co_await engine::Bind(this);
    if (auto* landing = LandingManager::Instance.Get()) {
        landing->UpdateXPointsUI(0);
        if (auto* button = buttonToClose.Get()) LandingManager::OutroButtonAnimation(button);
    }
    LudraAnalyticsManager::Send("Pairing", pairing ? "Connectcancel" : "Connectionstart",
                                LandingManager::GetEventNormalParameters());
    co_await engine::Delay(900);
    GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePairRatePopup, "ConnectPopup", ReviewDayStamp());
    // Looked up afresh, since the landing screen may have gone away during the wait.
    auto* landing = LandingManager::Instance.Get();
    if (landing) {
        landing->EnableNav();
        if (auto* popup = landing->PopupConnecting.Get()) popup->SetActive(false);
    }
    // The paired screen closes; a controller placed on that screen closes with it.
    auto* screen = landing ? landing->FinishPairCanvasGroup.Get() : nullptr;
    (screen ? screen : &object())->SetActive(false);
    if (auto* anim = pairingAnim.Get()) anim->SetTrigger("repairing");
}

/*
 * Runs the unpair dialog of the settings page and matches the page's buttons and name label to the
 * account's pairing state. AskUnpair opens the confirmation and arms its confirm button, whose
 * interactable flag is the latch that lets ConfirmUnpairOnce start the unpair task a single time
 * per opening. That task sends the unpair message through the chat first, has MainManager drop the
 * pairing after its delays, and destroys the page last. ReOpenSettings only reads GameData.
 */
#include "app/settings/SettingsPageManager.h"

#include "app/chat/ChatManager.h"
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/pairing/PairingManager.h"

void SettingsPageManager::ConfirmUnpair() { ConfirmUnpairTask(); }

engine::Task<void> SettingsPageManager::ConfirmUnpairTask() {
    auto self = co_await engine::Bind(this);
    LudraAnalyticsManager::Send("Unpair", "confirm", Shell::GetEventNormalParameters());
    if (auto* chat = ChatManager::Instance.Get()) chat->SendUnpairJson();
    Shell::OutroButtonAnimation(confirmUnpairButton.Get());
    PairingManager::iSentPair = false;
    co_await engine::Delay(900);
    // Handles are resolved after each delay, since the objects behind them may be gone by then.
    if (auto* unpair = unpairBtn.Get()) unpair->SetActive(false);
    if (auto* add = addPartnerBtn.Get()) add->SetActive(true);
    co_await engine::Delay(600);
    if (auto* main = MainManager::Instance.Get()) main->ForceUnpairedAfterOpen("");
    engine::Destroy(&object());
}

void SettingsPageManager::ReOpenSettings() {
    bool paired = GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId.has_value();
    if (auto* add = addPartnerBtn.Get()) add->SetActive(!paired);
    if (auto* unpair = unpairBtn.Get()) unpair->SetActive(paired);
    if (auto* name = partnerNameText.Get()) {
        const bool named = paired && GameData::myPartner && GameData::myPartner->name;
        // A partner whose record or name is missing gets the no-partner text too, although the
        // unpair button shows.
        name->SetText(named ? *GameData::myPartner->name : LxLocManager::text("Pairing/noPartner"));
    }
}

void SettingsPageManager::AskUnpair() {
    auto* popup = unpairConfirmPopup.Get();
    if (!popup) return;
    if (auto* confirm = confirmUnpairButton.Get()) confirm->SetInteractable(true);
    popup->SetActive(true);
    Shell::DisableNav();
}

void SettingsPageManager::CancelUnpair() {
    if (auto* popup = unpairConfirmPopup.Get()) popup->SetActive(false);
    Shell::EnableNav();
}

void SettingsPageManager::ConfirmUnpairOnce() {
    auto* confirm = confirmUnpairButton.Get();
    if (confirm && !confirm->interactable()) return;
    if (confirm) confirm->SetInteractable(false);
    if (auto* cancel = cancelUnpairButton.Get()) cancel->SetInteractable(false);
    ConfirmUnpair();
}

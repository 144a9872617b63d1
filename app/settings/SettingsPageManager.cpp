#include "app/settings/SettingsPageManager.h"

#include "app/chat/ChatManager.h"
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/home/MainManager.h"
#include "app/pairing/PairingManager.h"
#include "app/startup/LandingManager.h"

void SettingsPageManager::ConfirmUnpair() { ConfirmUnpairTask(); }

engine::Task<void> SettingsPageManager::ConfirmUnpairTask() {
    auto self = co_await engine::Bind(this);
    LudraAnalyticsManager::Send("Unpair", "confirm", LandingManager::GetEventNormalParameters());
    if (auto* chat = ChatManager::Instance.Get()) chat->SendUnpairJson();
    LandingManager::OutroButtonAnimation(confirmUnpairButton.Get());
    PairingManager::iSentPair = false;
    co_await engine::Delay(900);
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
}

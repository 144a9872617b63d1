#include "app/settings/SettingsPageManager.h"

#include "app/core/GameData.h"

void SettingsPageManager::ReOpenSettings() {
    bool paired = GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId.has_value();
    if (auto* add = addPartnerBtn.Get()) add->SetActive(!paired);
    if (auto* unpair = unpairBtn.Get()) unpair->SetActive(paired);
}

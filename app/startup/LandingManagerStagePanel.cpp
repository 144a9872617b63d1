// The stage-and-interests panel: an existing account picks its relationship stage and its
// interests on toggles and saves them; skipping it goes on to the pairing page.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

void LandingManager::OpenInterestAndRelationStagePanel() {
    // The toggles are cleared without notifying, so whatever listens to them does not take the
    // reset for a pick.
    for (auto* list : {&interests, &relationshipStages}) {
        for (auto& toggle : *list) {
            if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
        }
    }
    if (auto* skip = skipInterestAndStageBtn.Get()) {
        // Without this, opening the panel again would add a second listener to the same button.
        skip->onClick.RemoveAllListeners();
        engine::Handle<LandingManager> self(this);
        skip->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->SkipInterest();
        });
    }
}

void LandingManager::SkipInterest() { GoToPairingPage(); }

// The id is a position in relationshipStages: 2 turns the third toggle on and the others off. An
// id outside the list is still stored and leaves every toggle off.
void LandingManager::SelectRelationshipStage(int stageId) {
    relationshipStage = stageId;
    for (size_t i = 0; i < relationshipStages.size(); ++i) {
        if (auto* t = relationshipStages[i].Get()) t->SetIsOnWithoutNotify(static_cast<int>(i) == stageId);
    }
}

void LandingManager::SelectInterests(int interest) {
    if (interest >= 0 && interest < static_cast<int>(interests.size())) {
        if (auto* t = interests[static_cast<size_t>(interest)].Get()) t->SetIsOnWithoutNotify(!t->isOn());
    }
    // The list is rebuilt from the toggles, not edited, so it stays ascending and free of
    // duplicates: with 1 and 4 on, picking 4 turns it off and leaves {1}. An index out of range
    // flips nothing but still rebuilds the list.
    listOfInterests.clear();
    for (size_t i = 0; i < interests.size(); ++i) {
        if (auto* t = interests[i].Get(); t && t->isOn()) listOfInterests.push_back(static_cast<int>(i));
    }
}

engine::Task<void> LandingManager::SubmitInterest() {
    auto self = co_await engine::Bind(this);
    if (!GameData::myUser) co_return;
    if (!GameData::myUser->data) GameData::myUser->data = VelmorClass::UserData{};
    auto& data = *GameData::myUser->data;
    data.interestList = listOfInterests;
    data.stageOfRelationship = relationshipStage;
    data.relationshipAge = relationAgeText.Get() ? relationAgeText->text() : std::string();
    data.relationshopStatus = relationShipStatus.Get() ? relationShipStatus->text() : std::string();
    auto saved = co_await ApiManager::Instance->UpdateUser(*GameData::myUser);
    // By now the choices are already in GameData::myUser; a failed save only holds back the move
    // to the pairing page.
    if (!saved.Success) co_return;
    engine::Log::Info("update interest and stage of relationship : my stage : {}", relationshipStage);
    GoToPairingPage();
}

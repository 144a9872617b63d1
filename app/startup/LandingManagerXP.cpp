// The couple's experience points: the labels that show them, their save in the user record and
// the golden popup at a new couple level.
#include <algorithm>

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"

// LevelOf relies on the thresholds rising from entry to entry, and a level is the entry's index,
// so inserting a row renumbers the levels after it.
std::vector<LandingManager::CoupleLevel> LandingManager::DefaultCoupleLevels() {
    return {{"Spark", 0},        {"First dates", 25},   {"Getting close", 60}, {"In sync", 110},
            {"Team", 180},       {"Best friends", 270}, {"Soulmates", 380},    {"Adventurers", 520},
            {"Unbreakable", 700}, {"Legends", 920}};
}

// The last threshold reached wins: 115 points pass 0, 25, 60 and 110 but not 180, which gives
// level 3. Points below the first threshold, or an empty table, give level 0.
int LandingManager::LevelOf(int points) const {
    int level = 0;
    for (size_t i = 0; i < coupleLevels.size(); ++i) {
        if (points >= coupleLevels[i].targetXPoints) level = static_cast<int>(i);
    }
    return level;
}

void LandingManager::WithdrawGoldenPopupAbove(int level) {
    // With no popup pending the level is -1, below anything LevelOf returns, so this returns
    // early. A popup for level 4 stays while level 4 is held and goes once the points fall to
    // level 3.
    if (goldenPopupLevel <= level) return;
    goldenPopupLevel = -1;
    showGoldenPopup = false;
    CloseGoldenPopup();
    auto* home = HomePage::Instance.Get();
    if (!home) return;
    auto& slots = home->popUpPanels;
    const auto golden = static_cast<size_t>(HomePopup::GoldenMilestone);
    auto* popup = golden < slots.size() ? slots[golden].Get() : nullptr;
    if (!popup || !popup->activeSelf()) return;
    // Hidden before the scan below, which would otherwise count this popup as one that is still
    // open.
    popup->SetActive(false);
    // The page comes back unless another popup is still open over it.
    const bool otherOpen = std::any_of(
        slots.begin(), slots.end(), [](const auto& slot) { return slot.Get() && slot.Get()->activeSelf(); });
    if (!otherOpen) home->CloseNormalPopup(static_cast<int>(golden));
}

void LandingManager::AddXP() {
    xPoints += 5;
    // The 0 tells the task that xPoints already holds the new total.
    UpdateXPointsUI(0);
}

void LandingManager::RelationShipStatus(std::string s) {
    if (auto* label = relationShipStatus.Get()) label->SetText(std::move(s));
}

// Starts the task and returns without waiting for the save or the popup.
void LandingManager::UpdateXPointsUI(int xp) { UpdateXPointsTask(xp); }

void LandingManager::LayOutXPointsLabel(engine::Label& label) {
    // The badge grows with the number of digits; longer numbers keep the three-digit box.
    static constexpr engine::Vec2 kBoxes[] = {{147, 78}, {171, 78}, {207, 78}};
    const auto text = std::to_string(xPoints);
    label.SetText(text);
    // The text length picks the box: "25" has two characters and takes kBoxes[1], 171 wide. The
    // check also keeps the index inside the three entries; a four-digit total leaves the box at
    // its present size.
    if (auto* box = label.object().parent(); box && text.size() >= 1 && text.size() <= 3) {
        box->Rect().sizeDelta = kBoxes[text.size() - 1];
    }
    engine::Tween::ShakeRotation(label.object().Rect(), 0.5, 90, 10, 90, true);
}

engine::Task<void> LandingManager::UpdateXPointsTask(int xp) {
    auto self = co_await engine::Bind(this);
    if (GameData::myUser) {
        const auto& data = GameData::myUser->data;
        const int partnerId = data ? data->partnerId.value_or(0) : 0;
        // No user data, no partner id and an id of 0 all count as having no partner.
        if (partnerId == 0) {
            combainedXPoints = xPoints;
        } else {
            auto partner = co_await ApiManager::Instance->GetUser(partnerId);
            if (partner.Success && partner.Payload) {
                engine::Log::Info("Get my Partner!");
                GameData::myPartner = partner.Payload;
            }
            // When the fetch fails, the partner held from an earlier call still supplies the
            // points; with none held the partner adds 0.
            const auto& held = GameData::myPartner;
            combainedXPoints = xPoints + (held && held->data ? held->data->xPoints : 0);
        }
    }
    if (xp != 0) xPoints = xp;
    // Before anything else shows the lower level: the popup of a level no longer held goes.
    WithdrawGoldenPopupAbove(LevelOf(combainedXPoints));
    for (auto& handle : xPointsUIText) {
        if (auto* label = handle.Get()) LayOutXPointsLabel(*label);
    }
    if (GameData::myUser) {
        if (!GameData::myUser->data) GameData::myUser->data = VelmorClass::UserData{};
        engine::Log::Info("before Update the user xpoints in database! and xp: {}", GameData::myUser->data->xPoints);
        // A total of 0 is not written, so it cannot replace points already in the record.
        if (xPoints != 0) GameData::myUser->data->xPoints = xPoints;
        auto saved = co_await ApiManager::Instance->UpdateUser(*GameData::myUser);
        if (saved.Success && saved.Payload && saved.Payload->data) {
            engine::Log::Info("Update the user xpoints in database! and xp: {}", saved.Payload->data->xPoints);
        }
        if (auto* home = HomePage::Instance.Get()) home->CalculateCoupleLevel(-1);
    }
    // Levels are compared, not points: going from 58 to 63 crosses the threshold at 60 and moves
    // from level 1 to 2, while 63 to 70 changes nothing.
    const int newLevel = LevelOf(combainedXPoints), oldLevel = LevelOf(lastCombainedXP);
    if (oldLevel < newLevel) {
        engine::Log::Info("Show Golden popup!");
        // One popup per level on this device, for the highest level reached.
        if (!engine::Prefs::HasKey(PrefKeys::GoldenShowIndex) ||
            engine::Prefs::GetInt(PrefKeys::GoldenShowIndex) < newLevel) {
            // Withdrawing a popup does not lower this stored level, so a level lost and regained
            // does not bring its popup back.
            engine::Prefs::SetInt(PrefKeys::GoldenShowIndex, newLevel);
            // The flag stays set when the main screen is not current or the home page is absent,
            // and is cleared below once the popup opens here.
            showGoldenPopup = true;
            goldenPopupLevel = newLevel;
            if (currentScreen == "Main") {
                if (auto* home = HomePage::Instance.Get()) {
                    showGoldenPopup = false;
                    home->OpenPopUp(9);
                }
            }
        }
    }
    lastCombainedXP = combainedXPoints;
    co_await engine::Delay(600);
    // The labels go back to upright after the shake; the handles are resolved again because a
    // label may have gone during the wait.
    for (auto& handle : xPointsUIText) {
        if (auto* label = handle.Get()) label->object().Rect().localRotation = 0;
    }
}

// Forced unpairing: the couple ends on this phone, on the service and in every piece of local
// state that belonged to it.
#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/PrefKeys.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/pairing/PairingManager.h"
#include "app/settings/SettingsPageManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/json/Plain.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

// The code passed in is not used: the relation to end is read from the account. The task is not
// awaited, so its work on the service goes on after this call returns.
void MainManager::ForceUnpairedAfterOpen(std::string /*code*/) { ForceUnpairTask(); }

// Works in three stages: screens and flags on this phone, then the service (retire the old
// relation, create a new one, save the account), then ResetLocalCoupleState. The last stage runs
// even without an account or when a service call fails, so the local traces of the couple go in
// each case.
engine::Task<void> MainManager::ForceUnpairTask() {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[unpair] start unpairing");
    // Stays up through the service calls; ResetLocalCoupleState hides it near its end.
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
    if (auto* ui = UIManager::Instance.Get()) ui->CreatePageMain();
    engine::Prefs::DeleteKey(PrefKeys::LastChatURL);
    if (auto* home = HomePage::Instance.Get()) home->CheckGameOfTheWeekCompletion(home->targetID, false);
    if (auto* poll = DailyPollManager::Instance.Get()) poll->ResetOptions();
    if (auto* settings = SettingsPageManager::Instance.Get()) {
        if (auto* unpair = settings->unpairBtn.Get()) unpair->SetActive(false);
        if (auto* add = settings->addPartnerBtn.Get()) add->SetActive(true);
    }
    if (auto* checkIn = DailyCheckIn::Instance.Get()) checkIn->anseredToday = false;
    PairingManager::iSentPair = false;
    // The paired screen opens for a partner the poll found; that partner is gone.
    myPartnerId = 0;

    auto* api = ApiManager::Instance.Get();
    if (api && GameData::myUser && GameData::myUser->data) {
        // Names the old relation by id and leaves user2 unset. The inactive flag is what PollOnce
        // tests before it takes a partner from a relation.
        VelmorClass::Relation retirement;
        retirement.id = GameData::myUser->data->relation;
        retirement.user1 = GameData::myUser->id;
        retirement.code = "xxxxxx";
        retirement.active = false;
        retirement.chatId = "deleted Relation after unpair";
        engine::Log::Info("[unpair] try to deactivate the relation with id: {}", retirement.id);
        // Awaited before the new relation is created. A failure does not stop the unpairing; the
        // steps below still move the account off the old relation.
        auto retired = co_await api->UpdateRelation(retirement);
        if (retired.Success) engine::Log::Info("[unpair] Relation deavtivated!");

        engine::Log::Info("[unpair] start creating new Relation");
        VelmorClass::Relation fresh;
        fresh.active = true;
        fresh.user1 = GameData::myUser ? GameData::myUser->id : 0;
        fresh.chatId = "New Relation after unpair";
        auto created = co_await api->CreateRelation(fresh);
        // Two waits have passed, so the account is tested again before it is changed.
        if (GameData::myUser && GameData::myUser->data) {
            // Refers into GameData::myUser, which is replaced by the service's copy further down.
            // Use it only up to that save, not after it.
            auto& data = *GameData::myUser->data;
            // Cleared whether or not a new relation was created: without a partner id Unpaired()
            // is true again, and PartnerCheck can go back to polling.
            data.partnerId.reset();
            data.xPoints = 0;
            if (created.Success && created.Payload) {
                GameData::myRelation = *created.Payload;
                data.relation = created.Payload->id;
                data.myPairCode = created.Payload->code;
                // The stored relation follows the account. Left naming the old one, it reads as a
                // join this phone left half done, and an old relation whose retirement did not
                // reach the service would pair the phone with the old partner again.
                engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(data.relation));
                auto saved = co_await api->UpdateUser(*GameData::myUser);
                if (saved.Success && saved.Payload) {
                    engine::Log::Info("Unpair Account, Update the brand new user data!");
                    GameData::myUser = *saved.Payload;
                    GameData::myPartner = VelmorClass::User{};
                    if (auto* landing = LandingManager::Instance.Get()) {
                        auto code = saved.Payload->data ? saved.Payload->data->myPairCode.value_or("") : "";
                        if (auto* input = landing->myCodeInput.Get()) input->SetTextWithoutNotify(code);
                    }
                }
            } else {
                // No relation of its own yet: the next partner poll creates one and saves the
                // account with it, instead of the phone staying paired to a retired relation.
                data.relation = 0;
                data.myPairCode.reset();
                // The account now names no relation, so no stored id may remain that differs from
                // it.
                engine::Prefs::DeleteKey(PrefKeys::HasRelation);
                GameData::myRelation.reset();
                GameData::myPartner = VelmorClass::User{};
            }
        }
    }
    ResetLocalCoupleState();
}

// Each controller is looked up and tested for null, while the stored keys and files are cleared
// without depending on any of them. The order counts for the notifications: their file is deleted
// before CheckFile runs, and the waiting cover is hidden after the data has been reset.
void MainManager::ResetLocalCoupleState() {
    auto* landing = LandingManager::Instance.Get();
    auto* home = HomePage::Instance.Get();
    if (landing) {
        landing->xPoints = landing->combainedXPoints = landing->lastCombainedXP = 0;
        if (home) home->CalculateCoupleLevel(0);
        landing->UpdateXPointsUI(0);
    }
    if (home) {
        for (auto* label : {home->currentStreakText.Get(), home->streaksText.Get()}) {
            if (label) label->SetText("0");
        }
        // The home line that the partner is waiting names a partner who is gone.
        if (auto* line = home->partnerWaiting.Get()) line->SetText("");
    }
    // These values are stored outside the controllers, so resetting the pages alone would hand the
    // old couple's streak and poll state to the next one.
    for (const char* key : {PrefKeys::StreakCount, PrefKeys::LastDateStreak, PrefKeys::CurrentDailyPollState,
                            PrefKeys::LatestPollIdDone, PrefKeys::LatestChoiceDone, PrefKeys::ToldPartner}) {
        engine::Prefs::DeleteKey(key);
    }
    // Must come before CheckFile below, which would otherwise read the old rows back and show them
    // again.
    if (engine::DataFolder::Exists(NotificationCenter::kFilePath)) {
        engine::DataFolder::Delete(NotificationCenter::kFilePath);
        engine::Log::Info("Delete Account deleting the notification json File: {}{}", engine::DataFolder::Root(),
                          NotificationCenter::kFilePath);
    }
    // Fetched once and used twice: here to take the cards down, and further down to rebuild from
    // the emptied store.
    auto* center = NotificationCenter::Instance.Get();
    if (center) {
        center->RemoveAllNotification();
        if (auto* banner = center->partnerWaitingGO.Get()) banner->SetActive(false);
    }
    if (home) {
        // Both marker lists get the same treatment; a handle whose object is gone is skipped.
        for (auto* markers : {&home->dailyPollResults, &home->partnerAnswerGameOfTheWeek}) {
            for (auto& marker : *markers) {
                if (auto* m = marker.Get()) m->SetActive(false);
            }
        }
        home->ClearTodoList();
        home->ResetFeatureGameTitle();
    }
    if (engine::DataFolder::Exists(HomePage::kAppDataPath)) {
        engine::DataFolder::Delete(HomePage::kAppDataPath);
        engine::Log::Info("unpair Account deleting the appData json File: {}{}", engine::DataFolder::Root(),
                          HomePage::kAppDataPath);
    }
    // The copy in memory and the file written next both come from DefaultData, so a later save of
    // appData does not bring back the old couple's values.
    if (home) home->appData = HomePage::DefaultData();
    engine::DataFolder::Write(HomePage::kAppDataPath, engine::json::ToPlainJson(HomePage::DefaultData()));
    if (auto* chat = ChatManager::Instance.Get()) engine::Destroy(&chat->object());
    // Finds no file, so it writes an empty one, starts an empty list and shows the empty state.
    if (center) center->CheckFile();
    if (landing) {
        landing->object().SetActive(true);
        landing->ResetLanding();
        if (auto* input = landing->myPartnerInput.Get()) input->SetTextWithoutNotify("");
        landing->EmptyAllOnboardingSlots();
        landing->RedDotChatDisable();
        landing->GetAllGamesForAllSubcats();
        landing->partnerSprite.reset();
    }
    if (auto* store = GlobalDataStore::Instance.Get()) {
        // Carried across ResetAllData: the name belongs to this phone's user and not to the
        // couple, and it is the same afterwards whatever the reset clears.
        auto name = store->clientName;
        store->ResetAllData();
        store->clientName = name;
    }
    LandingManager::forceChat = false;
    if (auto* ui = UIManager::Instance.Get()) ui->currentPage = 0;
    // Hidden only now, so the user does not see pages that are half reset; the popup opens after
    // it.
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
    if (home) home->OpenPopUp(6);
}

// Partner polling: the code owner's phone learns from the service that someone has joined its
// relation.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/PrefKeys.h"
#include "app/home/MainManager.h"
#include "app/pairing/PairingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Mapper.h"
#include "engine/storage/Prefs.h"

namespace {

// False as well when no account is loaded, so a caller that has passed this test can follow myUser
// and its data without testing them again, up to the next co_await.
bool Unpaired() {
    return GameData::myUser && GameData::myUser->data && !GameData::myUser->data->partnerId;
}

}  // namespace

void MainManager::PartnerCheck() {
    // Time adds up only while an account is loaded. It keeps adding up during a running poll, so
    // when a poll outlasts checkRate and leaves the phone unpaired, the next one starts on the
    // first call after it ends.
    if (GameData::myUser) waitCheck += engine::Time::deltaTime;
    // A poll starts only once the previous one has finished: overlapping polls would each read and
    // write the relation and the partner from what held when they started.
    if (waitCheck > checkRate && Unpaired() && !polling) {
        waitCheck = 0;
        engine::Log::Info("Check if I paired with someone! and partner id: ");
        ReGetUserInfo(GameData::myUser->id);
    }
}

// The id passed in is not used: the poll reads the account from GameData. The flag goes up before
// the task starts, so the next PartnerCheck already sees it.
void MainManager::ReGetUserInfo(int /*myUserId*/) {
    polling = true;
    PollTask();
}

// Wraps PollOnce so that each of its early exits still reaches the line that lowers the flag. With
// polling left true, PartnerCheck would start no further poll.
engine::Task<void> MainManager::PollTask() {
    auto self = co_await engine::Bind(this);
    co_await PollOnce();
    polling = false;
}

engine::Task<void> MainManager::PollOnce() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api || !Unpaired()) co_return;
    engine::Log::Info("User Relation: {}", GameData::myUser->data->relation);
    // A join this phone left half done (killed between its writes) is finished first.
    bool completed = co_await PairingManager::CompleteHalfDoneJoin();
    if (completed) {
        myPartnerId = GameData::myUser->data->partnerId.value_or(0);
        co_return;
    }
    // Other code can run during a co_await and pair the phone or drop the account, so the test is
    // repeated before the account is used again.
    if (!Unpaired()) co_return;
    // Zero means the account has no relation yet; ForceUnpairTask leaves it so when it could not
    // create a new one.
    if (GameData::myUser->data->relation == 0) {
        engine::Log::Info("Creating relation !");
        VelmorClass::Relation fresh;
        fresh.user1 = GameData::myUser->id;
        fresh.active = true;
        auto created = co_await api->CreateRelation(fresh);
        if (!GameData::myUser || !GameData::myUser->data) co_return;
        if (created.Success && created.Payload) {
            GameData::myRelation = *created.Payload;
            GameData::myUser->data->myPairCode = created.Payload->code;
            engine::Log::Info("relation has been created : {}", created.Payload->id);
            GameData::myUser->data->relation = created.Payload->id;
            // The stored id follows the account's relation at once. A stored id that differs from
            // the account's reads as a join left half done.
            engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(created.Payload->id));
        }
        auto saved = co_await api->UpdateUser(*GameData::myUser);
        if (saved.Success && saved.Payload && saved.Payload->data) {
            engine::Log::Info("user has been update {}", saved.Payload->data->relation);
        }
    }
    if (!Unpaired()) co_return;
    // Kept across the wait so that the reply can be matched to the account: if 12 was asked for
    // and the account has moved to 15 meanwhile, the reply about 12 is dropped.
    const int relationId = GameData::myUser->data->relation;
    auto read = co_await api->GetRelation(relationId);
    // A relation without a code ends the poll here, which is what allows *relation.code to be read
    // below.
    if (!read.Success || !read.Payload || read.Payload->code.value_or("").empty()) co_return;
    // A retired relation says nothing about a partner, and a pairing or unpairing that changed the
    // account's relation meanwhile has the last word.
    if (!read.Payload->active || !Unpaired() || GameData::myUser->data->relation != relationId) co_return;
    const auto relation = *read.Payload;
    if (auto* landing = LandingManager::Instance.Get()) {
        if (auto* input = landing->myCodeInput.Get()) input->SetTextWithoutNotify(*relation.code);
    }
    GameData::myRelation = relation;
    // An empty user2 means nobody has joined, and the user's own id there does not count as a
    // partner. partnerId must be set before GetMyPartner, whose task reads it from the account;
    // once set, it also makes Unpaired() false and stops further polls.
    if (relation.user2 && *relation.user2 != GameData::myUser->id) {
        engine::Log::Info("Pairing new partner pairing with you and the code is: {}", *relation.code);
        GameData::myUser->data->partnerId = *relation.user2;
        GetMyPartner(*relation.user2);
        myPartnerId = *relation.user2;
    }
}

void MainManager::GetMyPartner(int /*myPartnerId*/) { GetMyPartnerTask(); }

engine::Task<void> MainManager::GetMyPartnerTask() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api || !GameData::myUser || !GameData::myUser->data || !GameData::myUser->data->partnerId) co_return;
    auto partner = co_await api->GetUser(*GameData::myUser->data->partnerId);
    if (!partner.Success || !partner.Payload) {
        // Forgotten, so that the next poll finds the partner again.
        if (GameData::myUser && GameData::myUser->data) GameData::myUser->data->partnerId.reset();
        co_return;
    }
    GameData::myPartner = *partner.Payload;
    if (auto* landing = LandingManager::Instance.Get()) {
        if (auto* popup = landing->PopupConnecting.Get()) popup->SetActive(true);
    }
    engine::Log::Debug("Pairing and the partner is: {}", engine::json::ToJson(*partner.Payload));
    // A partner without data or without a code hands PairingTask an empty code.
    std::string code = partner.Payload->data ? partner.Payload->data->myPairCode.value_or("") : "";
    engine::Log::Info("Pairing and the partner code: {}", code);
    std::string photoPath = "/partnerPic.jpeg";
    if (auto* landing = LandingManager::Instance.Get(); landing && !landing->pathPartnerImg.empty()) {
        photoPath = landing->pathPartnerImg;
    }
    if (auto* pairing = PairingManager::Instance.Get()) co_await pairing->PairingTask(code, photoPath, "Partner");
    engine::Log::Info("Notify paired!");
}

// The pairing protocol's run, in both roles.
#include <charconv>

#include "app/core/ApiManager.h"
#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/OnlineClients.h"
#include "app/core/PrefKeys.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationManager.h"
#include "app/home/UIManager.h"
#include "app/pairing/PairingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

// Six units long, so typed as a code it passes IsPartnerCodeComplete; the test in `joinable` is
// what keeps a relation carrying it from being joined.
constexpr const char* kRetiredCode = "xxxxxx";

void SendPairingEvent(const char* action) {
    LudraAnalyticsManager::Send("Pairing", action, LandingManager::GetEventNormalParameters());
}

// A missing partner id counts as 0, so a record that names the relation but no partner is not
// linked to partner 3.
bool Linked(const VelmorClass::User& user, int relationId, int partnerId) {
    return user.data && user.data->relation == relationId && user.data->partnerId.value_or(0) == partnerId;
}

// Changes the copy in memory only, and only these two fields; the caller still has to send the
// record with UpdateUser. A record without data gets an empty one first.
void Link(VelmorClass::User& user, int relationId, int partnerId) {
    if (!user.data) user.data = VelmorClass::UserData{};
    user.data->relation = relationId;
    user.data->partnerId = partnerId;
}

}  // namespace

// There is no limit on the tries, and the caller waits here for as long as the service fails. In
// role "User" the relation put has already landed by then, so giving up would leave a joined
// relation that neither user record names. The api is fetched anew each round because it may go
// away during the delay.
engine::Task<VelmorClass::User> PairingManager::ReadPartnerUntilRead(int partnerId) {
    auto self = co_await engine::Bind(this);
    for (;;) {
        auto* api = ApiManager::Instance.Get();
        if (api) {
            auto partner = co_await api->GetUser(partnerId);
            if (partner.Success && partner.Payload) co_return *partner.Payload;
        }
        engine::Log::Info("[pairing] the partner's record could not be read; trying again");
        co_await engine::Delay(kPartnerRetryMs);
    }
}

// The order is: local checks, search by code, relation put, partner read, user records, screens,
// refresh, then the resets and the push. Each await lets other code run, so GameData and the
// singletons are tested again after it rather than trusted from before.
engine::Task<void> PairingManager::PairingTask(std::string partnerDigitCode, std::string partnerImgPath,
                                               std::string from) {
    auto self = co_await engine::Bind(this);
    // However the run ends (also quietly, with its object), it is no longer between its writes.
    struct JoinWindow {
        // Set only in role "User", so the end of a "Partner" run does not clear the flag of a
        // join.
        bool open = false;
        ~JoinWindow() {
            if (open) joining = false;
        }
    } joinWindow;
    // Any role text other than "User" runs the owner's side.
    const bool partnerRole = from != "User";
    auto* api = ApiManager::Instance.Get();
    SendPairingEvent("ConnectingStarted");
    pairing = true;
    if (engine::DataFolder::Exists(partnerImgPath)) engine::DataFolder::Delete(partnerImgPath);
    // The argument is the code: a field with a character limit would cut a longer code to six
    // units, which would then be searched as if it had been typed.
    const std::string code = partnerDigitCode;
    if (auto* landing = LandingManager::Instance.Get()) {
        if (auto* input = landing->myPartnerInput.Get()) input->SetTextWithoutNotify(code);
    }
    engine::Log::Info("[pairing] pairing to : {}", code);
    if (auto* store = GlobalDataStore::Instance.Get()) store->ClearPartnerNameAndPicture();
    // A run that ends before it finds a relation leaves zeros here, not the ids of an earlier run.
    myOldRelationID = 0;
    targetRelationID = 0;

    if (!IsPartnerCodeComplete(code)) {
        engine::Log::Info("Please type 6 digit. partner code.");
        if (partnerRole) {
            if (auto* landing = LandingManager::Instance.Get()) {
                if (auto* popup = landing->PopupConnecting.Get()) popup->SetActive(false);
            }
            if (GameData::myUser && GameData::myUser->data) GameData::myUser->data->partnerId.reset();
        }
        co_return;
    }
    if (!GameData::myUser || !GameData::myUser->data || !api) co_return;
    const int myId = GameData::myUser->id;
    // An account without a code compares as empty text, which cannot match because `code` has
    // already passed the length check.
    if (code == GameData::myUser->data->myPairCode.value_or("")) {
        FailRun(partnerRole, "[pairing] connecting to yourself!");
        co_return;
    }

    // In role "Partner" the relation the poll found is the shared one: this account owns it and
    // the joiner holds its second place.
    const int sharedRelationId = GameData::myUser->data->relation;
    const int pollPartnerId = GameData::myUser->data->partnerId.value_or(0);
    // The relation held in memory has to name exactly this couple. The test against 0 matters:
    // with no partner found and no second member, both sides of the last comparison would be 0 and
    // would match.
    const bool sharedHoldsPartner = partnerRole && GameData::myRelation && GameData::myRelation->active &&
                                    GameData::myRelation->id == sharedRelationId &&
                                    GameData::myRelation->user1 == myId && pollPartnerId != 0 &&
                                    GameData::myRelation->user2.value_or(0) == pollPartnerId;

    auto found = co_await api->SearchRelationByCode(code);
    std::optional<VelmorClass::Relation> relation;
    if (found.Success && found.Payload) relation = *found.Payload;
    // Ownership is tested as well as the code, which catches an own relation whose code differs
    // from the one in the user record.
    if (relation && relation->user1 == myId) {
        FailRun(partnerRole, "[pairing] connecting to yourself!");
        co_return;
    }
    // A second place already held by this account still counts as joinable, so a join can be
    // repeated. For account 7, a `user2` of none or 7 passes and 9 does not.
    const bool joinable = relation && relation->active && relation->code.value_or("") != kRetiredCode &&
                          (!relation->user2 || *relation->user2 == myId);
    // The owner goes on without a found relation when the shared one already proves the couple,
    // for instance after the joiner's phone cleared its old code. In role "User"
    // `sharedHoldsPartner` is false, so past this point `relation` is set and that branch reads it
    // unchecked.
    if (!joinable && !sharedHoldsPartner) {
        FailRun(partnerRole, "relation not found");
        co_return;
    }

    int partnerId = 0;
    if (partnerRole) {
        // The owner stays on the shared relation; the joiner's former relation is retired below
        // and its id is never written into this account's record.
        partnerId = pollPartnerId;
        myOldRelationID = sharedRelationId;
        targetRelationID = joinable ? relation->id : sharedRelationId;
        if (joinable) {
            engine::Log::Info("search for relation: {}", relation->id);
            // The owner takes the second place of the joiner's former relation before retiring it.
            // A failed put does not stop the run: `relation` keeps the local copy, and the
            // retirement below sends it again.
            relation->user2 = myId;
            auto joined = co_await api->UpdateRelation(*relation);
            if (joined.Success && joined.Payload) relation = *joined.Payload;
        }
        if (auto* landing = LandingManager::Instance.Get()) {
            landing->UpdateHasRelationPlayerPrefs(std::to_string(sharedRelationId));
            landing->UpdateHasCouplePlayerPrefs(std::to_string(partnerId));
        }
    } else {
        engine::Log::Info("search for relation: {}", relation->id);
        // Has to be read before the join overwrites the record's relation; ResetDailyPoll needs
        // the former id at the end of the run.
        myOldRelationID = GameData::myUser->data->relation;
        targetRelationID = relation->id;
        // The join is the relation put: without it nothing has been joined.
        relation->user2 = myId;
        // Stored before the put, so that a kill at any moment after it leaves a trace for
        // CompleteHalfDoneJoin. If the put never landed, that routine sees this account missing
        // from the relation and drops the key.
        engine::Prefs::SetString(PrefKeys::JoiningRelation, std::to_string(relation->id));
        // The stored key alone cannot tell a running join from an abandoned one; this flag keeps
        // CompleteHalfDoneJoin away while the run still means to write the records itself.
        joining = joinWindow.open = true;
        auto joined = co_await api->UpdateRelation(*relation);
        if (!joined.Success || !joined.Payload) {
            joining = false;
            engine::Prefs::DeleteKey(PrefKeys::JoiningRelation);
            FailRun(false, "[pairing] the relation could not be joined");
            co_return;
        }
        const auto shared = *joined.Payload;
        partnerId = shared.user1;
        // The stored key stays on this exit, because the relation is joined but no user record has
        // been written.
        if (!GameData::myUser || !GameData::myUser->data) co_return;
        GameData::myUser->data->relation = shared.id;
        GameData::myUser->data->partnerId = partnerId;
        GameData::myRelation = shared;
        if (auto* landing = LandingManager::Instance.Get()) {
            landing->UpdateHasRelationPlayerPrefs(std::to_string(shared.id));
            landing->UpdateHasCouplePlayerPrefs(std::to_string(partnerId));
        }
    }

    auto partner = co_await ReadPartnerUntilRead(partnerId);
    engine::Log::Info("Get my Partner!");
    GameData::myPartner = partner;
    if (auto* landing = LandingManager::Instance.Get()) co_await landing->GetSendbirdUser(partnerId);
    if (auto* store = GlobalDataStore::Instance.Get(); store && GameData::myPartner) {
        GameData::myPartner->profileImg = store->GetPartnerProfilePhoto();
    }
    if (!GameData::myUser || !GameData::myUser->data) co_return;

    if (!partnerRole) {
        engine::Log::Info("Iam the user how start the pairing.");
        SetTestingInfo("UserA");
        iSentPair = true;
        const int sharedId = GameData::myRelation ? GameData::myRelation->id : GameData::myUser->data->relation;
        Link(partner, sharedId, myId);
        Link(*GameData::myUser, sharedId, partner.id);
        GameData::myPartner = partner;
        // The partner's record goes first and the own record only after it succeeds.
        // CompleteHalfDoneJoin recognises an unfinished join by the missing partner in the own
        // record, so that one must be last. When account 7 joins relation 50 of account 3, user 3
        // is saved with relation 50 and partner 7, then user 7 with relation 50 and partner 3.
        auto savedPartner = co_await api->UpdateUser(partner);
        if (savedPartner.Success) {
            engine::Log::Info("update userId {} After pairing {}", partner.id,
                              GameData::myUser->data->partnerId.value_or(0));
            auto savedMe = co_await api->UpdateUser(*GameData::myUser);
            if (savedMe.Success) {
                engine::Log::Info("update userId {} After pairing {}", myId,
                                  GameData::myUser->data->partnerId.value_or(0));
                // Both records name the couple: nothing is left to finish.
                engine::Prefs::DeleteKey(PrefKeys::JoiningRelation);
            }
        }
        // After a failed write the flag falls but the stored key remains, which leaves the join
        // open to CompleteHalfDoneJoin.
        joining = false;
    } else {
        SetTestingInfo("UserB");
        // Retires the joiner's former relation: inactive, with the retired code and this account
        // in both places, it fails the `joinable` test and its old code no longer leads to it.
        if (joinable) {
            auto relationToDelete = *relation;
            relationToDelete.user1 = myId;
            relationToDelete.code = kRetiredCode;
            relationToDelete.chatId = "deleted relation after pairing";
            relationToDelete.active = false;
            auto retired = co_await api->UpdateRelation(relationToDelete);
            if (retired.Success) engine::Log::Info("After Pairing delete the other Relation!");
        }
    }

    // The end of every run that joined.
    engine::Log::Info("last line in Pair apartner");
    OnlineClients::TrackAttribution("PairingComplete");
    if (auto* home = HomePage::Instance.Get()) home->GetSubCat(home->todaySubCatId, "");
    engine::Log::Info("pairing done!");
    // Nothing is awaited between here and the last use of `landing`, so the raw pointer is fetched
    // once.
    auto* landing = LandingManager::Instance.Get();
    if (landing) landing->CloseFloating();
    if (auto* ui = UIManager::Instance.Get()) ui->currentPage = -1;
    // Gives empty text, not "0", when there is no partner.
    const auto partnerText = [] {
        auto id = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->partnerId : std::nullopt;
        return id ? std::to_string(*id) : std::string();
    };
    if (landing) landing->UpdateHasCouplePlayerPrefs(partnerText());
    // Decided once for the stored name, the tag and the push; the later uses still test
    // `myPartner` because it can be cleared during the awaits between them.
    const bool partnerHeld = GameData::myPartner && GameData::myPartner->data;
    if (partnerHeld) engine::Prefs::SetString(PrefKeys::HasPartnerName, GameData::myPartner->name.value_or(""));
    if (landing) landing->waitForPairingdata = true;
    if (auto* ui = UIManager::Instance.Get()) ui->CreateHiddenChatPanel();
    if (landing) {
        landing->SetupFinishPairedCanvasGroup();
        landing->SelectLastCanvas();
        for (auto* screen : {landing->LandingCanvasGroup.Get(), landing->CreateProfileCanvasGroup.Get(),
                             landing->StageOfRelationshipAndInterestCanvasGroup.Get()}) {
            if (screen) screen->SetActive(false);
        }
    }

    if (partnerRole) {
        co_await CompleteOwnerRecords(sharedRelationId, partnerId);
    } else {
        // The joiner takes the service's record as it stands, whereas CompleteOwnerRecords puts
        // the found partner back over what it reads.
        auto refreshed = co_await api->GetUser(myId);
        if (refreshed.Success && refreshed.Payload) GameData::myUser = *refreshed.Payload;
    }
    if (!GameData::myUser || !GameData::myUser->data) co_return;
    // Follows the refresh because the id comes from the refreshed record.
    auto relationNow = co_await api->GetRelation(GameData::myUser->data->relation);
    if (relationNow.Success && relationNow.Payload) GameData::myRelation = *relationNow.Payload;

    if (partnerHeld && GameData::myPartner) {
        const std::string name = GameData::myPartner->name.value_or("");
        engine::Log::Info("Send Tag to ONESIGNAL after Paired! with my partner name : {}", name);
        auto tagged = co_await OnlineClients::Push().SendTag("Name", name);
        (void)tagged;
        engine::Log::Info("already Tag updated to ONESIGNAL after Paired! with my partner name : {}", name);
    }
    engine::Log::Info("last line in Pair apartner");
    // Nothing is awaited from here on, so the final steps run through in one go.
    pairing = false;
    if (auto* anim = pairingAnim.Get()) anim->SetTrigger("pairing_connected");
    SendPairingEvent("Connectionsuccess");
    if (GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId) {
        engine::Prefs::SetInt(PrefKeys::LastPartnerId, *GameData::myUser->data->partnerId);
    }
    if (auto* checkIn = DailyCheckIn::Instance.Get()) checkIn->ResetDailyCheckIn();
    // In role "User" this is the relation left behind; in role "Partner" it is the shared
    // relation, which the owner never left.
    if (auto* poll = DailyPollManager::Instance.Get()) poll->ResetDailyPoll(myOldRelationID);
    if (auto* home = HomePage::Instance.Get()) home->ClearTodoList();
    if (partnerHeld && GameData::myPartner && GameData::myPartner->data) {
        NotificationManager::SendNotification(GameData::myPartner->data->oneSignalId,
                                              AppSettings::PushTemplateId("Paired"), "", "", 1, nullptr, "0");
    }
}

// Covers a joiner whose phone stopped before its user writes. Both phones write the same links, so
// the order in which they arrive does not matter, and a record that already holds them is not sent
// again.
engine::Task<void> PairingManager::CompleteOwnerRecords(int sharedRelationId, int joinerId) {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api || !GameData::myUser) co_return;
    const int myId = GameData::myUser->id;
    // The refresh keeps the partner and relation this run found, whatever the service holds yet:
    // the joiner's writes and this run are not ordered.
    auto refreshed = co_await api->GetUser(myId);
    if (refreshed.Success && refreshed.Payload) {
        auto me = *refreshed.Payload;
        // Taken before Link, after which it would be true in every case.
        const bool wasLinked = Linked(me, sharedRelationId, joinerId);
        Link(me, sharedRelationId, joinerId);
        GameData::myUser = me;
        if (!wasLinked) {
            auto saved = co_await api->UpdateUser(me);
            if (saved.Success) engine::Log::Info("update userId {} After pairing {}", myId, joinerId);
        }
    } else if (GameData::myUser && GameData::myUser->data) {
        // Without a fresh record only the copy in memory is linked, and nothing is sent for this
        // account.
        Link(*GameData::myUser, sharedRelationId, joinerId);
    }
    auto joiner = co_await api->GetUser(joinerId);
    // With shared relation 50, owner 3 and joiner 7, the joiner's record has to hold relation 50
    // and partner 3. If it cannot be read it is left alone.
    if (joiner.Success && joiner.Payload && !Linked(*joiner.Payload, sharedRelationId, myId)) {
        auto linked = *joiner.Payload;
        Link(linked, sharedRelationId, myId);
        auto saved = co_await api->UpdateUser(linked);
        if (saved.Success) engine::Log::Info("update userId {} After pairing {}", joinerId, myId);
    }
}

namespace {

// Gives 0 for a missing key, for text that does not start with a number and for one too large for
// an int, since from_chars leaves `id` untouched on failure. Callers take 0 as no relation.
int StoredRelation(const char* key) {
    const std::string stored = engine::Prefs::GetString(key, "");
    int id = 0;
    std::from_chars(stored.data(), stored.data() + stored.size(), id);
    return id;
}

}  // namespace

// Failed reads and writes keep the stored key, so a later call starts over; the key goes once the
// join is complete or found to have nothing left to finish.
engine::Task<bool> PairingManager::CompleteHalfDoneJoin() {
    auto* api = ApiManager::Instance.Get();
    if (joining || !api || !GameData::myUser || !GameData::myUser->data || GameData::myUser->data->partnerId)
        co_return false;
    const int myId = GameData::myUser->id;
    const int ownRelation = GameData::myUser->data->relation;
    // The join this phone started and did not see to its end, else the relation it last joined.
    const bool journaled = engine::Prefs::HasKey(PrefKeys::JoiningRelation);
    const int joined = StoredRelation(journaled ? PrefKeys::JoiningRelation : PrefKeys::HasRelation);
    if (joined == 0 || joined == ownRelation) {
        if (journaled) engine::Prefs::DeleteKey(PrefKeys::JoiningRelation);
        co_return false;
    }
    auto relation = co_await api->GetRelation(joined);
    if (!relation.Success || !relation.Payload) co_return false;
    const auto shared = *relation.Payload;
    // For account 7, an active relation with members 3 and 7 goes on, while 3 and none stops here.
    if (!shared.active || shared.user1 == myId || shared.user2.value_or(0) != myId) {
        // The put never landed, or the couple has ended since: there is nothing to finish.
        if (journaled && !joining) engine::Prefs::DeleteKey(PrefKeys::JoiningRelation);
        co_return false;
    }
    auto partner = co_await api->GetUser(shared.user1);
    if (!partner.Success || !partner.Payload) co_return false;
    // The records may have changed while this ran.
    if (!GameData::myUser || !GameData::myUser->data || GameData::myUser->data->partnerId ||
        GameData::myUser->data->relation != ownRelation) {
        co_return false;
    }
    engine::Log::Info("[pairing] completing the join of relation {}", shared.id);
    // Works on copies, so a failed write leaves GameData without a partner and the entry test of
    // the next call still passes.
    auto linkedPartner = *partner.Payload;
    Link(linkedPartner, shared.id, myId);
    auto me = *GameData::myUser;
    Link(me, shared.id, linkedPartner.id);
    // Same order as in PairingTask: the own record last, since its missing partner marks the join
    // as unfinished.
    auto savedPartner = co_await api->UpdateUser(linkedPartner);
    if (!savedPartner.Success) co_return false;
    auto savedMe = co_await api->UpdateUser(me);
    if (!savedMe.Success) co_return false;
    GameData::myUser = savedMe.Payload ? *savedMe.Payload : me;
    GameData::myPartner = linkedPartner;
    GameData::myRelation = shared;
    // Brings the stored keys in line with a normal join; "HasCouple" is also what makes the
    // settings page refuse another join.
    engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(shared.id));
    engine::Prefs::SetString(PrefKeys::HasCouple, std::to_string(linkedPartner.id));
    engine::Prefs::SetString(PrefKeys::HasPartnerName, linkedPartner.name.value_or(""));
    engine::Prefs::SetInt(PrefKeys::LastPartnerId, linkedPartner.id);
    engine::Prefs::DeleteKey(PrefKeys::JoiningRelation);
    co_return true;
}

// The restore of a stored account once the chat connection has settled: the user, the partner
// and the relation from the service, both photos, the couple's points, the home page, and an
// inactive relation handed over to forced unpairing.
#include "app/core/ApiManager.h"
#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/HttpUtility.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/pairing/PairingManager.h"
#include "app/settings/SettingsPageManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "engine/push/PushClient.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

// An absent user, a user without data and a user without a partner all read as no value, so
// callers test once. A stored partner id of 0 still comes back as a value.
std::optional<int> PartnerIdOf(const std::optional<VelmorClass::User>& user) {
    if (!user || !user->data) return std::nullopt;
    return user->data->partnerId;
}

// The home page may already be awake (the splash wakes it for a stored account) without being
// the page on screen.
void CreateHomePageIfMissing() {
    auto* ui = UIManager::Instance.Get();
    // An existing HomePage is not enough to return: with another page current, say currentPage 2,
    // the main page is still created.
    if (!ui || (HomePage::Instance && ui->currentPage == 0)) return;
    ui->CreatePageMain();
}

}  // namespace

// The gate in front of RestoreTask, which sets the flag and clears it again. A call made while a
// restore runs is dropped with its arguments, not queued, so its fromSettings or reUploadPic has
// no effect.
void LandingManager::LoadUserAfterConnectedToSendBird(std::string myUserId, bool fromSettings, bool fromLogin,
                                                      bool reUploadPic) {
    if (restoring) {
        // One restore at a time: the first one's answer stands.
        engine::Log::Warning("An account restore is already running; this one is not started");
        return;
    }
    RestoreTask(std::move(myUserId), fromSettings, fromLogin, reUploadPic);
}

// Called twice in a full restore: with an empty suffix as soon as the id is known, then with the
// user's side once the relation is loaded. Id 42 on the A side gives "ID: 42, Android, B: ", the
// build number and ", UserA".
void LandingManager::ShowDeveloperLine(int id, std::string suffix) {
    auto* main = MainManager::Instance.Get();
    if (!main) return;
    auto* info = main->testingInfoText.Get();
    if (!info) return;
    if (auto* label = info->GetComponent<engine::Label>())
        label->SetText("ID: " + std::to_string(id) + ", Android, B: " + std::to_string(appBuild) + suffix);
}

// Settles the id, fetches the account, fills in partner, relation and photo, totals the points and
// then picks one of four endings. Later steps read what earlier ones left in GameData, so the
// order matters.
engine::Task<void> LandingManager::RestoreTask(std::string myUserId, bool fromSettings, bool fromLogin,
                                               bool reUploadPic) {
    auto self = co_await engine::Bind(this);
    restoring = true;
    // Clears the flag on every way out, including the early co_returns and an exception. Without
    // it one restore that ended early would block all later ones.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{restoring};

    // Ids are personal data: they go to the debug log only.
    engine::Log::Debug("userId: {}", myUserId);
    std::string id = myUserId;
    // This id marks a chat service that could not be reached. The flag set here also keeps
    // RestoreOwnPhoto from asking the chat for a picture. Without a stored id the text stays
    // "0000", which parses to 0.
    if (myUserId == "0000") {
        engine::Log::Warning("SendBird Down!");
        sendBirdDown = true;
        if (engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile)) {
            engine::Log::Warning("We have user id we will use it instead of sendbird one!");
            id = engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile, "");
        }
    }
    int userId = 0;
    try {
        // stoi reads leading digits, so "12ab" gives 12. Text without a number and values too
        // large for an int throw, and the id becomes 0.
        userId = std::stoi(id);
    } catch (...) {
        userId = 0;
    }
    ShowDeveloperLine(userId, "");

    auto* api = ApiManager::Instance.Get();
    bool fetched = false;
    if (api) {
        auto got = co_await api->GetUser(userId);
        if (got.Success && got.Payload) {
            fetched = true;
            user = *got.Payload;
            GameData::myUser = *got.Payload;
            // A join this phone left half done (killed between its writes) is finished before
            // "HasRelation", which names the joined relation, is rewritten from the user record.
            bool completed = co_await PairingManager::CompleteHalfDoneJoin();
            // The finished join is read back from GameData::myUser, so the controller's own user
            // does not keep the record as it was before the join.
            if (completed && GameData::myUser) {
                engine::Log::Info("[get user] a half-done join was completed");
                user = *GameData::myUser;
            }
        }
    }
    if (!fetched) {
        engine::Log::Error("Fail to get the user data for some reason!");
        // After a failed fetch the restore goes on with a user already in memory, without
        // reloading partner, relation or photo. With none it must end here, because the lines
        // below dereference myUser.
        if (!GameData::myUser) co_return;
    } else {
        co_await RestorePartnerAndRelation(fromSettings, reUploadPic);
        co_await RestoreOwnPhoto();
    }

    // The couple's points.
    auto partnerId = PartnerIdOf(GameData::myUser);
    int own = GameData::myUser->data ? GameData::myUser->data->xPoints : 0;
    // With 120 own points and 80 of the partner, xPoints is 120 and the combined total 200.
    // Without a partner id both are 120. With a partner id but no partner record, both totals and
    // the display stay as they were, rather than showing half a couple.
    if (partnerId && GameData::myPartner) {
        xPoints = own;
        combainedXPoints = own + (GameData::myPartner->data ? GameData::myPartner->data->xPoints : 0);
        UpdateXPointsUI(0);
    } else if (!partnerId) {
        xPoints = combainedXPoints = own;
        UpdateXPointsUI(0);
    }

    // Tested first, so a couple already remembered on this device skips the second partner fetch
    // in ConfirmCouple. Both parts are required: the stored key alone does not count once the user
    // record names no partner.
    if (engine::Prefs::HasKey(PrefKeys::HasCouple) && partnerId) {
        // A couple this device already knows: straight to the home page.
        if (!forceChat) {
            // forceChat only holds back the main page; the landing screen is switched off below
            // either way.
            if (auto* ui = UIManager::Instance.Get()) ui->CreatePageMain();
        }
        object().SetActive(false);
    } else if (GameData::myRelation && GameData::myRelation->user2.value_or(0) == 0) {
        // The account's own relation, still waiting for a partner, ends the restore here; a
        // retired one goes on to the finish, which unpairs this phone too.
        if (GameData::myRelation->active) co_return;
    } else if (partnerId) {
        co_await ConfirmCouple();
    } else {
        // Reached when the user record names no partner and there is no relation with an open
        // second place. The page has to exist before InitHomePage can be called on it.
        CreateHomePageIfMissing();
        if (auto* home = HomePage::Instance.Get()) home->InitHomePage(false);
    }
    co_await FinishRestore(fromLogin);
}

// Needs GameData::myUser to be set. It stops at the first piece that cannot be had and keeps what
// was stored up to then, so a failed relation request still leaves the partner in place.
engine::Task<void> LandingManager::RestorePartnerAndRelation(bool fromSettings, bool reUploadPic) {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    // This reference into the shared user is used only before the first co_await; the later steps
    // go back to GameData::myUser.
    const auto& me = *GameData::myUser;
    int relationId = me.data ? me.data->relation : 0;
    // Written even without a relation, as "0", so an older relation id does not linger on the
    // device.
    engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(relationId));
    if (reUploadPic) UpdateUserAndPicSendbird(me, pathProfileImg);
    // The emptiness test keeps an account with an empty name from matching when no developer name
    // is configured.
    if (auto name = AppSettings::DeveloperAccountName(); !name.empty() && me.name && *me.name == name) {
        if (auto* canvas = debuggerCanvas.Get()) canvas->SetActive(false);
    }
    if (fromSettings) {
        if (auto* settings = SettingsPageManager::Instance.Get()) settings->ReOpenSettings();
    }
    auto partnerId = PartnerIdOf(GameData::myUser);
    // Without a partner the relation is not requested either, so GameData::myRelation keeps
    // whatever it held before.
    if (!partnerId || !api) co_return;

    // Awaited before partnerSprite is read further down; ConfirmCouple keeps the same order.
    co_await GetSendbirdUser(*partnerId);
    auto partner = co_await api->GetUser(*partnerId);
    if (!partner.Success || !partner.Payload) co_return;
    GameData::myPartner = *partner.Payload;
    engine::Log::Debug("partner: {}", engine::json::ToJson(*partner.Payload));
    if (auto* main = MainManager::Instance.Get()) {
        if (!main->object().activeSelf()) main->object().SetActive(true);
    } else if (auto* ui = UIManager::Instance.Get()) {
        ui->CreatePageMain();
    }
    // The fetched record has just replaced myPartner whole, so the picture must be put on it
    // afterwards.
    GameData::myPartner->profileImg = partnerSprite;
    if (auto* store = GlobalDataStore::Instance.Get()) store->partnerProfilePhoto = partnerSprite;

    auto relation = co_await api->GetRelation(relationId);
    // A relation with id 0 counts as none, and the relation held so far is kept.
    if (!relation.Success || !relation.Payload || relation.Payload->id == 0) co_return;
    GameData::myRelation = *relation.Payload;
    engine::Log::Info("[get user] get the relation if we have partner");
    ShowDeveloperLine(GameData::myUser->id,
                      GlobalDataStore::WhichUserInRelation() != 0 ? ", UserB" : ", UserA");
    CreateHomePageIfMissing();
    if (auto* home = HomePage::Instance.Get()) home->InitHomePage(fromSettings);
    if (GameData::myRelation->user2.value_or(0) != 0) {
        engine::Log::Info("Remake patner!");
        if (!GameData::myPartner) {
            VelmorClass::User bare;
            int mine = GameData::myUser->id;
            // The partner is the side that is not this user: for users 7 and 9, user 7 gets 9 and
            // user 9 gets 7. The test above guarantees that user2 holds a value.
            bare.id = GameData::myRelation->user1 == mine ? *GameData::myRelation->user2
                                                          : GameData::myRelation->user1;
            GameData::myPartner = bare;
        }
        if (!oneSignalIsUp) InitialOneSignal();
    }
}

// Takes the photo from the device file, or else from the chat profile. If neither yields one, the
// user's profileImg is set to an empty picture, while the store keeps a photo it already has.
engine::Task<void> LandingManager::RestoreOwnPhoto() {
    auto self = co_await engine::Bind(this);
    VelmorClass::Picture picture;
    // The existence of the file decides the source. A file that cannot be read or decoded leaves
    // the picture empty and does not lead to the download.
    if (!pathProfileImg.empty() && engine::DataFolder::Exists(pathProfileImg)) {
        engine::Log::Info("Profile Picture grab it from device path: {}", pathProfileImg);
        if (auto bytes = engine::DataFolder::ReadBytes(pathProfileImg)) {
            auto decoded = engine::media::DecodeImage(std::span<const uint8_t>(bytes->data(), bytes->size()));
            if (decoded.Ok())
                picture = std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(
                    std::make_shared<engine::media::Texture>(std::move(*decoded.value))));
        }
    } else if (!sendBirdDown) {
        const auto& current = Chat().CurrentUser();
        if (current && current->profileUrl.size() > 2) {
            auto download = co_await HttpUtility::GetTextureAsync(current->profileUrl);
            if (download.Success && download.Texture) {
                // The saved copy lets the next restore take the device branch. The downloaded
                // texture is used even when it cannot be encoded or there is no path to save it
                // to.
                if (auto png = engine::media::EncodePng(*download.Texture);
                    png.Ok() && !pathProfileImg.empty()) {
                    engine::DataFolder::Write(pathProfileImg, *png.value);
                    engine::Log::Info("Profile Picture Save new pic to storage");
                }
                picture =
                    std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(download.Texture));
            }
        }
    }
    // Checked again because the download above suspends, and the shared user may be gone by the
    // time it resumes.
    if (!GameData::myUser) co_return;
    GameData::myUser->profileImg = picture;
    if (auto* store = GlobalDataStore::Instance.Get()) {
        if (!store->clientProfilePhoto) store->SetClientProfilePhoto(picture);
        store->clientName = GameData::myUser->name.value_or("");
    }
}

// A partner this device has not confirmed yet: the partner id is taken from the relation, the
// partner is fetched and "HasCouple" remembers it.
engine::Task<void> LandingManager::ConfirmCouple() {
    auto self = co_await engine::Bind(this);
    // The caller comes here only with a partner id, which guarantees that both the user and its
    // data exist. Changes through this reference land in GameData::myUser, where FinishRestore
    // reads the partner id.
    auto& data = *GameData::myUser->data;
    if (const auto& relation = GameData::myRelation) {
        int mine = GameData::myUser->id;
        // In a relation of users 7 and 9, user 9 gets 7 and user 7 gets 9. Without a relation the
        // partner id from the user record stands.
        if (relation->user2 && *relation->user2 == mine) {
            data.partnerId = relation->user1;
        } else {
            data.partnerId = relation->user2;
        }
    }
    int partnerId = data.partnerId.value_or(0);
    co_await GetSendbirdUser(partnerId);
    if (auto* api = ApiManager::Instance.Get()) {
        auto partner = co_await api->GetUser(partnerId);
        // HasCouple is written only after a successful fetch. After a failed one the home page
        // opens all the same, and the key stays unset for a later restore to try again.
        if (partner.Success && partner.Payload) {
            engine::Log::Info("Database get my partner!");
            GameData::myPartner = *partner.Payload;
            if (auto* ui = UIManager::Instance.Get()) ui->CreatePackMain();
            if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
            GameData::myPartner->profileImg = partnerSprite;
            if (auto* store = GlobalDataStore::Instance.Get()) store->partnerProfilePhoto = partnerSprite;
            if (!engine::Prefs::HasKey(PrefKeys::HasCouple))
                engine::Prefs::SetString(PrefKeys::HasCouple, std::to_string(partnerId));
        }
    }
    if (auto* ui = UIManager::Instance.Get()) ui->CreatePageMain();
    object().SetActive(false);
}

engine::Task<void> LandingManager::FinishRestore(bool fromLogin) {
    auto self = co_await engine::Bind(this);
    if (auto* home = HomePage::Instance.Get()) home->CalculateCoupleLevel(-1);
    // Stored before the unpairing below, so the partner of a couple that is about to end is
    // recorded too. Without a partner id the earlier value stays.
    if (auto partnerId = PartnerIdOf(GameData::myUser))
        engine::Prefs::SetInt(PrefKeys::LastPartnerId, *partnerId);
    if (GameData::myRelation && !GameData::myRelation->active) {
        // A relation retired while the phone was away: this phone unpairs too.
        if (auto* main = MainManager::Instance.Get()) {
            main->ForceUnpairedAfterOpen("");
        } else if (auto* ui = UIManager::Instance.Get()) {
            ui->CreatePageMain();
            // Looked up again because the manager was missing before CreatePageMain ran.
            if (auto* created = MainManager::Instance.Get()) created->ForceUnpairedAfterOpen("");
        }
        // A retired relation ends here, so the push permission prompt is skipped even after a
        // login.
        co_return;
    }
    if (fromLogin) {
        co_await engine::Delay(500);
        NotificationManager::Push().PromptForPushPermission();
        engine::Log::Warning("oneSignal Native from login");
    }
}

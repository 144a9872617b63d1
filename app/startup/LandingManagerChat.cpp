// The landing controller's chat user: connecting as the account, the partner's photo, the
// user's nickname and photo on the chat service, and the second connect after sign-up.
#include "app/chat/ChatManager.h"
#include "app/core/AddressableManager.h"
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/HttpUtility.h"
#include "app/core/PrefKeys.h"
#include "app/home/MainManager.h"
#include "app/kit/ProfileUI.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/AlphaGroup.h"

namespace {

// Chat() and ResetChat() both work on this one slot through the reference, so a client dropped by
// one is gone for the other. It starts empty and is filled on the first Chat() call.
std::unique_ptr<engine::chat::ChatClient>& ChatSlot() {
    static std::unique_ptr<engine::chat::ChatClient> client;
    return client;
}

// Takes the texture by value: LoadPicture moves its decoded one in without a copy, while
// PartnerPhotoQuery passes a shared const texture, which is copied so that the sprite owns its
// own.
VelmorClass::Picture SpriteOf(engine::media::Texture texture) {
    return std::make_shared<engine::media::Sprite>(
        engine::media::Sprite::Whole(std::make_shared<engine::media::Texture>(std::move(texture))));
}

// The picture in a file of the data folder, decoded by content; nothing when absent or unreadable.
VelmorClass::Picture LoadPicture(const std::string& path) {
    auto bytes = engine::DataFolder::ReadBytes(path);
    if (!bytes) return nullptr;
    auto decoded = engine::media::DecodeImage(std::span<const uint8_t>(bytes->data(), bytes->size()));
    if (!decoded.Ok()) return nullptr;
    return SpriteOf(std::move(*decoded.value));
}

}  // namespace

// The returned reference lasts only until ResetChat() or a changed address destroys the client, so
// call Chat() at each use instead of keeping the result.
engine::chat::ChatClient& LandingManager::Chat() {
    static std::string address;
    auto& client = ChatSlot();
    // One client per service address: a test that moves the world gets a client of its own.
    if (!client || address != engine::Settings::ChatBaseUrl()) {
        address = engine::Settings::ChatBaseUrl();
        client = std::make_unique<engine::chat::ChatClient>(address);
    }
    return *client;
}

// With the slot empty, the next Chat() builds a new client even when the address is unchanged.
void LandingManager::ResetChat() { ChatSlot().reset(); }

// Starts a new run and forgets the success of the last one. If run 3 is still connecting when this
// returns 4, its late success calls its own callback but leaves firstLoginSuccess false for run 4.
int LandingManager::BeginConnectionRun() {
    firstLoginSuccess = false;
    return ++connectionRun_;
}

void LandingManager::ConnectToSendbird(std::string id, ChatUserCallback user) {
    // The run number is taken now, not on completion, so that Connected can tell whether another
    // run began in the meantime.
    int run = connectionRun_;
    if (chatConnector) {
        // The connector may answer after this object is gone; the handle then yields null and the
        // caller's callback is not called.
        engine::Handle<LandingManager> self(this);
        chatConnector(std::move(id), [self, run, user](std::optional<ChatUser> chatUser) {
            if (auto* me = self.Get()) me->Connected(run, std::move(chatUser), std::nullopt, user);
        });
        return;
    }
    ConnectTask(run, std::move(id), std::move(user));
}

engine::Task<void> LandingManager::ConnectTask(int run, std::string id, ChatUserCallback user) {
    auto self = co_await engine::Bind(this);
    auto result = co_await Chat().Connect(std::move(id));
    // Connected decides between success and failure by the chat user alone. The error text only
    // feeds its log, and "no answer" stands for a failure that brought no details.
    std::optional<std::string> error;
    if (!result.Ok()) error = result.error ? result.error->message : std::string("no answer");
    Connected(run, result.value, error, user);
}

// One connect's completion. A success counts for the connection run that made it; a failure
// after a success of the same run calls nothing, while a failure of a later run still reaches
// its callback (so that run can fall back to going on without chat).
void LandingManager::Connected(int run, std::optional<ChatUser> chatUser, std::optional<std::string> error,
                               const ChatUserCallback& user) {
    if (chatUser) {
        if (run == connectionRun_) firstLoginSuccess = true;
        user(std::move(chatUser));
        return;
    }
    // The attempt figures are read for the log only: gaveUp adds two warnings and does not change
    // whether the callback runs. Without an AddressableManager the attempt counts as 0.
    auto* loop = AddressableManager::Instance.Get();
    int attempt = loop ? loop->attempt : 0;
    bool gaveUp = loop && loop->GetUser && attempt >= loop->attemptNumber;
    engine::Log::Info("SendBird Load user fail : {} with attempt: {} and get user: {}", error.value_or(""),
                      attempt, loop && loop->GetUser ? "True" : "False");
    if (gaveUp) {
        engine::Log::Warning("SendBird Down show the app! with result: ");
        const auto& current = Chat().CurrentUser();
        engine::Log::Warning("SendBird current user: {}", current ? current->userId : std::string("none"));
    }
    // Both conditions are needed. If run 3 fails after run 4 has succeeded, the numbers differ and
    // the callback of run 3 still gets its empty answer.
    if (firstLoginSuccess && run == connectionRun_) return;
    user(std::nullopt);
}

engine::Task<void> LandingManager::GetSendbirdUser(int useriwant) {
    auto self = co_await engine::Bind(this);
    // A photo file already on the device saves asking the chat service. Even if that file can't be
    // decoded, the earlier partnerSprite stays and PartnerPhotoArrived still runs, so a waiting
    // paired screen opens.
    if (!pathPartnerImg.empty() && engine::DataFolder::Exists(pathPartnerImg)) {
        engine::Log::Info("grab partner image from device: {}", pathPartnerImg);
        if (auto picture = LoadPicture(pathPartnerImg)) partnerSprite = picture;
        PartnerPhotoArrived();
    } else {
        // Not awaited: the check below normally sees only a sprite that was there before, which is
        // why PartnerPhotoQuery stores its own result in GlobalDataStore again.
        PartnerPhotoQuery(useriwant);
    }
    if (partnerSprite) {
        if (auto* store = GlobalDataStore::Instance.Get()) store->partnerProfilePhoto = partnerSprite;
        engine::Log::Info("[getting partner image] got it and save it in the GlobalData");
    }
}

// The partner's chat user, asked for on its own: it completes after GetSendbirdUser returned.
engine::Task<void> LandingManager::PartnerPhotoQuery(int useriwant) {
    auto self = co_await engine::Bind(this);
    std::vector<std::string> ids{std::to_string(useriwant)};
    auto users = co_await Chat().GetUsers(std::move(ids));
    if (!users.Ok()) {
        engine::Log::Info("Load User Fail : {}", users.error ? users.error->message : std::string());
        co_return;
    }
    if (!users.value || users.value->empty()) co_return;
    std::string url = users.value->front().profileUrl;
    std::shared_ptr<const engine::media::Texture> texture;
    // An address of two characters or fewer counts as no photo and is not downloaded;
    // UpdateChatUserTask uses the same limit.
    if (url.size() > 2) {
        auto download = co_await HttpUtility::GetTextureAsync(url);
        if (download.Success) texture = download.Texture;
    }
    // Kept as a PNG so that the next GetSendbirdUser finds the file and skips the query. A failed
    // encoding only loses this copy; the photo is still shown.
    if (!pathPartnerImg.empty() && texture) {
        if (auto png = engine::media::EncodePng(*texture); png.Ok())
            engine::DataFolder::Write(pathPartnerImg, *png.value);
    }
    if (!url.empty() && texture) {
        engine::Log::Debug("Profile url: {}", url);
        partnerSprite = SpriteOf(*texture);
        PartnerPhotoArrived();
        engine::Log::Info("last line in Pair apartner");
    } else if (url.empty()) {
        PartnerPhotoArrived();
    }
    if (partnerSprite) {
        if (auto* store = GlobalDataStore::Instance.Get()) store->partnerProfilePhoto = partnerSprite;
    }
}

// Ends a photo lookup, with or without a picture. The paired screen opens from here only while
// waitForPairingdata is set, and OpenPairedScreen clears it, so a later arrival refreshes the
// photo without opening the screen again.
void LandingManager::PartnerPhotoArrived() {
    if (partnerSprite && GameData::myPartner) {
        engine::Log::Info("Reset the profile Pic");
        GameData::myPartner->profileImg = partnerSprite;
    }
    if (auto* store = GlobalDataStore::Instance.Get()) store->ResignAllPartnerProfilePic();
    if (waitForPairingdata) OpenPairedScreen();
}

void LandingManager::OpenPairedScreen() {
    waitForPairingdata = false;
    auto* store = GlobalDataStore::Instance.Get();
    // A name of a single character is not taken over; clientName then keeps its earlier value.
    if (store && GameData::myUser && GameData::myUser->name && GameData::myUser->name->size() > 1)
        store->clientName = *GameData::myUser->name;
    if (store && GameData::myUser && GameData::myUser->profileImg) {
        engine::Log::Info("HERE");
        store->SetClientProfilePhoto(GameData::myUser->profileImg);
    }
    SetupFinishPairedCanvasGroup();
    if (auto* paired = FinishPairCanvasGroup.Get()) paired->SetActive(true);
    if (auto* welcome = LandingCanvasGroup.Get()) {
        // The welcome screen stays active and is only made transparent, so its input has to be
        // switched off as well; the two screens below are deactivated outright.
        if (auto* group = welcome->GetComponent<engine::AlphaGroup>()) {
            group->alpha = 0;
            group->interactable = group->blocksRaycasts = false;
        }
    }
    for (auto* screen : {CreateProfileCanvasGroup.Get(), StageOfRelationshipAndInterestCanvasGroup.Get()}) {
        if (screen) screen->SetActive(false);
    }
}

void LandingManager::UpdateUserAndPicSendbird(std::optional<VelmorClass::User> /*theUser*/,
                                              std::optional<std::string> filePath) {
    // Returning here also skips the account save at the end of UpdateChatUserTask, not just the
    // chat update.
    if (sendBirdDown) return;
    UpdateChatUserTask(std::move(filePath));
}

engine::Task<void> LandingManager::UpdateChatUserTask(std::optional<std::string> filePath) {
    auto self = co_await engine::Bind(this);
    VelmorClass::Picture local;
    engine::chat::UserUpdateParams params;
    // Three cases follow. A path to an existing file uploads its bytes, a path without a file
    // sends the nickname alone, and no path at all keeps the photo address the chat user has now,
    // if there is one.
    bool uploading = filePath && engine::DataFolder::Exists(*filePath);
    if (uploading) {
        local = LoadPicture(*filePath);
        engine::Log::Info("[SandBird] creating sbf image file before updating from path: {}", *filePath);
        params.profileImageBytes = engine::DataFolder::ReadBytes(*filePath);
        params.profileImageName = "profilePic.jpeg";
        engine::Log::Info("[SandBird] sbf file created: {}", params.profileImageName);
    } else if (filePath) {
        engine::Log::Info("[Sendbird update] Updating user with filepath: {}", *filePath);
    }
    if (GameData::myUser && GameData::myUser->name) params.nickname = *GameData::myUser->name;
    if (!filePath) {
        const auto& current = Chat().CurrentUser();
        if (current && current->profileUrl.size() > 2) {
            // The present address is sent back so that a change of name alone names the same photo
            // again.
            params.profileImageUrl = current->profileUrl;
        } else {
            engine::Log::Info("[SendBird] Remove profile pic!");
        }
    }
    // Not awaited, so the account is saved below whether or not the chat service accepts the
    // change. The task takes its parameters by value and does not depend on this frame.
    ChatUserUpdated(params, local, uploading);
    // A removed photo stays removed on the partner's phone until a new one is uploaded.
    if (GameData::myUser) {
        // Cleared before UpdateUser so that the saved account carries it. Without an upload the
        // flag is saved as it stands.
        if (uploading && GameData::myUser->data) GameData::myUser->data->deleteMyProfileImage = false;
        if (auto* api = ApiManager::Instance.Get()) {
            auto saved = co_await api->UpdateUser(*GameData::myUser);
            (void)saved;
        }
    }
}

engine::Task<void> LandingManager::ChatUserUpdated(engine::chat::UserUpdateParams params,
                                                   VelmorClass::Picture local, bool uploaded) {
    auto self = co_await engine::Bind(this);
    auto result = co_await Chat().UpdateCurrentUserInfo(std::move(params));
    // Name and photo reach the store only after the service has accepted them; on failure the app
    // goes on showing the earlier ones.
    if (!result.Ok()) {
        if (result.error) engine::Log::Info("{}: {}", result.error->codeName, result.error->message);
        co_return;
    }
    auto* store = GlobalDataStore::Instance.Get();
    if (!store) co_return;
    if (GameData::myUser && GameData::myUser->name) store->clientName = *GameData::myUser->name;
    // local is empty when nothing was uploaded, and also when the uploaded file couldn't be
    // decoded here. The photo of the account is shown in both cases, and no picture message goes
    // out.
    if (local) {
        store->SetClientProfilePhoto(local);
        if (auto* chat = ChatManager::Instance.Get(); chat && uploaded) chat->UpdateProfilePicMessage();
    } else {
        engine::Log::Info("[Sendbird update] user don't have image in the server!");
        if (GameData::myUser) store->SetClientProfilePhoto(GameData::myUser->profileImg);
    }
    // Comes last, once the store holds the new name and photo.
    store->ResignAllUserProfilePic();
}

// The one further connect after sign-up. user.id must already be that of the created account.
// Success and failure share the steps at the end, so the overlay goes away and the app continues
// either way.
void LandingManager::SendBirdTryAgain() {
    engine::Handle<LandingManager> self(this);
    ConnectToSendbird(std::to_string(user.id), [self](std::optional<ChatUser> chatUser) {
        auto* me = self.Get();
        if (!me) return;
        if (!chatUser) {
            if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
            sendBirdDown = true;
            engine::Log::Warning("Continue without Sendbird");
        } else if (sendBirdDown) {
            engine::Log::Warning("Continue without Sendbird");
        } else {
            engine::Log::Debug("SendBird connect to server after create the user! : {}", chatUser->nickname);
            engine::Log::Debug("SendBird connect to server after create the user ID! : {}", chatUser->userId);
        }
        if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
        if (auto* main = MainManager::Instance.Get()) {
            if (auto* avatar = main->mainProfilePic.Get()) avatar->Resign();
        }
        // Set after a failed connect too: it says that the attempt is over, while sendBirdDown
        // tells whether chat can be used.
        me->connectedToSendBird = true;
        // The file alone is not enough: hasProfilePic must be set as well, otherwise no path is
        // passed and nothing is uploaded.
        bool photo =
            engine::DataFolder::Exists(me->pathProfileImg) && GameData::hasProfilePic && !sendBirdDown;
        me->UpdateUserAndPicSendbird(me->user,
                                     photo ? std::optional<std::string>(me->pathProfileImg) : std::nullopt);
    });
}

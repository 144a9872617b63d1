#include "app/core/AddressableManager.h"

#include <chrono>

#include "app/chat/ChatManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/PrefKeys.h"
#include "app/games/MakingGameManager.h"
#include "app/games/PackContainerManager.h"
#include "app/startup/IconList.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

void AddressableManager::ReadChatSwitches() {
    attemptNumber = EconomyServices::RemoteInt("sendBirdAttempts");
    LandingManager::sendBirdDown = EconomyServices::RemoteBool("sendBirdDown");
}

void AddressableManager::InstantIt() {
    // The switches are read first, so any connection started by the loading sees them.
    ReadChatSwitches();
    LoadAddressable();
}

void AddressableManager::LoadAddressable() {
    if (loading_) return;
    loading_ = true;
    LoadTask();
}

engine::Task<void> AddressableManager::LoadTask() {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[App Steps] Addressable loading");
    double started = engine::Time::realtimeSinceStartup;
    bool reuse = !loaded_.empty() && loaded_.size() == assetReference.size();
    if (!reuse) {
        loaded_.clear();
        for (size_t i = 0; i < assetReference.size(); ++i) {
            std::optional<Loaded> got;
            for (size_t retry = 0;; ++retry) {
                Loaded result;
                if (loadAsset) {
                    result = co_await loadAsset(assetReference[i]);
                } else {
                    result = co_await LoadFromCatalogue(assetReference[i]);
                }
                if (result.ok && result.instantiate) {
                    got = std::move(result);
                    break;
                }
                engine::Log::Error("LGS Failed to load addressable object!");
                if (!result.error.empty()) engine::Log::Error(result.error);
                if (retry >= retryDelaysMs.size()) break;
                co_await engine::Delay(retryDelaysMs[retry]);
            }
            if (!got) {
                loading_ = false;
                if (auto* landing = LandingManager::Instance.Get()) landing->ShowNoConnection();
                co_return;
            }
            engine::Log::Info("[App Steps] Addressable loaded");
            loaded_.push_back(got->instantiate);
        }
    }
    int created = 0;
    for (size_t i = 0; i < loaded_.size(); ++i) {
        if (reuse) engine::Log::Info("Reusing already loaded addressable at index {}", i);
        if (loaded_[i](object())) {
            ++created;
        } else {
            engine::Log::Error("Loaded addressable at index {} is not a screen object", i);
        }
    }
    if (reuse) {
        engine::Log::Info("LGS Addressable Loaded Success and have user: {}",
                          engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile) ? "True" : "False");
    }
    loading_ = false;
    if (created < static_cast<int>(loaded_.size())) co_return;
    isLoaded = true;
    if (engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile)) {
        GetSendBirdUser(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile, ""), false, false);
    }
    SetUISprites();
    engine::Log::Info("Load addressable Elapsed time: {} seconds",
                      engine::Time::realtimeSinceStartup - started);
}

namespace {

void Dress(engine::Image* image, const IconList& icons, const char* name) {
    if (!image) return;
    if (auto entry = icons.GetSprite(name, "LandingIcons"); entry && entry->icon) {
        image->SetSprite(entry->icon);
    } else {
        engine::Log::Warning("icon \"{}\" is not in the catalogue", name);
    }
}

}  // namespace

void AddressableManager::SetUISprites() {
    if (auto* icons = IconList::Instance.Get()) {
        if (auto* landing = LandingManager::Instance.Get()) {
            Dress(landing->pairIcons.Get(), *icons, "pairIcons");
            Dress(landing->shareCode.Get(), *icons, "shareCode");
            for (auto& h : landing->pairingPopupHearts) Dress(h.Get(), *icons, "pairingPopupHearts");
            for (auto& h : landing->pairedPopupHearts) Dress(h.Get(), *icons, "pairedPopupHearts");
        }
        if (auto* chat = ChatManager::Instance.Get())
            Dress(chat->inChateSticker.Get(), *icons, "inChatSticker");
        if (auto* game = MakingGameManager::Instance.Get()) Dress(game->backGround.Get(), *icons, "quizBG");
    }
    if (auto* packs = PackContainerManager::Instance.Get()) packs->MakeSingleton();
}

void AddressableManager::ReleaseAddressable() {
    if (!loaded_.empty()) loaded_.pop_back();
}

void AddressableManager::GetSendBirdUser(std::string myUserId, bool fromSettings, bool fromLogin) {
    int run = ++run_;
    GetUser = false;
    attempt = 0;
    restoresThisRun = 0;
    ReadChatSwitches();
    engine::Log::Info("[App Steps] SB connecting..");
    if (LandingManager::sendBirdDown) {
        // The chat service is declared down: go on without chat, and do not try it this run.
        GetUser = true;
        Restore(run, "0000", fromSettings, fromLogin, false);
        engine::Log::Error("SendBird Down from RC and we using fake user");
        return;
    }
    ConnectionRun(run, std::move(myUserId), fromSettings, fromLogin);
}

engine::Task<void> AddressableManager::ConnectionRun(int run, std::string myUserId, bool fromSettings,
                                                     bool fromLogin) {
    auto self = co_await engine::Bind(this);
    attempt = 1;
    engine::Log::Info("Sendbird connecting attempt: {}", attempt);
    Connect(run, 1, myUserId, fromSettings, fromLogin);
    while (run == run_ && !GetUser) {
        co_await engine::Delay(kAttemptIntervalMs);
        if (run != run_ || GetUser) break;
        ++attempt;
        engine::Log::Info("Sendbird connecting attempt: {}", attempt);
        Connect(run, attempt, myUserId, fromSettings, fromLogin);
        if (attempt >= attemptNumber && !GetUser) GetUser = true;
    }
}

void AddressableManager::Connect(int run, int attemptNo, std::string myUserId, bool fromSettings,
                                 bool fromLogin) {
    engine::Handle<AddressableManager> me(this);
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return;
    landing->ConnectToSendbird(myUserId, [me, run, attemptNo, myUserId, fromSettings,
                                          fromLogin](std::optional<LandingManager::ChatUser> user) {
        auto* self = me.Get();
        if (!self || run != self->run_) return;  // superseded by a newer run
        int last = std::max(self->attemptNumber, 2);
        if (user) {
            self->GetUser = true;
            bool reUpload = attemptNo == 1 && user->profileUrl.empty();
            if (self->restoresThisRun == 0) self->Restore(run, myUserId, fromSettings, fromLogin, reUpload);
            engine::Log::Info("SendBird connected and get the user: {}", user->nickname);
            if (attemptNo == 1) engine::Log::Info("[App Steps] SB connected");
            return;
        }
        if (attemptNo == 1 && last > 1) {
            engine::Log::Info("SendBird Fail to connect");
            return;
        }
        engine::Log::Info("SendBird Fail to connect and attempt: {}", attemptNo);
        if (attemptNo >= last && self->restoresThisRun == 0) {
            self->Restore(run, "0000", fromSettings, fromLogin, false);
            engine::Log::Error("SendBird Failed to connect and we using fake user");
        }
    });
}

void AddressableManager::Restore(int run, std::string chatUser, bool fromSettings, bool fromLogin,
                                 bool reUploadPic) {
    if (run != run_ || restoresThisRun > 0) return;
    ++restoresThisRun;
    if (auto* landing = LandingManager::Instance.Get()) {
        landing->LoadUserAfterConnectedToSendBird(std::move(chatUser), fromSettings, fromLogin, reUploadPic);
    }
}

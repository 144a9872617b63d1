/*
 * Loads the start-up screens, connects the chat user and then has the account restored through the
 * landing hooks. LoadAddressable starts one LoadOne per asset, Created counts the finished ones,
 * and the last one starts GetSendBirdUser if a profile is stored. Two numbers guard the
 * asynchronous work: load_ for asset loads and run_ for chat connections. Late results carry the
 * number they were started with and are dropped when it no longer matches. Connection attempts and
 * their callbacks share GetUser and restoresThisRun, which a new run resets.
 */
#include "app/core/AddressableManager.h"

#include <chrono>

#include "app/core/EconomyServices.h"
#include "app/core/PrefKeys.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

void AddressableManager::ReadChatSwitches() {
    attemptNumber = EconomyServices::RemoteInt("sendBirdAttempts");
    sendBirdDown = EconomyServices::RemoteBool("sendBirdDown");
}

void AddressableManager::InstantIt() {
    // The switches are read first, so any connection started by the loading sees them.
    ReadChatSwitches();
    LoadAddressable();
}

void AddressableManager::LoadAddressable() {
    if (loading_) return;
    loading_ = true;
    engine::Log::Info("[App Steps] Addressable loading");
    int load = ++load_;
    created_ = 0;
    reused_ = false;
    loadStarted_ = engine::Time::realtimeSinceStartup;
    // Resizing keeps the entries already loaded, which LoadOne then reuses instead of fetching
    // them again.
    loaded_.resize(assetReference.size());
    if (assetReference.empty()) {
        // With no assets there is no LoadOne to report back, so the load is finished by hand:
        // created_ becomes 1, which is not below 0.
        Created(load);
        return;
    }
    for (size_t i = 0; i < assetReference.size(); ++i) LoadOne(load, i);
}

engine::Task<void> AddressableManager::LoadOne(int load, size_t index) {
    auto self = co_await engine::Bind(this);
    if (!loaded_[index]) {
        std::optional<Loaded> got;
        // With delays of 2000, 4000 and 8000 ms there are four tries: retry 0, 1 and 2 wait after
        // failing, and retry 3 gives up.
        for (size_t retry = 0;; ++retry) {
            Loaded result;
            if (loadAsset) {
                result = co_await loadAsset(assetReference[index]);
            } else {
                result = co_await LoadFromCatalogue(assetReference[index]);
            }
            if (load != load_) co_return;
            if (result.ok && result.instantiate) {
                got = std::move(result);
                break;
            }
            engine::Log::Error("LGS Failed to load addressable object!");
            if (!result.error.empty()) engine::Log::Error(result.error);
            if (retry >= retryDelaysMs.size()) break;
            co_await engine::Delay(retryDelaysMs[retry]);
            if (load != load_ || !loading_) co_return;
        }
        if (!got) {
            // The first asset to give up ends the load; the others' late completions are ignored.
            if (!loading_) co_return;
            // Clearing loading_ lets LoadAddressable start again; entries that did load stay in
            // loaded_ and are reused then.
            loading_ = false;
            ++load_;
            if (landing.showNoConnection) landing.showNoConnection();
            co_return;
        }
        engine::Log::Info("[App Steps] Addressable loaded");
        loaded_[index] = got->instantiate;
        lastLoaded_ = index;
    } else {
        reused_ = true;
        engine::Log::Info("Reusing already loaded addressable at index {}", index);
    }
    if (loaded_[index](object())) {
        Created(load);
    } else {
        engine::Log::Error("Loaded addressable at index {} is not a screen object", index);
    }
}

void AddressableManager::Created(int load) {
    if (load != load_) return;
    // For three assets the first two calls return here and the third finishes the load.
    if (++created_ < assetReference.size()) return;
    if (reused_) {
        engine::Log::Info("LGS Addressable Loaded Success and have user: {}",
                          engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile) ? "True" : "False");
    }
    loading_ = false;
    isLoaded = true;
    if (engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile)) {
        GetSendBirdUser(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile, ""), false, false);
    }
    SetUISprites();
    engine::Log::Info("Load addressable Elapsed time: {} seconds",
                      engine::Time::realtimeSinceStartup - loadStarted_);
}

void AddressableManager::SetUISprites() {
    if (landing.setUISprites) landing.setUISprites();
}

void AddressableManager::ReleaseAddressable() {
    // Only that one entry is emptied, so the next load fetches it again and can reuse the rest.
    // The bounds test covers an empty loaded_.
    if (lastLoaded_ < loaded_.size()) loaded_[lastLoaded_] = nullptr;
}

void AddressableManager::GetSendBirdUser(std::string myUserId, bool fromSettings, bool fromLogin) {
    int run = ++run_;
    GetUser = false;
    attempt = 0;
    restoresThisRun = 0;
    if (landing.beginConnectionRun) landing.beginConnectionRun();
    ReadChatSwitches();
    engine::Log::Info("[App Steps] SB connecting..");
    if (sendBirdDown) {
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
    // With attemptNumber 3 and no answer, attempts go out at about 0, 6 and 12 seconds, and the
    // third ends the loop. A value of 0 or 1 still gives a second attempt, because the limit is
    // tested only after it.
    while (run == run_ && !GetUser) {
        co_await engine::Delay(kAttemptIntervalMs);
        if (run != run_ || GetUser) break;
        ++attempt;
        engine::Log::Info("Sendbird connecting attempt: {}", attempt);
        Connect(run, attempt, myUserId, fromSettings, fromLogin);
        // Here GetUser means that no more attempts are made, not that a user was found; the
        // callbacks still decide the restore.
        if (attempt >= attemptNumber && !GetUser) GetUser = true;
    }
}

void AddressableManager::Connect(int run, int attemptNo, std::string myUserId, bool fromSettings,
                                 bool fromLogin) {
    // A handle is captured instead of this, since the answer can arrive after the manager is gone.
    engine::Handle<AddressableManager> me(this);
    if (!landing.connectToSendbird) return;
    landing.connectToSendbird(myUserId, [me, run, attemptNo, myUserId, fromSettings,
                                         fromLogin](std::optional<engine::chat::ChatUser> user) {
        auto* self = me.Get();
        if (!self || run != self->run_) return;  // superseded by a newer run
        // Matches ConnectionRun, which makes at least two attempts when the first gets no user: 0
        // or 1 gives 2, and 5 stays 5.
        int last = std::max(self->attemptNumber, 2);
        if (user) {
            self->GetUser = true;
            // A picture upload is asked for only when the first attempt succeeds and the chat user
            // has no picture.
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
    // Raised before the hand-over, so a callback that arrives during it cannot restore a second
    // time.
    ++restoresThisRun;
    if (landing.loadUserAfterConnectedToSendBird) {
        landing.loadUserAfterConnectedToSendBird(std::move(chatUser), fromSettings, fromLogin, reUploadPic);
    }
}

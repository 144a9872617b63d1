#pragma once
// Brings the app from a fetched configuration to the loading of the account: loads the start-up
// screens from the asset catalogue, creates one instance of each, then (with an account stored)
// connects the chat user, retrying every 6 s, and hands over to the account restore. The assets
// load concurrently; each instance is created as its own load completes, so start-up waits for
// the slowest asset rather than for the sum.
//
// The account is restored at most once per connection run: with the real id after the first
// success, or with "0000" (no chat this run) after the last failure or at once when the chat
// service is declared down. A new run (sign-in, account switch) supersedes the running one,
// whose late callbacks are then ignored.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/chat/ChatClient.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

class AddressableManager : public engine::Behaviour {
  public:
    // One loaded start-up asset: creates its screen object under `parent`.
    struct Loaded {
        bool ok = false;
        std::string error;
        std::function<engine::SceneObject*(engine::SceneObject& parent)> instantiate;
    };
    // The asset catalogue's loader; attached at start-up, scripted by tests.
    static inline std::function<engine::Task<Loaded>(std::string key)> loadAsset;
    static inline std::vector<int> retryDelaysMs{2000, 4000, 8000};
    // Loads a start-up screen from the engine's asset catalogue (the loader unless another is attached).
    static engine::Task<Loaded> LoadFromCatalogue(std::string key);
    static constexpr int kAttemptIntervalMs = 6000;

    static inline engine::Handle<AddressableManager> Instance;

    // The remote "sendBirdDown" switch as last read: on, the app goes on without chat
    // (LandingManager::sendBirdDown is this switch).
    static inline bool sendBirdDown = false;

    using ChatUserCallback = std::function<void(std::optional<engine::chat::ChatUser>)>;
    // What the loader asks of the landing controller, which stands above this folder: the chat
    // connection of a run, the account restore after it, the no-connection screen and the
    // pictures of the created screens. The landing controller installs them when it wakes
    // (app/startup/LandingManagerShell.cpp); each step does nothing before.
    struct LandingSteps {
        void (*showNoConnection)();
        void (*beginConnectionRun)();
        // Connects the chat client as `id`; `user` gets the chat user, or nothing on failure.
        void (*connectToSendbird)(std::string id, ChatUserCallback user);
        void (*loadUserAfterConnectedToSendBird)(std::string myUserId, bool fromSettings, bool fromLogin,
                                                 bool reUploadPic);
        // Puts the icon catalogue's pictures into the created screens (app/startup/StartupSprites).
        void (*setUISprites)();
    };
    static inline LandingSteps landing{};

    std::vector<std::string> assetReference;
    bool isLoaded = false;
    bool GetUser = false;
    int attempt = 0;
    int attemptNumber = 0;
    // Account restores started by the running connection run (never above one).
    int restoresThisRun = 0;

    void Awake() override { Instance = this; }

    // Called when a non-empty configuration arrives: reads the chat switches, loads the assets.
    void InstantIt();
    void LoadAddressable();
    // Connects the chat user `myUserId` and restores the account once per run.
    void GetSendBirdUser(std::string myUserId, bool fromSettings, bool fromLogin);
    void SetUISprites();
    // Forgets the last asset that loaded.
    void ReleaseAddressable();
    // Forgets every load (a fresh process).
    static void ResetLoads() { loaded_.clear(); }

  private:
    // Loads (or reuses) entry `index` and creates its instance as soon as it is in.
    engine::Task<void> LoadOne(int load, size_t index);
    // Counts one created instance; the last one of the run finishes the loading.
    void Created(int load);
    engine::Task<void> ConnectionRun(int run, std::string myUserId, bool fromSettings, bool fromLogin);
    void ReadChatSwitches();
    void Connect(int run, int attemptNo, std::string myUserId, bool fromSettings, bool fromLogin);
    void Restore(int run, std::string chatUser, bool fromSettings, bool fromLogin, bool reUploadPic);

    int run_ = 0;
    bool loading_ = false;
    // The running load: its number, its count of created instances, its start time and whether
    // it reused an earlier load.
    int load_ = 0;
    size_t created_ = 0;
    double loadStarted_ = 0;
    bool reused_ = false;
    static inline size_t lastLoaded_ = 0;
    // Loads survive a reload of the scene, by entry: the next run creates its instances from them.
    static inline std::vector<std::function<engine::SceneObject*(engine::SceneObject&)>> loaded_;
};

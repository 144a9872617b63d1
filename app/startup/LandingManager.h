#pragma once
// The landing controller: starts the app, restores a stored account or signs a user in, and
// holds the small operations every screen shares. This file carries what the backend services
// call of it; its own flows are built with the start-up subsystem.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/LudraAnalyticsManager.h"
#include "app/core/RequestBodies.h"
#include "engine/chat/ChatClient.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/json/Field.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class SlidesSwipe;
class OnBoardAnimation;

class LandingManager : public engine::Behaviour {
  public:
    // Request bodies of the account look-ups.
    using UserID = RequestBodies::UserID;
    using RelationID = RequestBodies::RelationID;
    using AppleId = RequestBodies::AppleId;
    using FacebookId = RequestBodies::FacebookId;
    using Email = RequestBodies::Email;
    using RelationForGetOpenPoll = RequestBodies::RelationForGetOpenPoll;

    using ChatUser = engine::chat::ChatUser;
    using ChatUserCallback = std::function<void(std::optional<ChatUser>)>;
    // Replaces the chat service's client for connections (tests script the answers with it).
    static inline std::function<void(std::string, ChatUserCallback)> chatConnector;
    // The chat service's client of this run (made on first use, at the settings' address).
    static engine::chat::ChatClient& Chat();
    // Drops the chat client (its event loop ends); the next use makes a new one.
    static void ResetChat();

    static inline engine::Handle<LandingManager> Instance;
    static inline std::string currentScreen = "Main";
    static inline bool sendBirdDown = false;
    static inline bool forceChat = false;
    static inline bool gamesLoaded = false;

    int appBuild = 0;
    bool checkedAppVersion = false;
    bool pairingPageOpen = false;
    bool navShown = false;
    int restoresStarted = 0;
    // The last restore asked for: its chat user and flags (the restore itself reads them).
    std::string lastRestoredChatUser;
    bool lastRestoreFromSettings = false;
    bool lastRestoreFromLogin = false;
    bool lastRestoreReUploadPic = false;

    engine::Handle<engine::SceneObject> debuggerCanvas;
    // Pictures of the pairing screens, dressed from the icon catalogue once the assets are in.
    engine::Handle<engine::Image> pairIcons;
    engine::Handle<engine::Image> shareCode;
    std::vector<engine::Handle<engine::Image>> pairingPopupHearts;
    std::vector<engine::Handle<engine::Image>> pairedPopupHearts;
    engine::Handle<engine::SceneObject> noConnectionCanvas;
    engine::Handle<engine::SceneObject> LandingCanvasGroup;
    engine::Handle<engine::Button> reOpenAppButton;

    void Awake() override;

    // Connects the chat client as `id`; `user` gets the chat user, or nothing on failure.
    void ConnectToSendbird(std::string id, ChatUserCallback user);
    // Restores the account once the chat connection settled ("0000": no chat this run).
    void LoadUserAfterConnectedToSendBird(std::string myUserId, bool fromSettings, bool fromLogin,
                                          bool reUploadPic);

    // The common analytics parameters: "first", "userCountry", "playingLanguage", "paired",
    // "sessionCount".
    static LudraAnalyticsManager::Params GetEventNormalParameters();

    void EnableNav();
    void DisableNav();
    void GoToPairingPage();
    void OpenPairingSplash(bool open);
    // The no-connection screen with its reload button: the app's one way out of a start-up that
    // cannot reach its services.
    void ShowNoConnection();
    bool noConnectionShown = false;
    // Reloads the scene, which starts the app over (in the next frame).
    void ReOpenApp();

    // Each flow below keeps its members in its own block and its code in its own file
    // (LandingManager<Flow>.cpp, screens in <Flow>View.cpp).

    // ---- start-up and version gate ----

    // ---- account restore ----

    // ---- chat user connection ----

    // ---- sign-in sheet and outside accounts ----

    // ---- onboarding questionnaire ----

    // ---- account creation ----

    // ---- profile photos ----

    // ---- catalogue loading ----

    // ---- couple experience points and levels ----

    // ---- connectivity watchdog and forced update ----
    // Builds the no-connection screen (hidden) with its reload button under `parent`.
    void BuildNoConnectionScreen(engine::SceneObject& parent);

    // ---- intro slides, welcome carousel and onboarding animations ----
    // The welcome carousel's pictures, one per slide (the splash reveal fills them).
    std::vector<engine::Handle<engine::Image>> carouselImages;
    engine::Handle<SlidesSwipe> slidesSwipe;
    // The welcome screen's start button.
    engine::Handle<engine::Button> finishLandingBtn;
    engine::Handle<OnBoardAnimation> onBoardAnimation;
    // Builds the welcome screen (`LandingCanvasGroup`): the intro carousel, its page dots and the
    // start button.
    void BuildWelcomeScreen(engine::SceneObject& parent);

    // ---- legal texts and developer aids ----

    // ---- pairing sheet, bottom bar and landing floating panels ----

  private:
    static engine::Task<void> ConnectTask(std::string id, ChatUserCallback user);
    bool reopenWired_ = false;

    // Private members, by flow as above.
    // ---- start-up and version gate (private) ----
    // ---- account restore (private) ----
    // ---- sign-in sheet (private) ----
    // ---- onboarding and account creation (private) ----
    // ---- profile photos (private) ----
    // ---- watchdog, intro and animations (private) ----
    // ---- pairing sheet and bottom bar (private) ----
};

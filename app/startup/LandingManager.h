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
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "app/core/VelmorClass.h"
#include "engine/core/Task.h"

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
    // The partner photo the landing screens show; cleared with the partner.
    VelmorClass::Picture partnerSprite;

    // ---- chat user connection ----
    // Loads the partner's chat user (nickname, profile image address).
    engine::Task<void> GetSendbirdUser(int partnerId);

    // ---- sign-in sheet and outside accounts ----

    // ---- onboarding questionnaire ----
    engine::Handle<engine::SceneObject> CreateProfileCanvasGroup;
    engine::Handle<engine::SceneObject> StageOfRelationshipAndInterestCanvasGroup;
    // The press animation of a button.
    void OutroButtonAnimation(engine::Button& button);
    // Records the visible landing screen before a change.
    void SelectLastCanvas();
    // Empties the questionnaire's answers.
    void EmptyAllOnboardingSlots();

    // ---- account creation ----

    // ---- profile photos ----
    // The cached partner photo in the persistent data folder.
    static inline std::string pathPartnerImg = "/partnerPic.jpeg";

    // ---- catalogue loading ----
    // Reloads the games and the couple's histories.
    void GetAllGamesForAllSubcats();

    // ---- couple experience points and levels ----
    int xPoints = 0;
    int combainedXPoints = 0;
    int lastCombainedXP = 0;
    // Recomputes and shows the couple's points after a caller has added `added` to xPoints.
    void UpdateXPointsUI(int added);

    // ---- connectivity watchdog and forced update ----

    // ---- intro slides, welcome carousel and onboarding animations ----

    // ---- legal texts and developer aids ----

    // ---- pairing sheet, bottom bar and landing floating panels ----
    // The sheet's own-code field, partner-code field, pair button and popups.
    engine::Handle<engine::TextInput> myCodeInput;
    engine::Handle<engine::TextInput> myPartnerInput;
    engine::Handle<engine::SceneObject> PairingButton;
    engine::Handle<engine::SceneObject> PopupConnecting;
    engine::Handle<engine::SceneObject> PopupPairingFaild;
    // The paired screen's texts.
    engine::Handle<engine::Label> pairingConnectingText;
    engine::Handle<engine::Label> connectedText;
    engine::Handle<engine::Label> areYouText;
    engine::Handle<engine::Label> pairingCTAText;
    // Set by a pairing run; the partner photo's arrival fills the paired screen again.
    bool waitForPairingdata = false;
    // Closes the pairing sheet or the current landing floating panel.
    void CloseFloating();
    // Fills the paired screen with both names and photos and wires its close buttons.
    void SetupFinishPairedCanvasGroup();
    // Resets the pairing sheet after an unpairing.
    void ResetLanding();
    void RedDotChatDisable();
    void UpdateHasRelationPlayerPrefs(std::string value);
    void UpdateHasCouplePlayerPrefs(std::string value);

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

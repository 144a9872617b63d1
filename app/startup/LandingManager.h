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
#include "app/core/VelmorClass.h"
#include "engine/chat/ChatClient.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/json/Field.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"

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

    // The three questionnaire screens (welcome, then these, then account creation).
    engine::Handle<engine::SceneObject> CreateProfileCanvasGroup;                   // name, photo, gender
    engine::Handle<engine::SceneObject> StageOfRelationshipAndInterestCanvasGroup;  // how long, status
    engine::Handle<engine::SceneObject> InterestPanelCanvasGroup;                   // interests, finish
    // Screens of the neighbouring flows that the questionnaire hides (their views fill them).
    engine::Handle<engine::SceneObject> PartnerCodeCanvasGroup, FinishPairCanvasGroup, ConfirmPairCanvasGroup;
    engine::Handle<engine::SceneObject> LoginPanelCanvasGroup, CreateAccountCanvasGroup;
    engine::Handle<engine::Button> finishLandingBtn;  // the welcome screen's start button
    // The screen BackScreen returns to, and a step counter that is only logged.
    engine::Handle<engine::SceneObject> lastCanvas;
    int screenNumber = 0;

    // Step 1: name, photo, gender.
    engine::Handle<engine::TextInput> myNameInputField;
    engine::Handle<engine::Label> myNameInput;  // what the name field shows
    engine::Handle<engine::TextInput> selfIdInputField;
    engine::Handle<engine::Button> confirmCreateProfileBtn;
    engine::Handle<engine::Image> profilePicImg;
    engine::Handle<engine::Button> selectProfilePicBtn, selectProfilePicSmallBtn;
    engine::Handle<engine::SceneObject> SelectImageUIGO;  // the photo source chooser
    engine::Handle<engine::Button> closeSelectImageUI, selectImageFromGallry, selectImageFromCamera;
    // Labels of the female, male and other gender buttons (the button is each label's parent).
    std::vector<engine::Handle<engine::Label>> allGenderButtonsText;
    engine::Handle<engine::SceneObject> fillOptionsHint;
    // Step 2: how long together and the relationship status.
    engine::Handle<engine::Slider> relationAgeSlider;
    engine::Handle<engine::Label> relationAgeText;
    engine::Handle<engine::Label> relationShipStatus;
    engine::Handle<engine::Button> confirmRelationStatusBtn;
    engine::Handle<engine::SceneObject> fillOptionsHint1;
    // Step 3: tile i under interestController stands for interest i (0 communication, 1 older,
    // 2 bedroom, 3 deeper, 4 fun, 5 finance).
    engine::Handle<engine::SceneObject> interestController;
    engine::Handle<engine::Button> finishUp;
    engine::Handle<engine::SceneObject> fillOptionsHint2;

    // The answers and the sign-up fields account creation sends.
    std::string username;
    std::string country;
    std::string platform = "Android";
    std::string selectedGender = "Prefer not to tell";
    std::string gender;
    std::string relationshipAge;
    std::optional<std::string> appleId, facebookId, email;
    VelmorClass::Picture userProfilePicImg;
    // Only the interests the person picked, in the order picked.
    std::vector<int> selectedInterests;
    // The soft gate: a confirm with nothing set on its step shows the hint once.
    bool userSetInformation = false;
    // Each first answer earns points once while the controller lives.
    bool nameChanged = false, genderSelected = false, relationSlided = false;

    // Builds the three questionnaire screens under `root` and wires their controls.
    void BuildOnboarding(engine::SceneObject& root);
    // The press animation: the "PressButton" trigger on the animator of the button's parent.
    static void OutroButtonAnimation(engine::Button* button);
    // Gives `holder` the animator OutroButtonAnimation plays (a short press to 0.96 and back).
    static void AddPressAnimation(engine::SceneObject& holder);

    engine::Routine GoNextFromFirstPage();
    void OnBoardingNameChanged();
    void CheckMyNameInputField();
    void SelectGender(std::string genderValue);
    engine::Routine RelationshipStatus();
    void RelationAgeSliderOnChange();
    engine::Routine OpenInterestPanel();
    void SelectInterest(int interestIndex);
    void OpenStageOfRealationship();
    // The status picker's arrows: one page back (-1) or on (1), around the list.
    void MoveStatusPicker(int step);
    int statusPage = 0;
    void SelectLastCanvas();
    void BackScreen();
    void ResetProfileCreatePage();
    void EmptyAllOnboardingSlots();
    // The sign-in paths' hand-over for an outside account with no active account on the service:
    // the name and ids prefilled, then step 1.
    void StartOnboardingPrefilled(std::string name, std::optional<std::string> outsideAppleId,
                                  std::optional<std::string> outsideFacebookId,
                                  std::optional<std::string> outsideEmail);
    // The age text of a slider value (about 0 to 100).
    static std::string AgeText(float value);
    // The analytics goal words of the picked interests ("communication,fun,").
    static std::string GoalsText(const std::vector<int>& interests);

    // ---- account creation ----

    // Turns the answers into an account and its own relation, then shows the pairing code.
    // Fire-and-forget; one run at a time. 0 is the developer path.
    void GoSubmitCreateName(int StageOfRealationship);
    bool accountCreationRunning = false;
    // The account being built (sent to the service), then the account made.
    VelmorClass::User user;
    bool connectAfterRegister = false;
    bool connectedToSendBird = false;
    // The failure message on the interest screen, and the pairing page's note while the
    // service has not given a code yet.
    engine::Handle<engine::Label> createAccountFailedText;
    engine::Handle<engine::Label> codeOnItsWayText;
    // The page that shows the new account's own code.
    engine::Handle<engine::SceneObject> pairingCodePanel;
    void BuildPairingCodePanel(engine::SceneObject& root);

    // ---- profile photos ----

    // ---- catalogue loading ----

    // ---- couple experience points and levels ----
    int xPoints = 0;
    bool statsChanged = false;

    // ---- connectivity watchdog and forced update ----

    // ---- intro slides, welcome carousel and onboarding animations ----

    // ---- legal texts and developer aids ----

    // ---- pairing sheet, bottom bar and landing floating panels ----
    engine::Handle<engine::TextInput> myCodeInput;

  private:
    static engine::Task<void> ConnectTask(std::string id, ChatUserCallback user);
    bool reopenWired_ = false;

    // Private members, by flow as above.
    // ---- start-up and version gate (private) ----
    // ---- account restore (private) ----
    // ---- sign-in sheet (private) ----
    // ---- onboarding and account creation (private) ----
    void WireStepOne();
    void AwardOnboardingPoints();
    void ShowInterestTileSelected(int index, bool selected);
    void SetFinishLabel(const std::string& term, bool iconShown, float x);
    engine::Task<void> CreateAccountTask(int stageOfRelationship);
    engine::Task<void> RandomCodePath();
    engine::Task<bool> CreateRelationFor(int userId);
    void AccountCreationFailed();
    void ShowOwnCode(const std::string& code);
    engine::Routine ShowCodeWhenItComes();
    void OnChatUserAfterCreate(std::optional<ChatUser> user);
    // ---- profile photos (private) ----
    // ---- watchdog, intro and animations (private) ----
    // ---- pairing sheet and bottom bar (private) ----
};

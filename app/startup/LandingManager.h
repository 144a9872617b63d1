#pragma once
// The landing controller: starts the app, restores a stored account or signs a user in, and
// holds the small operations every screen shares. This file carries what the backend services
// call of it; its own flows are built with the start-up subsystem.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AddressableManager.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/RequestBodies.h"
#include "app/core/Shell.h"
#include "app/core/VelmorClass.h"
#include "engine/chat/ChatClient.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/device/OutsideSignIn.h"
#include "engine/json/Field.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/push/PushClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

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
    // The remote "sendBirdDown" switch, which the asset loader reads (AddressableManager's).
    static inline bool& sendBirdDown = AddressableManager::sendBirdDown;
    static inline bool forceChat = false;
    static inline bool gamesLoaded = false;

    int appBuild = 0;
    bool checkedAppVersion = false;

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
    void Start() override;
    void Update() override;
    // Fills in what app/core asks of the floors above it: the asset loader's steps, the remote
    // configuration's screens and the store's screen flows (LandingManagerShell.cpp).
    static void InstallCoreHooks();

    // Connects the chat client as `id`; `user` gets the chat user, or nothing on failure (but
    // nothing once a connect of the same connection run has succeeded).
    void ConnectToSendbird(std::string id, ChatUserCallback user);
    // Starts a connection run (the start-up loop, a sign-in, the settings reload): its first
    // success is judged on its own, whatever earlier runs did. Returns the run's number.
    int BeginConnectionRun();
    // Restores the account once the chat connection settled ("0000": no chat this run).
    void LoadUserAfterConnectedToSendBird(std::string myUserId, bool fromSettings, bool fromLogin,
                                          bool reUploadPic);

    // The helpers every screen shares are Shell's (app/core/Shell.h); these names forward to it.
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

    // Builds the landing screens under `root` (the scene's "Landing" canvas): the welcome screen
    // here; each flow adds its own screens from its view file.
    void BuildScreens(engine::SceneObject& root);
    // The controller's start steps: the fourteen main categories, the
    // bottom bar hidden, the buttons wired once. The page shell runs them again on demand.
    void StartUp();
    // Runs once both the remote configuration and the start-up assets are in: an outdated build
    // opens the forced-update page, an up-to-date one starts InitializeApp.
    void CheckAppVersion();
    // Records the app start, hides the onboarding screens and takes the stored-account or the
    // new-install path once the geolocation look-up has answered.
    engine::Task<void> InitializeApp();
    // Asks the geolocation service where the user is; never fails its caller.
    engine::Task<void> GetUserInfo();
    // The preference defaults of a start ("IOSRequest" when absent, "OpenPoll").
    void StorePreferenceDefaults();
    // Reloads nothing: deletes every preference and quits after 1 s.
    void RemoveAllPrefs();
    void CloseTheApp();
    void UpdateTheApp();
    void HideFirstLoading();
    void GetStart();

    bool appUpToDate = false;
    bool isFirstSession = true;
    bool oneSignalIsUp = false;
    engine::Handle<engine::Button> loginPanelButton;
    engine::Handle<engine::Label> LoginText;
    // Push set-up: waits for the device's push subscription id and writes it into the account.
    engine::Task<void> InitialOneSignal();

    // ---- account restore ----
    // The partner photo the landing screens show; cleared with the partner.
    VelmorClass::Picture partnerSprite;

    // Runs the restore of an account after the chat connection settled; one runs at a time.
    engine::Task<void> RestoreTask(std::string myUserId, bool fromSettings, bool fromLogin, bool reUploadPic);
    bool restoring = false;

    // ---- chat user connection ----
    // The partner's photo: from its cache file, else from the chat service (completes later).
    engine::Task<void> GetSendbirdUser(int useriwant);
    // Sends the user's nickname and photo to the chat service; saves the account regardless.
    void UpdateUserAndPicSendbird(std::optional<VelmorClass::User> theUser,
                                  std::optional<std::string> filePath);
    // The second connect after sign-up.
    void SendBirdTryAgain();
    // A connect of the running connection loop has succeeded (each loop run starts it false).
    bool firstLoginSuccess = false;

    // ---- sign-in sheet and outside accounts ----
    // Builds the login sheet and the create-account screen under `root` (SignInView.cpp).
    void BuildSignIn(engine::SceneObject& root);
    // The login sheet: open at y = 0, parked at y = -2500; the blur layer behind it.
    engine::Handle<engine::RectTransform> floatingLogin;
    engine::Handle<engine::Button> floatingLoginClose;
    engine::Handle<engine::Image> backgroundBlure;
    engine::Handle<engine::Button> appleLoginButton, facebookLoginButton, emailLoginButton;
    // The create-account screen: the e-mail field, its error line and its continue button.
    engine::Handle<engine::TextInput> emailInputText;
    engine::Handle<engine::Label> emailErrorText;
    engine::Handle<engine::Button> emailContinueButton;
    // The Apple sign-in client where the platform offers it; advanced once per frame.
    std::unique_ptr<engine::device::AppleAuthManager> _appleAuthManager;

    void OpenLoginFloating();
    void OpenLoginPanel() { OpenLoginFloating(); }
    void CloseLoginFloating();
    void OpenCreateAccountPanel();
    // E-mail sign-up: a well-formed address leads to onboarding step 1; nothing is signed in.
    void CheckAndSignUpWithEmail();
    engine::Task<bool> CheckEmailIdExisted(std::string emailId);
    // The address rule: the whole text, at most kMaxEmailLength characters, a local part of word
    // characters, dots and hyphens, "@", one domain label, then labels of two or three characters.
    static bool IsValidEmail(const std::string& text);
    static constexpr size_t kMaxEmailLength = 254;
    void SignInWithApple();
    // The account bound to the outside id, active or not; its id is stored as the account to
    // restore only when it is active.
    engine::Task<std::optional<VelmorClass::User>> CheckAppleIdExisted(std::string appleId);
    void SignInWithFB();
    void SetInit();
    void OnHideLudra(bool isGameShow);
    void FbLogin();
    void AuthCallResult(engine::device::FacebookLoginResult result);
    engine::Task<std::optional<VelmorClass::User>> CheckFacebookIdExisted(std::string facebookId);

    // ---- onboarding questionnaire ----

    // The three questionnaire screens (welcome, then these, then account creation).
    engine::Handle<engine::SceneObject> CreateProfileCanvasGroup;                   // name, photo, gender
    engine::Handle<engine::SceneObject> StageOfRelationshipAndInterestCanvasGroup;  // how long, status
    engine::Handle<engine::SceneObject> InterestPanelCanvasGroup;                   // interests, finish
    // Screens of the sign-in flow that the questionnaire hides (its views fill them).
    engine::Handle<engine::SceneObject> LoginPanelCanvasGroup, CreateAccountCanvasGroup;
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
    // Labels of the female, male and other gender buttons (the button, a kit::ChoicePill, is each
    // label's parent).
    std::vector<engine::Handle<engine::Label>> allGenderButtonsText;
    engine::Handle<engine::SceneObject> fillOptionsHint;
    // Step 2: how long together and the relationship status.
    engine::Handle<engine::Slider> relationAgeSlider;
    engine::Handle<engine::Label> relationAgeText;
    engine::Handle<engine::Label> relationShipStatus;
    engine::Handle<engine::Button> confirmRelationStatusBtn;
    engine::Handle<engine::SceneObject> fillOptionsHint1;
    // Step 3: tile i (a kit::InterestTile) under interestController stands for interest i
    // (0 communication, 1 older, 2 bedroom, 3 deeper, 4 fun, 5 finance).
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
    // The press animation and its animator (Shell::OutroButtonAnimation, kit::AddPressAnimation).
    static void OutroButtonAnimation(engine::Button* button);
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
    // Shows or hides a screen; a shown screen also gets its alpha group back, which a hide by
    // fading (the start-up hides the landing screens that way) leaves transparent.
    static void ShowScreen(const engine::Handle<engine::SceneObject>& screen, bool shown);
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

    // The stage-and-interests panel: toggles for the relationship stage and the interests, saved
    // to an existing account. No questionnaire step opens it.
    std::vector<engine::Handle<engine::Toggle>> relationshipStages, interests;
    int relationshipStage = 0;
    std::vector<int> listOfInterests;
    engine::Handle<engine::Button> skipInterestAndStageBtn;
    void OpenInterestAndRelationStagePanel();
    void SkipInterest();
    engine::Task<void> SubmitInterest();
    void SelectRelationshipStage(int stageId);
    void SelectInterests(int interest);

    // ---- account creation ----

    // Turns the answers into an account and its own relation, then shows the pairing code.
    // Fire-and-forget; one run at a time. 0 is the developer path.
    void GoSubmitCreateName(int StageOfRealationship);
    bool accountCreationRunning = false;
    // Whether this run gave the account's 5 points (taken back when the account is not made).
    bool creationAwarded = false;
    // The account being built (sent to the service), then the account made.
    VelmorClass::User user;
    bool connectedToSendBird = false;
    // The failure message on the interest screen, and the pairing page's note while the
    // service has not given a code yet.
    engine::Handle<engine::Label> createAccountFailedText;
    engine::Handle<engine::Label> codeOnItsWayText;
    void ShowCodeOnItsWay(bool shown);

    // ---- profile photos ----
    // (The photo, its buttons and the source chooser are step 1's, built with the questionnaire.)
    // The cropper's screen, up while the device's cropper is open.
    engine::Handle<engine::SceneObject> cropperView;
    // Set when the person chose the cropper's replace action; cleared only by a successful crop.
    bool doReplace = false;
    // The readable copy of the last picture loaded for the photo.
    std::shared_ptr<engine::media::Texture> myTexture;
    // The last picked source picture.
    std::string profileImgPath;
    // The own photo file ("/profilePic.jpeg" in the data folder).
    std::string pathProfileImg;

    // Builds the cropper's screen (hidden) under `parent`.
    void BuildCropperScreen(engine::SceneObject& parent);
    void OpenSelectImageUI();
    void CloseSelectImageUI();
    // Picks a picture from the camera or the gallery, crops it square and saves it as the own
    // photo (JPEG, quality 75). Fire-and-forget; `maxSize` is not used (the full size is kept).
    void PickImage(int maxSize, bool camera);
    // The square crop of `tex`; none when the crop was cancelled or replaced.
    static engine::Task<std::shared_ptr<engine::media::Sprite>> CropTexture2Sprite(
        std::shared_ptr<engine::media::Texture> tex);
    static std::shared_ptr<engine::media::Texture> createReadabeTexture2D(
        const engine::media::Texture& texture2d);
    // A sprite of the whole texture, pivot at the bottom-left corner, 100 pixels per unit.
    static std::shared_ptr<engine::media::Sprite> Texture2Sprite(
        std::shared_ptr<const engine::media::Texture> texture2D);
    // A texture of exactly the sprite's pixels: its own texture when the sprite covers it whole.
    static std::shared_ptr<const engine::media::Texture> textureFromSprite(
        const engine::media::Sprite& sprite);
    // Downloads a picture (3 s time-out) and keeps the bytes as received in `saveto`; none on a
    // failed download or a body that is no picture (then nothing is written).
    engine::Task<std::shared_ptr<engine::media::Sprite>> LoadSprite(std::string url, std::string saveto);
    // Writes the bytes on a worker thread; false when the write failed.
    static engine::Task<bool> SaveTextureInBackground(std::vector<std::uint8_t> tex, std::string path);
    // A cached photo file decoded by its content (JPEG or PNG whatever the name); none when it is
    // absent or no picture.
    static std::shared_ptr<engine::media::Sprite> ReadPhotoFile(const std::string& path);

    // ---- catalogue loading ----
    // Loads the topics and groups them by main category, then starts the game step.
    engine::Task<void> LoadCatAndTopic();
    // Loads the games, hangs them under their topics, then marks what each partner answered.
    void GetAllGamesForAllSubcats();
    bool loadCatIsUp = false;

    // ---- couple experience points and levels ----
    // One couple level: the couple points it needs, lowest level first.
    struct CoupleLevel {
        std::string name;
        int targetXPoints = 0;
    };
    // The badges of one level: the golden popup's, the popup's inner one and the dashboard's.
    struct CoupleLevelIcon {
        std::shared_ptr<engine::media::Sprite> golden, normalInside, normalOutside;
    };
    int xPoints = 0;           // this user's points
    int combainedXPoints = 0;  // the couple's points
    int lastCombainedXP = 0;   // the couple's points at the previous update
    // A golden popup is owed: it opens when the home screen next shows.
    bool showGoldenPopup = false;
    // The level the golden popup open or owed now celebrates (-1: none). A couple whose level falls
    // below it (an unpair resets the points) is never shown it: it is withdrawn.
    int goldenPopupLevel = -1;
    // The 5 points for the relationship stage were granted (account creation grants them while unset).
    bool statsChanged = false;
    std::vector<engine::Handle<engine::Label>> xPointsUIText;
    std::vector<CoupleLevel> coupleLevels = DefaultCoupleLevels();
    std::vector<CoupleLevelIcon> coupleLevelIcon;
    static std::vector<CoupleLevel> DefaultCoupleLevels();
    // The highest level index whose target `points` reach (0 when none).
    int LevelOf(int points) const;
    // Closes the golden popup, open or owed, that celebrates a level above the couple's `level`.
    void WithdrawGoldenPopupAbove(int level);

    // Recomputes the couple's points, shows them on every label, saves them and opens the golden
    // popup at a new level. Returns at once; a non-zero `xp` replaces xPoints.
    void UpdateXPointsUI(int xp);
    void AddXP();
    void RelationShipStatus(std::string s);

    // The golden milestone popup (GoldenPopupView.cpp): the reached level's badge and name.
    void BuildGoldenPopup(engine::SceneObject& root);
    void OpenGoldenPopup();
    void CloseGoldenPopup();
    engine::Handle<engine::SceneObject> goldenPopup;
    engine::Handle<engine::Image> goldenPopupBadge;
    engine::Handle<engine::Label> goldenPopupLevelText;
    engine::Handle<engine::Button> goldenPopupClose;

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

    // ---- legal texts (LandingManagerLegal.cpp) and developer aids (LandingManagerDev.cpp) ----
    // The legal text panel (LegalView.cpp): the privacy policy or the terms, scrolling.
    void BuildLegalPanel(engine::SceneObject& root);
    std::string txtPrivacy, txtTerms;  // read from content/legal/ when the panel is built
    engine::Handle<engine::SceneObject> termsPrivacyPanel;
    engine::Handle<engine::Label> titleTermPrivacyTMP;
    engine::Handle<engine::Label> textTermPrivacyTMP;
    engine::Handle<engine::Button> backFromTermPrivacyBtn;
    // "privacy" or "terms"; another text keeps the panel's content and title.
    void ClickTermsPrivacy(std::string str);
    // Fades the panel out over 0.25 s, then hides it and empties its content. Fire-and-forget.
    void BackFromTermPrivacy();

    // Developer aids act only while the settings' "dev.aids" is on. The console follows the
    // remote "debugger" switch and the hidden console button.
    int openCount = 0;
    bool consolePopupShown = false;
    engine::Handle<engine::SceneObject> debugerCanvas;
    void OnOffInAppConsole();
    // With aids on and "dev.testAccountId" set: signs that account in as the Space key does,
    // storing it as the account to restore. Returns whether it acted.
    bool DeveloperTestSignIn();
    // With aids on and "dev.testAppleId" set: restores that account for this run only.
    void TestingLogin(std::string userID);
    // With aids on: a throwaway account with a random name and a blank photo, made at once on the
    // developer path of account creation.
    void MakeRandomUser();
    // The developer account name switches the developer canvas off.
    void CheckDeveloperAccountName(const std::string& name);

    // ---- pairing sheet, bottom bar and landing floating panels ----
    // Builds the pairing sheet, its popups and the paired screen under `root` (PairingSheetView.cpp).
    void BuildPairingSheet(engine::SceneObject& root);
    // Builds the pairing controller with the pairing animation under `root`: "pairing_connected"
    // turns the connecting popup into "connected" and then shows the paired screen; "repairing"
    // sets the popup back for the next join.
    void BuildPairingController(engine::SceneObject& root);
    // Builds the bottom bar with its four tabs and the chat tab's unread dot (BottomBarView.cpp).
    void BuildBottomBar(engine::SceneObject& root);

    // The cached partner photo ("/partnerPic.jpeg" in the data folder), handed to the join.
    std::string pathPartnerImg;
    engine::Handle<engine::SceneObject> PartnerCodeCanvasGroup;
    engine::Handle<engine::SceneObject> FinishPairCanvasGroup;
    engine::Handle<engine::SceneObject> ConfirmPairCanvasGroup;
    engine::Handle<engine::SceneObject> PopupCodeSent;
    engine::Handle<engine::SceneObject> PopupConnecting;
    engine::Handle<engine::SceneObject> PopupPairingFaild;
    engine::Handle<engine::Button> skipPairFromSplashBtn;
    engine::Handle<engine::TextInput> myCodeInput;
    engine::Handle<engine::TextInput> myPartnerInput;
    engine::Handle<engine::Button> selectPartnerCodeInputBTN;
    engine::Handle<engine::Button> paringBtn;
    std::array<engine::Handle<engine::Button>, 2> skipPairingBtn;  // [0] closes the sheet, [1] skips
    engine::Handle<engine::Image> finishPairedMyProfileImg;
    engine::Handle<engine::Image> finishPairedPartnerProfileImg;
    engine::Handle<engine::Label> finishPairedMyNameTmp;
    engine::Handle<engine::Label> finishPairedPartnerNameTmp;
    engine::Handle<engine::Label> myShortNameTmp;
    engine::Handle<engine::Label> partnerShortNameTmp;
    engine::Handle<engine::Button> closeCompletePairedBtn;
    engine::Handle<engine::SceneObject> blankProfilePicFinishPairObj;
    engine::Handle<engine::SceneObject> blankPartnerProfilePicFinishPairObj;
    engine::Handle<engine::Button> shareMyPairLink;
    engine::Handle<engine::Button> shareMyPairCode;
    engine::Handle<engine::Button> tryAgainPairingBtn;
    bool connectAfterRegister = false;
    std::array<engine::Handle<engine::Button>, 2> goHomeCodeSent;
    engine::Handle<engine::SceneObject> PairingButton;
    // Texts of the connecting popup that the pairing animation changes.
    engine::Handle<engine::Label> pairingConnectingText;
    engine::Handle<engine::Label> connectedText;
    engine::Handle<engine::Label> areYouText;
    engine::Handle<engine::Label> pairingCTAText;
    // Set at the end of a join until the partner's photo has filled the paired screen.
    bool waitForPairingdata = false;

    // Bottom bar and floating panels (LandingManagerNav.cpp, LandingManagerFloating.cpp,
    // LandingManagerRedDot.cpp; BottomBarView.cpp builds the bar).
    engine::Handle<engine::SceneObject> nav;
    engine::Handle<engine::RectTransform> currentfloating;
    engine::Handle<engine::RectTransform> floatingPairing;
    engine::Handle<engine::SceneObject> newChatRedDot;

    // True while the pairing sheet is on screen or sliding.
    bool PairingSheetOpen() const;
    void CheckingPartnerCodeInput();
    void SelectPartnerCode();
    void SkipPairing(bool fromSkip);
    void TryAgainToPairing();
    void SharePairingLink();
    void SharePairingCode();
    void WaitingToPair();
    void GoHomeCodeSent();
    void SetupFinishPairedCanvasGroup();
    void NewPartnerNotification();
    void FinishPairingEvent();
    void ResetLanding();
    void ResetMyCodeInput(std::string s);
    void UpdateHasRelationPlayerPrefs(std::string s);
    void UpdateHasCouplePlayerPrefs(std::string s);
    // Incoming links are not read: a code inside a shared link never reaches the sheet.
    void onDeepLinkActivated(std::string /*url*/) {}
    // Opens the share sheet with `text`; the result is only logged.
    static void ShareMyCode(std::string text);

    void OpenPackFloating(bool fromCategory);
    void CloseFloating();
    void RedDotChatEnable();
    void RedDotChatDisable();
    // The bar's tabs, left to right; each switches the page shell to its page.
    enum class NavTab { Home, Packs, Chat, Settings };
    static void OpenNavTab(NavTab tab);

    // ---- push ----
    // Schedules the streak reminder for 21:15 of the next local day on this device; the reminder
    // it replaces is cancelled once the new one is known.
    void ScheduleNotifications();
    // The opened-notification handler given to the push library: it may run on the library's
    // thread, so the routing is posted to the UI thread.
    static void onNotificationOpened(std::optional<engine::push::OpenedNotification> result);
    // Routes a tapped push by its template: the chat, the home page, a game by its "actionID"
    // (a whole decimal number, else nothing), or today's game from the remote "targetGame".
    static void RouteOpenedNotification(const std::optional<engine::push::OpenedNotification>& result);
    // Opens today's entry of the remote "targetGame" list; failures end in a "devEvent" report.
    static void GotoGameFromNotification();
    // Opens one game from anywhere: overlay, home page, chat and popups closed, pack panel, game.
    void WaitAndOpenGame(int gameID);

  private:
    engine::Task<void> ConnectTask(int run, std::string id, ChatUserCallback user);
    void Connected(int run, std::optional<ChatUser> chatUser, std::optional<std::string> error,
                   const ChatUserCallback& user);
    int connectionRun_ = 0;
    bool reopenWired_ = false;

    // Private members, by flow as above.
    // ---- start-up and version gate (private) ----
    bool pushStarting_ = false;
    // ---- account restore (private) ----
    engine::Task<void> RestorePartnerAndRelation(bool fromSettings, bool reUploadPic);
    engine::Task<void> RestoreOwnPhoto();
    engine::Task<void> ConfirmCouple();
    engine::Task<void> FinishRestore(bool fromLogin);
    // The dashboard's developer label: "ID: <id>, Android, B: <build>" and `suffix`.
    void ShowDeveloperLine(int id, std::string suffix);
    // ---- chat user connection (private) ----
    engine::Task<void> PartnerPhotoQuery(int useriwant);
    void PartnerPhotoArrived();
    void OpenPairedScreen();
    engine::Task<void> UpdateChatUserTask(std::optional<std::string> filePath);
    engine::Task<void> ChatUserUpdated(engine::chat::UserUpdateParams params, VelmorClass::Picture local,
                                       bool uploaded);
    // ---- catalogue loading (private) ----
    engine::Task<void> GamesTask();
    void MarkAnswered(const std::vector<VelmorClass::Quizz_history>& histories);
    // ---- sign-in sheet (private) ----
    engine::Task<void> EmailSignUpTask(std::string text);
    engine::Task<void> AppleCredentialTask(engine::device::AppleCredential credential);
    engine::Task<void> FacebookProfileTask(engine::device::FacebookGraphResult profile);
    void OnAppleError(engine::device::AppleError error);
    // Signs the found account in: overlay, sheet closed, the restore started with it.
    void AdoptAccount(int accountId, bool fromFacebook);
    // No active account: the sign-up fields prefilled, then onboarding step 1.
    void HandOverToOnboarding();
    void StoreFoundAccount(const VelmorClass::User& found);
    // ---- onboarding and account creation (private) ----
    void WireStepOne();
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
    engine::Task<void> PickTask(bool camera);
    // ---- points, legal texts and developer aids (private) ----
    engine::Task<void> UpdateXPointsTask(int xp);
    engine::Task<void> BackFromTermPrivacyTask();
    void LayOutXPointsLabel(engine::Label& label);
    // ---- watchdog, intro and animations (private) ----
    // ---- pairing sheet and bottom bar (private) ----
    // Builds the sheet under this controller's object when no builder has.
    void EnsurePairingSheet();
    void WirePairingButtons();
    void WirePairButton();
    engine::Task<void> GoHomeCodeSentTask();
};

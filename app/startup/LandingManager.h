#pragma once
// The landing controller: starts the app, restores a stored account or signs a user in, and
// holds the small operations every screen shares. This file carries what the backend services
// call of it; its own flows are built with the start-up subsystem.
#include <array>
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
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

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
    // Onboarding step 1 and steps 2 and 3 (the pairing sheet hides them when it opens).
    engine::Handle<engine::SceneObject> CreateProfileCanvasGroup;
    engine::Handle<engine::SceneObject> StageOfRelationshipAndInterestCanvasGroup;
    engine::Handle<engine::Button> selectProfilePicBtn;

    // ---- account creation ----

    // ---- profile photos ----
    // The photo on onboarding step 1; its alpha group turns 1 once a photo shows.
    engine::Handle<engine::Image> profilePicImg;
    // The photo source chooser with its gallery, camera and close buttons.
    engine::Handle<engine::SceneObject> SelectImageUIGO;
    engine::Handle<engine::Button> selectProfilePicSmallBtn;
    engine::Handle<engine::Button> selectImageFromGallry;
    engine::Handle<engine::Button> selectImageFromCamera;
    engine::Handle<engine::Button> closeSelectImageUI;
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

    // Builds the photo source chooser and the cropper's screen (both hidden) under `parent`.
    void BuildPhotoScreens(engine::SceneObject& parent);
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
    // Builds the pairing sheet, its popups and the paired screen under `root` (PairingSheetView.cpp).
    void BuildPairingSheet(engine::SceneObject& root);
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

    // Bottom bar and floating panels.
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

  private:
    static engine::Task<void> ConnectTask(std::string id, ChatUserCallback user);
    bool reopenWired_ = false;

    // Private members, by flow as above.
    // ---- start-up and version gate (private) ----
    // ---- account restore (private) ----
    // ---- sign-in sheet (private) ----
    // ---- onboarding and account creation (private) ----
    // ---- profile photos (private) ----
    engine::Task<void> PickTask(bool camera);
    // ---- watchdog, intro and animations (private) ----
    // ---- pairing sheet and bottom bar (private) ----
    // Builds the sheet under this controller's object when no builder has.
    void EnsurePairingSheet();
    void WirePairingButtons();
    void WirePairButton();
    engine::Task<void> GoHomeCodeSentTask();
};

#pragma once
// The app-wide store: picks the app language at start, holds the small state screens hand to each
// other (names and photos of both partners, today's poll answers, the avatars to redraw) and the
// look-ups every screen uses (localised texts, the user's slot in the relation, today's weekday,
// the kind of a game). It runs the review prompt rule, and is the entry point of three flows
// that live with their screens: opening a game by id (app/games/GameOpening), the replay
// reminders (app/home/ReplayReminders) and the chat buttons after the rate-us step
// (app/home/RateUsChatButtons).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ProfileAvatar.h"
#include "app/core/VelmorClass.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

class GlobalDataStore : public engine::Behaviour {
  public:
    // The kinds of game; the value is the position. The name travels as text.
    enum class GameType {
        Game,
        Quiz,
        DailyCheckIn,
        OpenQuestion,
        CoupleMission,
        RelationshipTip,
        Practice,
        WouldYouRather,
        ItsAMatch,
        YouKnowMe
    };
    static const char* GameTypeName(GameType type);

    // The app's languages in the order of QuestionContent's fields.
    static constexpr std::array<const char*, 8> kLanguages{"Dutch",   "Danish",  "French",  "German",
                                                           "English", "Finnish", "Spanish", "Swedish"};

    static inline engine::Handle<GlobalDataStore> Instance;
    static inline std::string AppLanguage = "English";
    static inline bool logedIn = false;

    std::vector<std::string> allLanguages;
    VelmorClass::Picture clientProfilePhoto;
    VelmorClass::Picture partnerProfilePhoto;
    std::string clientName;
    std::string partnerName;
    std::string myAnswer;
    int myAnswerIndex = 0;
    std::string myBoniusAnswer;
    std::string myPartnerAnswer;
    int myPartnerAnswerIndex = 0;
    std::string myPartnerBoniusAnswer;
    bool iAnswerQuiz = false;
    bool partnerAnswerQuiz = false;
    engine::Handle<engine::Behaviour> curretVoicePlayer;
    engine::Handle<ProfileAvatar> mainProfilePic;
    std::vector<engine::Handle<ProfileAvatar>> userProfilesUI;
    std::vector<engine::Handle<ProfileAvatar>> partnerProfilesUI;

    // The flows that open or dress screens stand on the floors of those screens; the landing
    // controller installs them when it wakes (app/startup/LandingManagerShell.cpp). The store's
    // entry points forward to them; before they are installed a call only logs a warning.
    struct ScreenFlows {
        // Fetches the game and its topic and hands it to the game screens (a task bound to the store).
        void (*goToGame)(GlobalDataStore& store, int gameId, bool forceReplay);
        // Replaces the game's row of the home notification list with a replay reminder.
        void (*gameReminder)(GlobalDataStore& store, VelmorClass::LocalizedGame_main targetTopic,
                             int daysToAdd);
        // Turns the "chat about it" buttons of the game screen and the dashboard into "open the
        // chat" buttons.
        void (*chatButtonsToChat)();
    };
    static inline ScreenFlows screenFlows{};

    void Start() override;

    // Texts and calendar
    static std::string GetLoc(const std::optional<VelmorClass::LocMap>& dic, const std::string& language);
    // The eight languages of the first question; a null entry is skipped with a warning.
    static VelmorClass::LocMap TranslationsToDictionary(const std::optional<VelmorClass::Questions>& content);
    static VelmorClass::LocMap ConvertToDictionary(const VelmorClass::QuestionContent& questionContent);
    static int WhichUserInRelation();
    static int ToDayDate();
    static GameType GetGameTypeFromNumber(int number);
    // The English name of an app language, or "English" for any other.
    static std::string AppLanguageFor(const std::string& systemLanguageName);

    // Whether the plain reader turns `json` into a present T.
    template <class T>
    static bool IsValidJson(const std::string& json) {
        auto read = engine::json::FromPlainJson<T>(json);
        return read.Ok() && read.value.has_value();
    }

    // Names, photos and answers
    void SetClientName(std::string v) { clientName = std::move(v); }
    const std::string& GetClientName() const { return clientName; }
    void SetPartnerName(std::string v) { partnerName = std::move(v); }
    const std::string& GetPartnerName() const { return partnerName; }
    const VelmorClass::Picture& GetClientProfilePhoto() const { return clientProfilePhoto; }
    void SetPartnerProfilePhoto(VelmorClass::Picture p) { partnerProfilePhoto = std::move(p); }
    const VelmorClass::Picture& GetPartnerProfilePhoto() const { return partnerProfilePhoto; }
    void SetMyAnswer(std::string v) { myAnswer = std::move(v); }
    const std::string& GetMyAnswer() const { return myAnswer; }
    void SetMyAnswerIndex(int v) { myAnswerIndex = v; }
    int GetMyAnswerIndex() const { return myAnswerIndex; }
    void SetMyBoniusAnswer(std::string v) { myBoniusAnswer = std::move(v); }
    const std::string& GetMyBoniusAnswer() const { return myBoniusAnswer; }
    void SetPartnerAnswer(std::string v) { myPartnerAnswer = std::move(v); }
    const std::string& GetPartnerAnswer() const { return myPartnerAnswer; }
    void SetPartnerAnswerIndex(int v) { myPartnerAnswerIndex = v; }
    int GetPartnerAnswerIndex() const { return myPartnerAnswerIndex; }
    void SetPartnerBoniusAnswer(std::string v) { myPartnerBoniusAnswer = std::move(v); }
    const std::string& GetPartnerBoniusAnswer() const { return myPartnerBoniusAnswer; }
    void SetIAnswerQuiz(bool v) { iAnswerQuiz = v; }
    bool GetIAnswerQuiz() const { return iAnswerQuiz; }
    void SetPartnerAnswerQuiz(bool v) { partnerAnswerQuiz = v; }
    bool GetPartnerAnswerQuiz() const { return partnerAnswerQuiz; }

    void SetClientProfilePhoto(VelmorClass::Picture picture);
    void RemoveClientProfilePhoto();
    void ClearPartnerNameAndPicture();
    void ResignAllUserProfilePic();
    void ResignAllPartnerProfilePic();
    void ResetAllData();

    // Games. Opening a game lives with the game screens (app/games/GameOpening), the replay
    // reminders with the notification list (app/home/ReplayReminders). Both fire-and-forget.
    void GoToGame(int gameId, bool forceReplay);
    void GameReminderNotification(VelmorClass::LocalizedGame_main targetTopic, int daysToAdd);
    // What the relation's play history says (GlobalDataStoreGames.cpp).
    engine::Task<bool> UserAnsweredGame(int topicId, int relation);
    engine::Task<bool> IsGameCompletedByBoth(int gameId);
    // The dark colour of a game's main category, "" when the game or its topic is unknown.
    static std::string GameColor(int gameId);

    // Rate-us (GlobalDataStoreRateUs.cpp)
    // The review prompt of one occasion: at most once a day per date key, only while the remote
    // "RateUsTSettings" is on. Returns whether it asked for the review.
    // The day is stored as `stamp` (empty: today at midnight, "MM/dd/yyyy 00:00:00").
    static bool AskForReviewOnce(const std::string& dateKey, const std::string& screenLabel,
                                 const std::string& stamp = "");
    // Once per install: asks for the review, then turns the "chat about it" buttons of the game
    // screen and the dashboard into "open the chat" buttons (app/home/RateUsChatButtons).
    void AndroindRateUs(std::string& buttonText);
    // Open this app's page in the store, then quit the app.
    void OpenGooglePlay();
    void OpenAppleStore();
};

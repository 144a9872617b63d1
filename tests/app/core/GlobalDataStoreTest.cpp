// The app-wide store's look-ups, the language chosen at start and the list of app starts.
#include "support/app/core/AppCoreTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/kit/ProfileUI.h"
#include "engine/core/Clock.h"
#include "engine/device/Script.h"
#include "engine/media/ImageCodec.h"

namespace {

// Checks the app-wide store and the static look-ups and session list around it. Tests of start-up
// or instance state call Build, which adds the component to a scene and runs a few frames; the
// others call static functions directly and set GameData, the preferences or the clock beforehand.
// These are global state, so the tests that change them use this fixture, while the pure look-ups
// run as plain tests.
class Store : public AppCoreTest {
  protected:
    GlobalDataStore& Build() {
        auto& root = engine::SceneObject::Create("Store");
        auto& store = root.AddComponent<GlobalDataStore>();
        // The language is chosen by the component's own start-up steps, so some frames must pass
        // before its results can be read.
        RunFor(0.05);
        return store;
    }
};

}  // namespace

TEST_F(Store, LanguageComesFromTheStoredNameOrTheDevice) {
    struct Case {
        const char* stored;  // nullptr: absent
        const char* device;
        const char* expected;
    };
    // A stored "German" wins over a French device. Without a stored name the device decides, and
    // "Italian", which is not offered, becomes English. A stored "fr" on a French device ends as
    // "French".
    for (const auto& c : {Case{nullptr, "Swedish", "Swedish"}, Case{nullptr, "Italian", "English"},
                          Case{"German", "French", "German"}, Case{"fr", "French", "French"}}) {
        SCOPED_TRACE(c.expected);
        TearDown();
        SetUp();
        if (c.stored) engine::Prefs::SetString(PrefKeys::AppLang, c.stored);
        // Planted so that its absence below shows that start-up removes the key.
        engine::Prefs::SetString(PrefKeys::ToldPartner, "x");
        engine::device::Script::SetSystemLanguage(c.device);
        Build();
        EXPECT_EQ(GlobalDataStore::AppLanguage, c.expected);
        EXPECT_EQ(LxLocManager::Language(), c.expected);
        // The choice is written back, so a missing or short stored value is replaced by the full
        // language name.
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::AppLang), c.expected);
        EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::ToldPartner));
    }
}

TEST(StoreLookups, GetLocFallsBackToEnglishThenAFixedText) {
    VelmorClass::LocMap both{{"English", "Hi"}, {"French", "Salut"}};
    VelmorClass::LocMap frenchOnly{{"French", "Salut"}};
    EXPECT_EQ(GlobalDataStore::GetLoc(both, "French"), "Salut");
    // The order is the wanted language, then English, then a fixed text. An absent map has a fixed
    // text of its own, which tells the two failures apart on screen.
    EXPECT_EQ(GlobalDataStore::GetLoc(both, "German"), "Hi");
    EXPECT_EQ(GlobalDataStore::GetLoc(frenchOnly, "German"), "Loc not found");
    EXPECT_EQ(GlobalDataStore::GetLoc(std::nullopt, "German"), "Dictionary is null!");
    // A null text in the service's map reads as "", never as an absent text on screen.
    auto read = engine::json::FromJson<VelmorClass::Vl_SubCategoryDetail>(R"({"title_loc":{"German":null}})");
    ASSERT_TRUE(read.value);
    EXPECT_EQ(GlobalDataStore::GetLoc(read.value->title_loc, "German"), "");
}

TEST(StoreLookups, TranslationsOfTheFirstQuestionWin) {
    VelmorClass::QuestionContent first, second;
    first.English = "one";
    second.English = "two";
    second.French = "deux";
    auto dict = GlobalDataStore::TranslationsToDictionary(VelmorClass::Questions{first, second});
    // The result has an entry for each of eight languages, even those the question leaves blank.
    EXPECT_EQ(dict.size(), 8u);
    EXPECT_EQ(dict["English"], "one");
    // The second question has a French text, but it does not fill the gap: the first question is
    // used as a whole.
    EXPECT_EQ(dict["French"], "");
    EXPECT_TRUE(GlobalDataStore::TranslationsToDictionary(VelmorClass::Questions{}).empty());
    // Capturing starts here, so the one error counted below comes from the absent content and not
    // from the empty list before it.
    engine::LogCapture log;
    EXPECT_TRUE(GlobalDataStore::TranslationsToDictionary(std::nullopt).empty());
    EXPECT_EQ(log.Count("Content is null!! can't get the translation", engine::LogLevel::Error), 1);
}

TEST(StoreLookups, NullQuestionIsSkippedWithAWarning) {
    // As the service sends it: a null first question before a real one.
    auto game = engine::json::FromJson<VelmorClass::Vl_Game>(
        R"({"id":7,"content":[null,{"English":"two","French":"deux"},null]})");
    ASSERT_TRUE(game.value && game.value->content);
    engine::LogCapture log;
    auto dict = GlobalDataStore::TranslationsToDictionary(game.value->content);
    EXPECT_EQ(dict.size(), 8u);
    EXPECT_EQ(dict["English"], "two");
    EXPECT_EQ(dict["French"], "deux");
    EXPECT_EQ(dict["German"], "");
    // Both nulls are reported, the one after the real question too, so the walk does not stop at
    // the first usable entry.
    EXPECT_EQ(log.Count("Content some langs is null!! can't get the translation", engine::LogLevel::Warning),
              2);
    // Only null entries: no language at all rather than eight blank ones.
    EXPECT_TRUE(GlobalDataStore::TranslationsToDictionary(VelmorClass::Questions{std::nullopt}).empty());
    // The null entries are kept when the game is written back.
    EXPECT_NE(engine::json::ToJson(*game.value).find(R"("content":[null,)"), std::string::npos);
}

TEST(StoreLookups, GameTypesFromServiceNumbers) {
    using T = GlobalDataStore::GameType;
    // The index is the service's number. 1 and 3 both mean Quiz, while 0, 2 and the unassigned 11
    // give Game.
    const T expected[] = {T::Game,
                          T::Quiz,
                          T::Game,
                          T::Quiz,
                          T::DailyCheckIn,
                          T::CoupleMission,
                          T::RelationshipTip,
                          T::Practice,
                          T::WouldYouRather,
                          T::ItsAMatch,
                          T::YouKnowMe,
                          T::Game};
    for (int n = 0; n <= 11; ++n) EXPECT_EQ(GlobalDataStore::GetGameTypeFromNumber(n), expected[n]) << n;
    EXPECT_STREQ(GlobalDataStore::GameTypeName(T::WouldYouRather), "WouldYouRather");
    // The enum's own values differ from the service's numbers: YouKnowMe is 9 here but arrives as
    // 10, so a plain cast would pick the wrong type.
    EXPECT_EQ(static_cast<int>(T::YouKnowMe), 9);
}

TEST_F(Store, WeekdayIndexStartsOnMonday) {
    engine::Clock::SetLocal("2026-03-02 08:00:00");  // Monday
    // The index runs from 0 for Monday to 6 for Sunday.
    EXPECT_EQ(GlobalDataStore::ToDayDate(), 0);
    engine::Clock::SetLocal("2026-03-08 23:00:00");  // Sunday
    EXPECT_EQ(GlobalDataStore::ToDayDate(), 6);
}

TEST_F(Store, SlotInTheRelation) {
    // Without a user or a relation the answer is 0, the same as for the first slot. Only a
    // relation that names the user in neither slot gives -1.
    EXPECT_EQ(GlobalDataStore::WhichUserInRelation(), 0);
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->id = 8;
    GameData::myRelation = VelmorClass::Relation{};
    GameData::myRelation->user1 = 8;
    EXPECT_EQ(GlobalDataStore::WhichUserInRelation(), 0);
    GameData::myRelation->user1 = 3;
    EXPECT_EQ(GlobalDataStore::WhichUserInRelation(), -1);
    GameData::myRelation->user2 = 8;
    EXPECT_EQ(GlobalDataStore::WhichUserInRelation(), 1);
}

TEST_F(Store, AppStartsAreAppendedToTheStoredList) {
    EXPECT_EQ(GameData::SessionCount(), 0);
    GameData::NewSessionStarting();
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::SessionListDate), R"({"array":["2026-03-02 10:00:00"]})");
    EXPECT_EQ(GameData::SessionCount(), 1);

    const std::string three =
        R"({"array":["2026-01-01 08:00:00","2026-01-02 09:30:00","2026-02-01 23:59:59"]})";
    engine::Prefs::SetString(PrefKeys::SessionListDate, three);
    GameData::NewSessionStarting();
    // Cutting two characters drops the closing "]}", so the expected text is the old list
    // unchanged with the new start added at its end.
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::SessionListDate),
              three.substr(0, three.size() - 2) + R"(,"2026-03-02 10:00:00"]})");
    EXPECT_EQ(GameData::SessionCount(), 4);
    // The text form is padded with zeros to three digits.
    EXPECT_EQ(GameData::GetSessionCountAsString(), "004");
}

TEST_F(Store, MalformedStartListStartsAFreshOne) {
    // Covers broken text, a list cut off midway, valid JSON whose "array" is an object, and an
    // empty text. In each case the old value is dropped and the current start becomes the only
    // entry.
    for (const char* stored : {"garbage", R"({"array":[1,2)", R"({"array":{"a":1}})", ""}) {
        SCOPED_TRACE(stored);
        engine::Prefs::SetString(PrefKeys::SessionListDate, stored);
        GameData::NewSessionStarting();
        EXPECT_EQ(GameData::SessionCount(), 1);
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::SessionListDate),
                  R"({"array":["2026-03-02 10:00:00"]})");
    }
}

TEST_F(Store, ResetKeepsOwnPhotoAndAnswerIndexes) {
    auto& store = Build();
    // Kept in a variable so that the check below can compare pointers: the very same photo must
    // survive, not an equal one.
    auto own = std::make_shared<engine::media::Sprite>();
    store.SetClientProfilePhoto(own);
    store.SetPartnerProfilePhoto(std::make_shared<engine::media::Sprite>());
    store.clientName = "A";
    store.partnerName = "B";
    store.myAnswerIndex = 2;
    store.myPartnerAnswerIndex = 3;
    store.myBoniusAnswer = "b";
    store.iAnswerQuiz = store.partnerAnswerQuiz = true;
    // A reset clears names, texts, the partner's photo and the answered flags. The two answer
    // indexes stay as they were, so code that runs after a reset must not read them as cleared.
    store.ResetAllData();
    EXPECT_EQ(store.GetClientProfilePhoto(), own);
    EXPECT_FALSE(store.GetPartnerProfilePhoto());
    EXPECT_EQ(store.clientName, "");
    EXPECT_EQ(store.partnerName, "");
    EXPECT_EQ(store.myBoniusAnswer, "");
    EXPECT_EQ(store.myAnswerIndex, 2);
    EXPECT_EQ(store.myPartnerAnswerIndex, 3);
    EXPECT_FALSE(store.iAnswerQuiz);
    EXPECT_FALSE(store.partnerAnswerQuiz);
}

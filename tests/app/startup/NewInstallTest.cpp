// A new install on the virtual clock against the in-process world: the welcome screen, the three
// questionnaire steps with their soft gate, the account and its relation on the service, and the
// page with the service's code; then what a failed creation leaves.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/app/startup/StartupSceneTest.h"
#include "app/core/ApiManager.h"
#include "support/app/core/AppCoreTest.h"
#include "app/core/AppSettings.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/kit/ChoicePill.h"
#include "app/kit/Theme.h"
#include "app/home/WaitingManager.h"
#include "app/startup/SlidesSwipe.h"
#include "engine/device/Script.h"
#include "engine/input/Input.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Builder.h"
#include "support/WorldTest.h"
#include "world/rest/RestService.h"
#include "world/services/AttributionSink.h"

namespace {

using Json = nlohmann::ordered_json;

// From a press that leaves a step to the next step standing with its button shown: the step's
// wait, then its entrance (the tiles of the last step come in last).
constexpr double kStepIn = 2.0;

class NewInstall : public testing_support::SharedWorldTest<AppCoreTest> {
  protected:
    void SetUp() override {
        SharedWorldTest::SetUp();
        LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
        auto& app = engine::SceneObject::Create("App");
        app.AddComponent<ApiManager>();
        app.AddComponent<GlobalDataStore>();
        app.AddComponent<LudraAnalyticsManager>();
        landing = &app.AddComponent<LandingManager>();
        auto canvas = ui::Root("Main").Stretch().Canvas(0);
        main = &canvas.object();
        landing->BuildWelcomeScreen(*main);
        landing->BuildOnboarding(*main);
        Step();
    }

    engine::SceneObject& At(const std::string& path) {
        auto* obj = main->Find(path);
        EXPECT_TRUE(obj) << path;
        return obj ? *obj : *main;
    }
    bool Visible(const std::string& path) {
        return main->Find(path) && main->Find(path)->activeInHierarchy();
    }
    bool NoteShown() {
        auto* note = landing->codeOnItsWayText.Get();
        return note && note->object().activeInHierarchy();
    }
    // Taps what a person sees at `path`; fails the test when nothing takes the tap.
    void Tap(const std::string& path) {
        EXPECT_TRUE(engine::Input::Tap(At(path)).received()) << "nothing took the tap on " << path;
        Step();
    }
    void TypeName(const std::string& name) {
        Tap("CreateProfile/Details/NameCard/NameField");
        engine::Input::TypeText(name);
        Step();
    }
    // Walks from the welcome screen to the interest step with a name, a gender, the slider moved
    // to its middle and the status picker one page on.
    void AnswerFirstTwoSteps(const std::string& name, bool withPhoto = false) {
        Tap("LandingCanvasGroup/finishLandingBtn");
        RunFor(kStepIn);
        TypeName(name);
        if (withPhoto) PickGalleryPhoto();
        Tap("CreateProfile/Details/Genders/Female");
        Tap("CreateProfile/Confirm/ConfirmButton");
        RunFor(kStepIn);
        // A press in the slider's middle moves it there (a slider takes presses, not clicks).
        engine::Input::Tap(At("StageOfRelationship/HowLong/Body/AgeSlider"));
        Step();
        EXPECT_NEAR(landing->relationAgeSlider->value(), 50, 1);
        Tap("StageOfRelationship/Status/Body/Next");
        Tap("StageOfRelationship/Confirm/ConfirmButton");
        RunFor(kStepIn);
    }
    // A square picture from the gallery, cropped as it is.
    void PickGalleryPhoto() {
        const std::string picture = harness().dataFolder() + "-gallery-photo.png";
        QueueGalleryPhoto(picture, 0x059A9EFF);
        Tap("CreateProfile/Photo/PhotoButton");
        Tap("CreateProfile/SelectImage/Sheet/GalleryHolder/Gallery");
        EXPECT_TRUE(RunUntil([&] { return !Visible("CreateProfile/SelectImage"); }, 10));
        EXPECT_TRUE(landing->profilePicImg->hasSprite());
        std::filesystem::remove(picture);
    }
    std::string Tile(int i) { return "Interests/Tiles/InterestController/Interest" + std::to_string(i); }
    // Later saves of the account fail, so the service keeps the body the creation sent.
    void KeepCreatedBody() {
        world().InjectFault("/velmor/user/edit", world::Fault{world::Fault::Kind::Fail, 100});
    }
    bool Created() {
        return RunUntil([] { return GameData::myUser.has_value(); }, 15);
    }

    Json StoredUser(int id) {
        auto doc = world().Get<world::RestService>()->Record("users", id);
        EXPECT_TRUE(doc);
        Json j = doc ? Json(*doc) : Json::object();
        j.erase("id");
        j.erase("date");
        return j;
    }
    std::string Param(const LudraAnalyticsManager::Event& e, const std::string& key) {
        for (auto& [k, v] : e.parameters) {
            if (k == key) return LudraAnalyticsManager::ValueText(v);
        }
        return "<none>";
    }
    const LudraAnalyticsManager::Event* Find(const std::string& action) {
        for (auto& e : events) {
            if (e.name == "Onboarding" && Param(e, "actionName") == action) return &e;
        }
        return nullptr;
    }

    LandingManager* landing = nullptr;
    engine::SceneObject* main = nullptr;
};

TEST_F(NewInstall, WalksFromTheWelcomeScreenToTheServicesCode) {
    auto* sink = world().Get<world::AttributionSink>();
    const size_t attributionBefore = sink->Events().size();
    KeepCreatedBody();
    // The start-up hides the questionnaire's screens by fading them out: each step shows anyway.
    for (auto* screen :
         {landing->CreateProfileCanvasGroup.Get(), landing->StageOfRelationshipAndInterestCanvasGroup.Get(),
          landing->InterestPanelCanvasGroup.Get()}) {
        auto* group = screen->GetComponent<engine::AlphaGroup>();
        group->alpha = 0;
        group->interactable = group->blocksRaycasts = false;
    }
    // The welcome slides move on by themselves before the person starts.
    ASSERT_TRUE(landing->slidesSwipe);
    EXPECT_EQ(landing->slidesSwipe->slideIndex, 0);
    RunFor(9);
    EXPECT_EQ(landing->slidesSwipe->slideIndex, 1);
    AnswerFirstTwoSteps("Ana", true);
    EXPECT_TRUE(Visible("Interests"));
    EXPECT_FALSE(Visible("StageOfRelationship"));
    EXPECT_FALSE(At("Interests/Finish/FinishButton").GetComponent<engine::Button>()->interactable());
    Tap(Tile(4));
    Tap(Tile(0));
    EXPECT_EQ(At("Interests/Finish/Label").GetComponent<engine::Label>()->text(),
              LxLocManager::text("OnBoarding/selectPhotoDone") + "!");
    Tap("Interests/Finish/FinishButton");
    ASSERT_TRUE(Created());
    ASSERT_TRUE(RunUntil([&] { return landing->connectedToSendBird; }, 15));

    const int id = GameData::myUser->id;
    const std::string age = "1 - 2 " + LxLocManager::text("OnBoarding/years");
    Json expected = Json::parse(R"({"name":"Ana","country":"NA","platform":"Android","email":null,
        "facebookId":null,"appleId":null,"active":true,"data":{"myPairCode":null,"gender":"Female",
        "relationshipAge":"","relationshopStatus":"","relation":0,"partnerId":null,"sendbirdId":null,
        "oneSignalId":null,"myCoupleNickName":null,"donePolls":null,"doneQuizes":null,"interestList":[4,0],
        "lastPollAnswerIndex":-1,"lastPollId":0,"stageOfRelationship":0,"dailyPollMessageId":0,
        "quizMessageIdIndex":[],"quizMessageIdValue":[],"deleteMyProfileImage":false,"xPoints":15},
        "OneSignalID":null})");
    expected["data"]["relationshipAge"] = age;
    expected["data"]["relationshopStatus"] = LxLocManager::text("OnBoarding/status1");
    EXPECT_EQ(StoredUser(id), expected);

    ASSERT_TRUE(GameData::myRelation);
    auto relation = world().Get<world::RestService>()->Record("relations", GameData::myRelation->id);
    ASSERT_TRUE(relation);
    Json stored(*relation);
    const std::string code = stored.value("code", "");
    stored.erase("id");
    stored.erase("date");
    Json expectedRelation = {
        {"code", code}, {"user1", id}, {"user2", nullptr}, {"chatId", "New Relation"}, {"active", true}};
    EXPECT_EQ(stored, expectedRelation);
    EXPECT_EQ(code.size(), 6u);

    // What the person sees: the code on the pairing page, the questionnaire gone.
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_EQ(landing->myCodeInput->text(), code);
    EXPECT_FALSE(NoteShown());
    for (const char* screen : {"LandingCanvasGroup", "CreateProfile", "StageOfRelationship", "Interests"}) {
        EXPECT_FALSE(Visible(screen)) << screen;
    }
    EXPECT_EQ(landing->xPoints, 20) << "three first answers and the account";

    struct Key {
        const char* key;
        std::string value;
    };
    for (const auto& [key, value] : {Key{PrefKeys::HasUserName, "Ana"},
                                     Key{PrefKeys::HasRelation, std::to_string(GameData::myRelation->id)},
                                     Key{PrefKeys::HasBeenCreatedProfile, std::to_string(id)}}) {
        EXPECT_EQ(engine::Prefs::GetString(key, "<absent>"), value) << key;
    }
    EXPECT_EQ(GameData::myUser->data->relation, GameData::myRelation->id);
    // The photo picked is the account's and the store's.
    ASSERT_TRUE(GameData::myUser->profileImg);
    EXPECT_EQ(GameData::myUser->profileImg, landing->userProfilePicImg);
    EXPECT_EQ(GlobalDataStore::Instance->clientProfilePhoto, landing->userProfilePicImg);
    EXPECT_EQ(GameData::myUser->data->myPairCode, code);

    // Analytics, each with the common parameters, and the attribution events in order.
    struct Expect {
        const char* action;
        const char* key;
        std::string value;
    };
    for (const auto& [action, key, value] :
         {Expect{"WelcomePlay", "", ""}, Expect{"ScreenOneOpen", "", ""}, Expect{"Howlongtap", "time", age},
          Expect{"Statustap", "status", LxLocManager::text("OnBoarding/status1")}, Expect{"Continue", "", ""},
          Expect{"ScreenTwoOpen", "goals", "fun,communication,"}, Expect{"Save", "", ""}}) {
        SCOPED_TRACE(action);
        auto* e = Find(action);
        ASSERT_TRUE(e);
        EXPECT_EQ(Param(*e, "paired"), "Not Paired");
        EXPECT_EQ(Param(*e, "userCountry"), "Unknown");
        EXPECT_EQ(Param(*e, "playingLanguage"), LxLocManager::Language());
        EXPECT_EQ(Param(*e, "first"), Param(*e, "sessionCount"));
        if (*key) {
            EXPECT_EQ(Param(*e, key), value);
        }
    }
    ASSERT_TRUE(RunUntil([&] { return sink->Events().size() >= attributionBefore + 5; }, 10));
    auto tracked = sink->Events();
    std::vector<std::string> tokens;
    for (size_t i = attributionBefore; i < tracked.size(); ++i) tokens.push_back(tracked[i].eventToken);
    std::vector<std::string> expectedTokens;
    for (const char* role :
         {"Welcome", "OnboardingStep1", "OnboardingStep2", "OnboardingFinish", "AccountCreated"}) {
        expectedTokens.push_back(AppSettings::AttributionToken(role));
    }
    EXPECT_EQ(tokens, expectedTokens);
}

// A person who answers nothing sees each step's hint once and goes on with the defaults.
TEST_F(NewInstall, UnansweredStepsHintOnceAndKeepTheirDefaults) {
    KeepCreatedBody();
    Tap("LandingCanvasGroup/finishLandingBtn");
    RunFor(kStepIn);
    TypeName("A");
    struct Step {
        const char* screen;
        const char* confirm;
        const char* hint;
    };
    for (const auto& [screen, confirm, hint] :
         {Step{"CreateProfile", "CreateProfile/Confirm/ConfirmButton",
               "CreateProfile/Details/FillOptionsHint"},
          Step{"StageOfRelationship", "StageOfRelationship/Confirm/ConfirmButton",
               "StageOfRelationship/FillOptionsHint"}}) {
        SCOPED_TRACE(screen);
        Tap(confirm);
        RunFor(kStepIn);
        EXPECT_TRUE(Visible(screen));
        EXPECT_TRUE(Visible(hint));
        Tap(confirm);
        RunFor(kStepIn);
        EXPECT_FALSE(Visible(screen));
        EXPECT_FALSE(Visible(hint));
    }
    // A tile picked and dropped again leaves no interest, with the finish button enabled.
    Tap(Tile(2));
    Tap(Tile(2));
    EXPECT_TRUE(landing->selectedInterests.empty());
    Tap("Interests/Finish/FinishButton");
    ASSERT_TRUE(Created());
    auto user = StoredUser(GameData::myUser->id);
    EXPECT_EQ(user["name"], "GUEST");
    EXPECT_EQ(user["data"]["gender"], "Prefer not to tell");
    EXPECT_EQ(user["data"]["relationshipAge"], LxLocManager::text("OnBoarding/lessThan"));
    EXPECT_EQ(user["data"]["interestList"], Json::array());
    EXPECT_EQ(user["data"]["xPoints"], 5) << "only the name was answered";
    auto* save = Find("ScreenTwoOpen");
    ASSERT_TRUE(save);
    EXPECT_EQ(Param(*save, "goals"), "");
}

TEST_F(NewInstall, AFailedUserCreationBringsTheQuestionnaireBack) {
    AnswerFirstTwoSteps("Ana");
    Tap(Tile(3));
    world().InjectFault("/velmor/user/create", world::Fault{world::Fault::Kind::Fail, 1});
    Tap("Interests/Finish/FinishButton");
    ASSERT_TRUE(RunUntil([&] { return Visible("Interests/CreateAccountFailed"); }, 15));
    RunFor(0.5);
    EXPECT_FALSE(landing->PairingSheetOpen());
    EXPECT_TRUE(Visible("Interests"));
    EXPECT_TRUE(At("Interests/Finish/FinishButton").GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(landing->xPoints, 15) << "the account's points are taken back";
    EXPECT_EQ(landing->selectedInterests, std::vector<int>{3});
    EXPECT_EQ(landing->myNameInputField->text(), "Ana");
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile));
    EXPECT_FALSE(GameData::myUser);

    // The step comes in again, and one press tries again: this time the account is made.
    RunFor(kStepIn);
    EXPECT_EQ(At("Interests/Tiles").GetComponent<engine::AlphaGroup>()->alpha, 1.f);
    Tap("Interests/Finish/FinishButton");
    ASSERT_TRUE(Created());
    EXPECT_EQ(StoredUser(GameData::myUser->id)["data"]["interestList"], Json::array({3}));
    EXPECT_TRUE(RunUntil([&] { return landing->myCodeInput->text().size() == 6; }, 10));
    EXPECT_EQ(landing->xPoints, 20);
}

TEST_F(NewInstall, TheFinishButtonCreatesOneAccountPerPress) {
    AnswerFirstTwoSteps("Solo");
    Tap(Tile(1));
    auto& finish = At("Interests/Finish/FinishButton");
    engine::Input::Tap(finish);
    RunFor(0.3);
    engine::Input::Tap(finish);  // within the press animation: the button no longer takes it
    ASSERT_TRUE(Created());
    auto named = [&] {
        int n = 0;
        for (auto& doc : world().Get<world::RestService>()->Records("users"))
            n += doc.value("name", "") == "Solo";
        return n;
    };
    // Long enough for a second run to reach the service, had the second tap started one.
    RunUntil([&] { return named() > 1; }, 3);
    EXPECT_EQ(named(), 1);
}

// A failed relation creation leaves the account standing; it is tried once more, and otherwise
// the page says the code is on its way until a relation with a code arrives.
TEST_F(NewInstall, AFailedRelationCreationKeepsTheAccount) {
    struct Case {
        int failures;
        bool codeShown;
    };
    for (const auto& [failures, codeShown] : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(failures);
        TearDown();
        SetUp();
        AnswerFirstTwoSteps("Rel" + std::to_string(failures));
        Tap(Tile(5));
        world().InjectFault("/velmor/relation/create", world::Fault{world::Fault::Kind::Fail, failures});
        Tap("Interests/Finish/FinishButton");
        ASSERT_TRUE(Created());
        EXPECT_TRUE(RunUntil([&] { return !landing->accountCreationRunning; }, 10));
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile),
                  std::to_string(GameData::myUser->id));
        EXPECT_TRUE(landing->PairingSheetOpen());
        EXPECT_EQ(landing->myCodeInput->text().size() == 6, codeShown);
        EXPECT_EQ(NoteShown(), !codeShown);
        EXPECT_EQ(engine::Prefs::HasKey(PrefKeys::HasRelation), codeShown);
        EXPECT_EQ(GameData::myUser->data->relation != 0, codeShown);
        if (!codeShown) {
            // The partner poll's relation, once it has one.
            VelmorClass::Relation later;
            later.id = 77;
            later.code = "K7Q2ZX";
            GameData::myRelation = later;
            RunFor(0.1);
            EXPECT_EQ(landing->myCodeInput->text(), "K7Q2ZX");
            EXPECT_FALSE(NoteShown());
        }
        world().ClearFaults();
    }
}

// The stage-and-interests panel saves its toggles to the signed-in account, interests ascending.
TEST_F(NewInstall, TheStagePanelSavesItsTogglesToTheAccount) {
    VelmorClass::User account;
    account.name = "Stage";
    account.active = true;
    account.data = VelmorClass::UserData{};
    auto created = Await(ApiManager::Instance->CreateUser(account));
    ASSERT_TRUE(created.Payload);
    GameData::myUser = *created.Payload;
    for (int i = 0; i < 6; ++i)
        landing->interests.push_back(ui::Toggle(*main, "Interest" + std::to_string(i)));
    for (int i = 0; i < 4; ++i)
        landing->relationshipStages.push_back(ui::Toggle(*main, "Stage" + std::to_string(i)));
    landing->OpenInterestAndRelationStagePanel();
    for (int i : {4, 1, 4, 2}) landing->SelectInterests(i);
    EXPECT_EQ(landing->listOfInterests, (std::vector<int>{1, 2}));
    landing->SelectRelationshipStage(1);
    landing->SelectRelationshipStage(3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(landing->relationshipStages[static_cast<size_t>(i)]->isOn(), i == 3) << i;
    auto submit = landing->SubmitInterest();
    ASSERT_TRUE(RunUntil([&] { return submit.IsDone(); }, 10));
    auto stored = StoredUser(created.Payload->id);
    EXPECT_EQ(stored["data"]["interestList"], Json::array({1, 2}));
    EXPECT_EQ(stored["data"]["stageOfRelationship"], 3);
    EXPECT_TRUE(landing->PairingSheetOpen());
}

}  // namespace

// What a person sees of the answers: no gender pill looks chosen before one is pressed, only the
// pressed one does after, and a reset unchooses them all; a tile shows its picture, and its ring
// and check only while picked.
TEST_F(NewInstall, OnlyThePickedAnswersLookChosen) {
    auto pill = [&](const char* name) -> const kit::ChoicePill& {
        return *At(std::string("CreateProfile/Details/Genders/") + name).GetComponent<kit::ChoicePill>();
    };
    auto looksChosen = [&](const char* name) {
        auto& p = pill(name);
        const bool bold = p.label()->font == engine::Font::Bold;
        const bool full = p.button()->object().GetComponent<engine::Image>()->color.a == 1.f;
        const bool mark = At(std::string("CreateProfile/Details/Genders/") + name + "/Mark").activeSelf();
        EXPECT_EQ(bold, full) << name;
        EXPECT_EQ(bold, mark) << name;
        return bold && full && mark;
    };
    struct Case {
        const char* pressed;  // nothing: before any press; "reset": after the questionnaire is emptied
        const char* chosen;
    };
    for (auto c : {Case{nullptr, nullptr}, Case{"Male", "Male"}, Case{"Female", "Female"}, Case{"reset", nullptr}}) {
        SCOPED_TRACE(c.pressed ? c.pressed : "none");
        if (c.pressed && std::string(c.pressed) == "reset") {
            landing->EmptyAllOnboardingSlots();
        } else if (c.pressed) {
            landing->SelectGender(c.pressed);
        }
        for (const char* name : {"Female", "Male", "Other"})
            EXPECT_EQ(looksChosen(name), c.chosen && std::string(c.chosen) == name) << name;
    }
    EXPECT_EQ(pill("Other").button()->object().GetComponent<engine::Image>()->color.a,
              kit::ChoicePill::unselectedAlpha);

    auto ringShown = [&](int i) { return At(Tile(i) + "/Body/Ring").activeSelf(); };
    auto checkShown = [&](int i) { return At(Tile(i) + "/Body/Check").activeSelf(); };
    auto bodyAlpha = [&](int i) { return At(Tile(i) + "/Body").GetComponent<engine::Image>()->color.a; };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(At(Tile(i) + "/Body/Icon").GetComponent<engine::Image>()->hasSprite());
        EXPECT_FALSE(ringShown(i) || checkShown(i));
    }
    landing->SelectInterest(2);
    EXPECT_TRUE(ringShown(2) && checkShown(2));
    EXPECT_EQ(bodyAlpha(2), 1.f);
    EXPECT_FALSE(ringShown(3) || checkShown(3));
    landing->SelectInterest(2);
    EXPECT_FALSE(ringShown(2) || checkShown(2));
    EXPECT_EQ(bodyAlpha(2), 0.8f);
    landing->SelectInterest(5);
    landing->EmptyAllOnboardingSlots();
    EXPECT_FALSE(ringShown(5) || checkShown(5));
    EXPECT_EQ(bodyAlpha(5), 1.f) << "the reset leaves the tiles' alpha";
}

// Each step stands as a column: its header, answers and question cards one under another, none
// over the next, all above the call to action and inside the screen.
TEST_F(NewInstall, EachStepsColumnStandsInOrderAboveItsButton) {
    struct Case {
        const char* screen;
        std::vector<const char*> column;
        const char* cta;
    };
    for (const auto& c : {Case{"CreateProfile", {"Header", "Photo", "Details"}, "Confirm"},
                          Case{"StageOfRelationship", {"Header", "HowLong", "Status"}, "Confirm"},
                          Case{"Interests", {"HeaderGroup", "Question", "Tiles"}, "Finish"}}) {
        SCOPED_TRACE(c.screen);
        auto& screen = At(c.screen);
        screen.SetActive(true);
        Step();
        float above = engine::Screen::height / 2 - Theme::topSafeArea;
        for (const char* part : c.column) {
            const auto r = At(std::string(c.screen) + "/" + part).Rect().WorldRect();
            EXPECT_LE(r.y + r.height, above + 0.5f) << part;
            EXPECT_GE(r.x, -engine::Screen::width / 2) << part;
            EXPECT_LE(r.x + r.width, engine::Screen::width / 2) << part;
            above = r.y;
        }
        const auto cta = At(std::string(c.screen) + "/" + c.cta).Rect().WorldRect();
        EXPECT_LE(cta.y + cta.height, above) << "the button keeps clear of the column";
        screen.SetActive(false);
    }
}

TEST(OnboardingAnswers, AgeTextFollowsTheSliderThresholds) {
    LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
    const std::string years = LxLocManager::text("OnBoarding/years");
    struct Case {
        float value;
        std::string text;
    };
    for (const auto& [value, text] :
         {Case{0, LxLocManager::text("OnBoarding/lessThan")},
          Case{19.9f, LxLocManager::text("OnBoarding/lessThan")},
          Case{20, LxLocManager::text("OnBoarding/6months")},
          Case{44.9f, LxLocManager::text("OnBoarding/6months")}, Case{45, "1 - 2 " + years},
          Case{59.9f, "1 - 2 " + years}, Case{60, "3 - 5 " + years}, Case{79.9f, "3 - 5 " + years},
          Case{80, "6 - 10 " + years}, Case{97.9f, "6 - 10 " + years},
          Case{98, LxLocManager::text("OnBoarding/moreThan")},
          Case{100, LxLocManager::text("OnBoarding/moreThan")}}) {
        EXPECT_EQ(LandingManager::AgeText(value), text) << value;
    }
}

TEST(OnboardingAnswers, GoalsNameThePickedInterestsInOrder) {
    struct Case {
        std::vector<int> picked;
        const char* goals;
    };
    for (const auto& [picked, goals] :
         {Case{{}, ""}, Case{{0, 4}, "communication,fun,"}, Case{{1, 1, 5}, "older,older,finance,"},
          Case{{2, 9, 3, -1}, "bedroom,deeper,"}}) {
        EXPECT_EQ(LandingManager::GoalsText(picked), goals);
    }
}

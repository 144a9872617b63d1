#pragma once
// One phone's home tab against an in-process world seeded with the shipped catalogue: the page
// shell with its home page, a signed-in couple, the remote configuration the test gives, and the
// partner's side (plays, poll answers) written through the world's REST interface.
#include <string>
#include <vector>

#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/home/HomePage.h"
#include "app/home/UIManager.h"
#include "engine/core/MainThread.h"
#include "engine/json/Plain.h"
#include "engine/ui/Builder.h"

class HomeTabFixture : public WorldPhoneTest {
  protected:
    // The remote configuration of the test (the shipped keys; `extra` adds or overrides).
    static std::string Config(int subCategory = 21, int toDay = -1,
                              const std::string& targetGame = "[1101,4101,9101,12101,13101,3101,8101]") {
        return R"({"subCategory":)" + std::to_string(subCategory) + R"(,"toDay":)" + std::to_string(toDay) +
               R"(,"poleIds":[301,302,303,304,305,306,307],"targetGame":)" + targetGame + "}";
    }

    void SetUp() override {
        WorldPhoneTest::SetUp();
        UseEnglish();
        HomePage::dailyCheckInId = -1;
        LandingManager::gamesLoaded = false;
        engine::Clock::SetLocal("2026-12-24 10:00:00");  // a Thursday
        economy = nullptr;
        SetConfig(Config());
        auto& app = engine::SceneObject::Create("App");
        AddServices(app, false);
        economy = &app.AddComponent<EconomyServices>();
        auto main = ui::Root("Main").Stretch().Canvas(0);
        ui = &main.object().AddComponent<UIManager>();
        ui::Panel(main, "Pages").Stretch();
        auto landingRoot = ui::Root("Landing").Stretch().Canvas(10);
        landing = &landingRoot.object().AddComponent<LandingManager>();
        landing->BuildPairingSheet(landingRoot.object());
        landing->BuildBottomBar(main.object());
        ASSERT_TRUE(RunUntil([&] { return economy->loaded; }));
        auto topics = Await(api->GetSubCategory());
        GameData::packCategories = topics.Payload.value_or(GameData::packCategories);
        auto games = Await(api->GetPacks());
        GameData::allGames = games.Payload.value_or(GameData::allGames);
    }
    void TearDown() override {
        engine::Clock::UseSystem();
        WorldPhoneTest::TearDown();
    }

    void SetConfig(std::string json) {
        EconomyServices::client.fetchConfig = [json](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", json};
        };
        if (economy) {
            ASSERT_TRUE(economy->ApplyRemoteSettings({true, "", json}));
        }
    }

    // ---- accounts ----
    VelmorClass::User Saved(VelmorClass::User user, int relation, std::optional<int> partner) {
        user.data->relation = relation;
        user.data->partnerId = partner;
        return SaveUser(user);
    }
    // Ana signed in on this phone; paired with Ben (user 2 of one relation) unless `paired` is false.
    void SignIn(bool paired = true, int slot = 0) {
        me = NewUser("Ana");
        partner = NewUser("Ben");
        if (paired) {
            relation = slot == 0 ? NewRelation(me.id, partner.id) : NewRelation(partner.id, me.id);
            me = Saved(me, relation.id, partner.id);
            partner = Saved(partner, relation.id, me.id);
            GameData::myPartner = partner;
        } else {
            relation = NewRelation(me.id, std::nullopt);
            me = Saved(me, relation.id, std::nullopt);
        }
        GameData::myUser = me;
        GameData::myRelation = relation;
    }

    // ---- the partner's side and the couple's plays ----
    static VelmorClass::QuizAnswer Answer(const std::string& date) {
        VelmorClass::QuizAnswer answer;
        answer.questionId = 1;
        answer.answerId = 1;
        answer.answerDate = date;
        return answer;
    }
    // A play of `game` in `relationId`: user 1's and user 2's first answers on the dates given
    // ("" for a side that has not played).
    void Play(int game, int relationId, const std::string& user1Date, const std::string& user2Date) {
        VelmorClass::Quizz_history play;
        play.game = game;
        play.relation = std::to_string(relationId);
        if (!user1Date.empty()) play.user1_answer = std::vector{Answer(user1Date)};
        if (!user2Date.empty()) play.user2_answer = std::vector{Answer(user2Date)};
        ASSERT_TRUE(Await(api->CreateQuizHistory(play)).Success);
    }
    // `who` answers today's poll `pollId` in `relationId` (answer -1: an answer taken back).
    void AnswerPoll(const VelmorClass::User& who, int pollId, int relationId, int answer = 1) {
        auto signedIn = GameData::myUser;
        GameData::myUser = who;
        RequestBodies::AnswerOpenPoll body;
        body.pole = pollId;
        body.relation = relationId;
        body.answer = answer;
        body.text = "NO";
        ASSERT_TRUE(Await(api->AnswerOpenPoll(body)).Success);
        GameData::myUser = signedIn;
    }

    // ---- the home tab ----
    HomePage& OpenHome() {
        ui->CreatePageMain();
        home = HomePage::Instance.Get();
        LandingManager::gamesLoaded = true;
        return *home;
    }
    // Runs until no request is out and the frame clock has moved on by two seconds with none sent
    // (the featured card settles 0.8 s after its last change).
    void Settle() {
        for (int round = 0; round < 20; ++round) {
            RunUntil([] { return engine::MainThread::ExternalInFlight() == 0 && !engine::MainThread::HasPending(); },
                     30);
            RunFor(2);
            if (engine::MainThread::ExternalInFlight() == 0 && !engine::MainThread::HasPending()) return;
        }
    }
    // Starts the home tab as the restore does and lets every loader finish.
    void StartHome(bool fromSettings = false) {
        OpenHome().InitHomePage(fromSettings);
        Settle();
    }
    // The page goes away, as when the app ends; the next OpenHome builds it anew.
    void Restart() {
        if (auto* page = ui->HomePageObject()) engine::Destroy(page);
        HomePage::dailyCheckInId = -1;
        Step();
    }

    static bool Done(const engine::Handle<engine::SceneObject>& item) {
        auto* tick = item.Get() ? item.Get()->ChildAt({0, 1}) : nullptr;
        return tick && tick->activeSelf();
    }
    // Which marks of a list are shown, as "011".
    static std::string Marks(const std::vector<engine::Handle<engine::SceneObject>>& marks) {
        std::string out;
        for (const auto& mark : marks) out += Shown(mark) ? '1' : '0';
        return out;
    }
    static std::string PlanFile() { return engine::DataFolder::ReadText(HomePage::kAppDataPath).value_or("<none>"); }
    static HomePage::DataToSave PlanRecord() {
        return engine::json::FromPlainJson<HomePage::DataToSave>(PlanFile()).value.value_or(HomePage::DataToSave{});
    }

    EconomyServices* economy = nullptr;
    VelmorClass::User me, partner;
    VelmorClass::Relation relation;
};

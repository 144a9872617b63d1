#pragma once
// One phone's check-in panel against an in-process world: a paired couple, this week's check-in
// week loaded by the home page, and the partner's saves played through the service.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/core/ApiManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/kit/LiveChildren.h"
#include "app/home/HomePage.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

class CheckInFixture : public WorldPhoneTest {
  protected:
    static constexpr int kWeek = 20004;

    void SetUp() override {
        WorldPhoneTest::SetUp();
        UseEnglish();
        HomePage::dailyCheckInId = -1;
        Remote(R"({"toDay":-1})");
        auto& shell = ui::Root("Shell").Stretch().object();
        AddServices(shell, false);
        config = &shell.AddComponent<EconomyServices>();
        landing = &ui::Panel(shell, "Landing").Stretch().object().AddComponent<LandingManager>();
        auto& homePage = ui::Panel(shell, "Home").Stretch().object();
        home = &homePage.AddComponent<HomePage>();
        home->Build(homePage);
        auto& panel = ui::Panel(shell, "DailyCheckIn").Stretch().object();
        checkIn = &panel.AddComponent<DailyCheckIn>();
        checkIn->Build(panel);
        RunUntil([&] { return config->loaded; });
    }
    void TearDown() override {
        HomePage::dailyCheckInId = -1;
        WorldPhoneTest::TearDown();
    }

    // The remote configuration the phone fetches (a JSON object).
    void Remote(std::string json) {
        remoteJson_ = std::move(json);
        EconomyServices::client.fetchConfig = [this](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", remoteJson_};
        };
        if (config) config->ApplyRemoteSettings({true, "", remoteJson_});
    }

    // Two accounts sharing one relation; this phone is signed in as `meFirst` ? user1 : user2.
    // With `stranger`, this phone's user is in neither place of the relation.
    void Couple(bool meFirst = true, bool stranger = false) {
        me = NewUser("Mia", "Female");
        partner = NewUser("Noah", "Male");
        int user1 = meFirst ? me.id : partner.id, user2 = meFirst ? partner.id : me.id;
        if (stranger) {
            user1 = partner.id;
            user2 = partner.id + 1000;
        }
        auto made = NewRelation(user1, user2);
        ASSERT_NE(made.id, 0);
        for (auto* user : {&me, &partner}) {
            user->data->relation = made.id;
            user->data->partnerId = user == &me ? partner.id : me.id;
        }
        GameData::myUser = me;
        GameData::myPartner = partner;
        GameData::myRelation = made;
        relationId = made.id;
    }
    VelmorClass::User NewUser(const std::string& name, const std::string& gender) {
        auto user = Person(name);
        user.data->gender = gender;
        return Create(user);
    }

    // The home page has found this week's check-in.
    void WeekKnown(int week = kWeek) {
        HomePage::dailyCheckInId = week;
        home->dailyCheckInRespone = Await(api->GetDailyCheckIn(week)).Payload;
    }

    // Opens the panel as the home to-do item does and lets its loads finish.
    void Open() {
        checkIn->StartDailyCheckIn(true);
        Settle(1.0);
    }
    // Picks a mood, types a text, sets the share switch and taps save; runs until the save ended.
    void Save(int mood, const std::string& text = "", bool share = true) {
        ASSERT_TRUE(engine::Input::Tap(*LiveChildren::At(*checkIn->choicesButtonParent, mood)).received());
        checkIn->tellMeInput->SetText(text);
        if (checkIn->answerToggle != share) {
            ASSERT_TRUE(engine::Input::Tap(*checkIn->answerToggleButton).received());
        }
        ASSERT_TRUE(engine::Input::Tap(*checkIn->saveAndAnswerBTN).received());
        Settle(3.0);
    }
    // Runs `seconds` of frames, waiting for the service's answers on the way.
    void Settle(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The week's records the service holds for the couple.
    std::vector<nlohmann::json> Stored(int week = kWeek) {
        return Docs("SELECT doc FROM histories WHERE game = ? ORDER BY id", {int64_t{week}});
    }
    // A week record written as the partner's phone (or a faulty one) would.
    void PutRecord(const nlohmann::json& user1, const nlohmann::json& user2, int week = kWeek) {
        nlohmann::json doc = {{"id", 0},
                              {"game", week},
                              {"quiz", std::to_string(week)},
                              {"relation", std::to_string(relationId)},
                              {"user1_answer", user1},
                              {"user2_answer", user2}};
        auto& db = world().db();
        db.Execute(
            "INSERT INTO histories (kind, game, relation, finished, doc) VALUES ('checkin', ?, ?, 0, '{}')",
            {int64_t{week}, int64_t{relationId}});
        doc["id"] = db.LastInsertId();
        db.Execute("UPDATE histories SET doc = ? WHERE id = ?", {doc.dump(), db.LastInsertId()});
    }
    // Seven day answers: `moods[d]` (-1 none), with texts and share flags (by default a day with
    // a mood is shared, one without is not, as the app writes them).
    static nlohmann::json Days(std::vector<int> moods, std::vector<std::string> texts = {},
                               std::vector<bool> shared = {}) {
        nlohmann::json list = nlohmann::json::array();
        for (size_t d = 0; d < moods.size(); ++d) {
            nlohmann::json a = {{"questionId", moods[d]},
                                {"answerId", d},
                                {"showMe", d < shared.size() ? static_cast<bool>(shared[d]) : moods[d] >= 0}};
            a["tellMe"] = d < texts.size() ? texts[d] : "";
            list.push_back(a);
        }
        return list;
    }

    // The tick of the home plan's check-in item.
    bool CheckInTicked() const {
        auto* item = home->planDialyCheckIn.Get();
        auto* tick = item ? item->ChildAt({0, 1}) : nullptr;
        return tick && tick->activeSelf() && home->appData.dailyCheckInDone;
    }
    std::string LabelText(engine::SceneObject* o, const char* child) const {
        auto* c = o ? o->Find(child) : nullptr;
        if (!c && o) c = o->FindDeep(child);
        auto* l = c ? c->GetComponent<engine::Label>() : nullptr;
        return l ? l->text() : "<none>";
    }

    EconomyServices* config = nullptr;
    DailyCheckIn* checkIn = nullptr;
    VelmorClass::User me, partner;
    int relationId = 0;

  private:
    std::string remoteJson_;
};

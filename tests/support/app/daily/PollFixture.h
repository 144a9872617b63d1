#pragma once
// One phone with the daily poll panel and the results panel on the home dashboard, against an
// in-process world; the test plays the partner's phone through the world's REST interface.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/daily/DailyPollManager.h"
#include "app/kit/LiveChildren.h"
#include "app/daily/PollEntry.h"
#include "app/kit/Theme.h"
#include "support/app/core/WorldPhoneTest.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "engine/core/MainThread.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "world/rest/RestService.h"

class PollFixture : public WorldPhoneTest {
  protected:
    static constexpr int kPoll = 301;  // Monday's poll of the seeded remote configuration

    void SetUp() override {
        WorldPhoneTest::SetUp();
        UseEnglish();
        auto& shell = ui::Root("Shell").Stretch().object();
        AddServices(shell);
        config = &shell.AddComponent<EconomyServices>();
        auto& landingObject = ui::Panel(shell, "Landing").Stretch().object();
        landing = &landingObject.AddComponent<LandingManager>();
        landing->BuildBottomBar(shell);

        ui->CreatePageMain();
        home = HomePage::Instance.Get();
        main = MainManager::Instance.Get();
        auto& page = home->object();
        center = &page.AddComponent<NotificationCenter>();
        // The dashboard builds the poll panel and its results panel.
        poll = DailyPollManager::Instance.Get();
        Step();
        ApplyConfig();
    }

    // The seeded remote configuration ("poleIds" Monday first).
    void ApplyConfig() {
        std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/content/remote-config/production.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EconomyServices::Fetch fetch;
        fetch.ok = true;
        fetch.json = text;
        config->ApplyRemoteSettings(fetch);
    }

    // This phone's user, alone on its relation; with `paired` the partner shares it.
    void SignIn(bool paired) {
        me = NewUser("Mia");
        if (paired) partner = NewUser("Noah");
        auto made = NewRelation(me.id, paired ? std::optional(partner.id) : std::nullopt);
        ASSERT_NE(made.id, 0);
        me.data->relation = made.id;
        if (paired) {
            me.data->partnerId = partner.id;
            partner.data->relation = made.id;
            partner.data->partnerId = me.id;
            PutUser(partner);
            GameData::myPartner = partner;
        }
        PutUser(me);
        GameData::myUser = me;
        GameData::myRelation = made;
        store->clientName = "Mia";
    }
    // The home page's fetch of today's poll.
    void FetchTodayPoll() { home->todayPoll = Await(api->GetPoll(kPoll)); }

    // The partner's phone votes `option` (1-based) and posts its bonus answer.
    void PartnerAnswers(int option, const std::string& bonus) {
        httplib::Client client(BaseUrl());
        auto vote = client.Post("/velmor/pole/answer/" + std::to_string(kPoll),
                                nlohmann::json{{"answer", option}}.dump(), "application/json");
        ASSERT_TRUE(vote && vote->status == 200);
        PostOpenEntry(partner.id, option - 1, bonus);
        auto record = User(partner.id);
        record.data->lastPollId = kPoll;
        record.data->lastPollAnswerIndex = option - 1;
        PutUser(record);
    }
    // An open-poll entry of `user` on the couple's relation, as that user's phone posts it.
    void PostOpenEntry(int user, int answer, const std::string& text) {
        httplib::Client client(BaseUrl());
        nlohmann::json body{{"pole", kPoll}, {"relation", me.data->relation}, {"user", user},
                            {"answer", answer}, {"text", text}};
        auto posted = client.Post("/velmor/pole/open/answer/" + std::to_string(kPoll), body.dump(), "application/json");
        ASSERT_TRUE(posted && posted->status == 200);
    }
    // The couple's open-poll entries as the service holds them.
    std::vector<nlohmann::json> OpenEntries() { return Docs("SELECT doc FROM open_answers ORDER BY id"); }
    nlohmann::json PollDoc() {
        auto doc = world().Get<world::RestService>()->Record("polls", kPoll);
        return doc ? nlohmann::json::parse(doc->dump()) : nlohmann::json{};
    }

    // Opens the poll panel as the dashboard does (it sets today's poll up, then slides in); an
    // open panel sets the poll up again in place. Then lets its routines finish.
    void Open() {
        if (main->pollIsOpened) {
            auto opening = poll->SetupTodayPoll();
            ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }, 10));
        } else {
            main->OpenPoll(false);
        }
        ASSERT_TRUE(RunUntil([&] { return main->floatingPoll->anchoredPosition.y == 0; }, 10));
        Settle();
    }
    // Runs until no request has been in flight for half a second: the routines an opening or a
    // tap started have made all their requests.
    void Settle() {
        int quiet = 0;
        RunUntil(
            [&] {
                bool idle = engine::MainThread::ExternalInFlight() == 0 && !engine::MainThread::HasPending();
                quiet = idle ? quiet + 1 : 0;
                return quiet > 30;
            },
            20);
    }
    std::vector<engine::SceneObject*> Rows() { return LiveChildren::All(*poll->parent.Get()); }
    std::string Stored() const { return engine::Prefs::GetString(PrefKeys::CurrentDailyPollState); }
    const std::vector<std::string>& Outbox() {
        static const std::vector<std::string> none;
        return ChatManager::Instance ? ChatManager::Instance->outbox : none;
    }

    EconomyServices* config = nullptr;
    MainManager* main = nullptr;
    NotificationCenter* center = nullptr;
    DailyPollManager* poll = nullptr;
    VelmorClass::User me, partner;
};

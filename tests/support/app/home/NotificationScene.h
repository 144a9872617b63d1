#pragma once
// The home notification list in a scene of its own: the store's controller with its list (inside
// a stand-in notifications popup) and its menu strip, the home page it waits for, a signed-in
// couple, the English texts, and a scripted service for the play records.
#include <memory>
#include <string>
#include <vector>

#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "support/app/core/PhoneTest.h"
#include "app/home/HomeNotification.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "engine/json/Plain.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/ui/Builder.h"

class NotificationScene : public PhoneTest {
  protected:
    using Row = NotificationCenter::Notification;

    void SetUp() override {
        PhoneTest::SetUp();
        http = UseScriptedHttp();
        UseEnglish();
        engine::Clock::SetLocal("2024-05-10 12:00:00");
        Pair();
        GameData::myPartner->id = 2;
        GameData::myPartner->name = "Bo";
        auto& root = ui::Root("App").Stretch().object();
        root.AddComponent<ApiManager>();
        root.AddComponent<GlobalDataStore>();
        root.AddComponent<LudraAnalyticsManager>();
        auto& page = ui::Panel(root, "HomePage").Stretch().object();
        home = &page.AddComponent<HomePage>();
        auto list = ui::Panel(page, "List").Size(804, 1500).Vertical(24, {}, true);
        home->notificationLayoutGroup = list.object().GetComponent<engine::VerticalLayoutGroup>();
        center = &page.AddComponent<NotificationCenter>();
        center->BuildList(list.object());
        center->BuildStrip(ui::Panel(page, "Strip").Size(1080, 156).object());
        Step();
    }
    static Row Make(int id, std::string type = "Game", std::string title = "Play {Player2}'s game") {
        Row row;
        row.notificationType = std::move(type);
        row.notificationTitle = {{"English", std::move(title)}};
        row.notificationIcon = "star";
        row.notificationColor = "CCD99F";
        row.notificationDate = DateText::GeneralNow();
        row.notificationGameId = id;
        row.messageId = 1000 + id;
        row.relationID = 30;
        return row;
    }
    void Store(const std::vector<Row>& rows) {
        NotificationCenter::NotificationList list;
        list.notifications = rows;
        engine::DataFolder::Write(NotificationCenter::kFilePath, engine::json::ToPlainJson(list));
    }
    std::vector<Row> Stored() {
        auto list = center->LoadNotifications();
        return list ? list->notifications : std::vector<Row>{};
    }
    std::vector<int> StoredIds() {
        std::vector<int> ids;
        for (const auto& r : Stored()) ids.push_back(r.notificationGameId);
        return ids;
    }
    // The rows a person sees in a container, top to bottom (or left to right): their titles.
    // The live, shown rows of `container`, in order (rows released this frame are skipped).
    std::vector<HomeNotification*> ShownRows(const engine::Handle<engine::SceneObject>& container) {
        std::vector<HomeNotification*> rows;
        for (const auto& child : container.Get()->children()) {
            auto* row = child->GetComponent<HomeNotification>();
            if (!row || !child->activeInHierarchy() ||
                !engine::Handle<engine::SceneObject>(child.get()).Get())
                continue;
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Shown(const engine::Handle<engine::SceneObject>& container) {
        std::vector<std::string> titles;
        for (auto* row : ShownRows(container)) titles.push_back(row->notificationTitle.Get()->text());
        return titles;
    }
    // Today's poll as the home page fetched it.
    void TodaysPoll(int id) {
        HttpResponse<VelmorClass::LocalizedPoleClass> poll;
        poll.Success = true;
        poll.Payload = VelmorClass::LocalizedPoleClass{};
        poll.Payload->id = id;
        home->todayPoll = poll;
    }
    // The service's play records of a game: the first one replayed or not; none with an empty list.
    void Plays(int gameId, std::optional<bool> replayed, int delayMs = 0) {
        std::string body = "[]";
        if (replayed)
            body = std::string(R"([{"id":1,"game":)") + std::to_string(gameId) + R"(,"didItAgain":)" +
                   (*replayed ? "true" : "false") + "}]";
        http->Queue(engine::net::HttpMethod::Get, "/history/get/game/" + std::to_string(gameId) + "/",
                    {engine::net::HttpResult::Answer(200, body), delayMs});
    }

    std::shared_ptr<engine::net::ScriptedHttpClient> http;
    HomePage* home = nullptr;
    NotificationCenter* center = nullptr;
};

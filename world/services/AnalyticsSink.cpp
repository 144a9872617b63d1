/*
 * Keeps posted analytics events in a database table and reads them back in id order. Open must run
 * first: it sets the database the other methods use and the admin flag that Register reads. A post
 * is checked whole, then written in one transaction, with each event's parameters stored as JSON
 * text. Events parses that text again, both for direct callers and for the admin route.
 */
#include "world/services/AnalyticsSink.h"

#include "world/Database.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/rest/JsonBody.h"

namespace world {

using Json = nlohmann::ordered_json;

namespace {

constexpr size_t kMaxEventsPerPost = 500;

// Returns the first problem as text for the 400 answer, or nothing when the event can be stored.
// Missing or null "params" are fine. Values must be flat: booleans pass like texts and numbers,
// while null, lists and nested objects are refused.
std::optional<std::string> EventProblem(const Json& event) {
    if (!event.is_object()) return "each event must be an object";
    auto name = event.find("name");
    if (name == event.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        return "each event needs a \"name\"";
    }
    auto params = event.find("params");
    if (params == event.end() || params->is_null()) return std::nullopt;
    if (!params->is_object()) return "\"params\" must be an object";
    for (auto it = params->begin(); it != params->end(); ++it) {
        if (!it->is_string() && !it->is_number() && !it->is_boolean()) {
            return "parameter \"" + it.key() + "\" must be a text or a number";
        }
    }
    return std::nullopt;
}

Json EventJson(const AnalyticsEvent& e) {
    return Json{{"id", e.id},
                {"name", e.name},
                {"playerId", e.playerId},
                {"params", e.params},
                {"received", e.received}};
}

}  // namespace

void AnalyticsSink::Open(World& world) {
    db_ = &world.db();
    admin_ = world.options().admin;
    db_->ExecScript(
        "CREATE TABLE IF NOT EXISTS analytics_events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT "
        "NULL, "
        "player TEXT, params TEXT NOT NULL, received TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS analytics_events_name ON analytics_events(name);");
}

void AnalyticsSink::Reset() {
    Database::Transaction tx(*db_);
    db_->Execute("DELETE FROM analytics_events");
    // SQLite keeps the AUTOINCREMENT counter in this table, and deleting the rows does not reset
    // it. Clearing it makes ids start from 1 again after a reset.
    db_->Execute("DELETE FROM sqlite_sequence WHERE name = 'analytics_events'");
    tx.Commit();
}

std::vector<AnalyticsEvent> AnalyticsSink::Events(const std::string& name) {
    auto rows =
        name.empty()
            ? db_->Query("SELECT id, name, player, params, received FROM analytics_events ORDER BY id")
            : db_->Query(
                  "SELECT id, name, player, params, received FROM analytics_events WHERE name = ? ORDER BY "
                  "id",
                  {name});
    std::vector<AnalyticsEvent> out;
    for (const auto& row : rows) {
        out.push_back({row.Int(0), row.Text(1), row.Text(2), Json::parse(row.Text(3)), row.Text(4)});
    }
    return out;
}

void AnalyticsSink::Register(httplib::Server& server) {
    server.Post("/analytics/events", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        auto events = body->find("events");
        if (events == body->end() || !events->is_array())
            return SendError(res, 400, "\"events\" must be a list");
        // Exactly 500 events are accepted; 501 are refused.
        if (events->size() > kMaxEventsPerPost) return SendError(res, 413, "too many events in one post");
        // All events are checked before the first insert, so one bad event means none of the post
        // is stored.
        for (const auto& e : *events) {
            if (auto problem = EventProblem(e)) return SendError(res, 400, *problem);
        }
        std::string player = rest::TextOf(*body, "playerId").value_or("");
        WorldClock clock;
        // Read once, so all events of a post carry the same arrival time.
        std::string now = clock.NowText();
        Database::Transaction tx(*db_);
        for (const auto& e : *events) {
            // Missing or null parameters become "{}", which keeps the NOT NULL column filled and
            // gives Events an object to parse.
            Json params = e.contains("params") && e["params"].is_object() ? e["params"] : Json::object();
            db_->Execute("INSERT INTO analytics_events (name, player, params, received) VALUES (?, ?, ?, ?)",
                         {e["name"].get<std::string>(), player, params.dump(), now});
        }
        tx.Commit();
        SendJson(res, Json{{"accepted", events->size()}}.dump());
    });

    if (!admin_) return;
    server.Get("/admin/analytics", [this](const httplib::Request& req, httplib::Response& res) {
        Json out = Json::array();
        // Without a "name" parameter httplib gives an empty string, which makes Events return
        // everything.
        for (const auto& e : Events(req.get_param_value("name"))) out.push_back(EventJson(e));
        SendJson(res, out.dump());
    });
}

}  // namespace world

/*
 * Takes tracked events over HTTP, checks them and keeps them in a database table, from which tests
 * and an admin route read them back. Open must run before the other calls, because it supplies the
 * database pointer and the admin flag that Register reads when it decides on the admin route. A
 * posted event passes the app token check, then the field checks, and is then inserted as JSON
 * text. Events parses that text again, so a stored document must stay valid JSON.
 */
#include "world/services/AttributionSink.h"

#include <cctype>

#include "engine/settings/Settings.h"
#include "world/Database.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/rest/JsonBody.h"

namespace world {

using Json = nlohmann::ordered_json;

namespace {

// The length is tested first, so "abc12" fails without a look at its characters, while "abc123"
// passes. The casts matter because std::islower and std::isdigit have undefined behaviour for
// negative char values.
bool IsEventToken(const std::string& t) {
    if (t.size() != 6) return false;
    for (char c : t) {
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Returns the first broken rule as a message, or nothing when the event is acceptable. The type
// checks come first because get<std::string>() throws on a value that is not a string.
std::optional<std::string> Problem(const Json& body) {
    for (const char* field : {"eventToken", "createdAt", "deviceModel", "systemName"}) {
        auto it = body.find(field);
        if (it == body.end() || !it->is_string()) return std::string("\"") + field + "\" must be a text";
    }
    if (!IsEventToken(body["eventToken"].get<std::string>()))
        return "\"eventToken\" must be six lower-case letters or digits";
    // A JSON integer is required, so 2 passes but 2.0 and "2" do not. Both ends of the range, -1
    // and 3, are accepted.
    auto status = body.find("trackingStatus");
    if (status == body.end() || !status->is_number_integer() || *status < -1 || *status > 3)
        return "\"trackingStatus\" must be a whole number from -1 to 3";
    return std::nullopt;
}

}  // namespace

void AttributionSink::Open(World& world) {
    db_ = &world.db();
    admin_ = world.options().admin;
    db_->ExecScript(
        "CREATE TABLE IF NOT EXISTS attribution_events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "event_token TEXT NOT NULL, doc TEXT NOT NULL, received TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS attribution_events_token ON attribution_events(event_token);");
}

void AttributionSink::Reset() {
    Database::Transaction tx(*db_);
    db_->Execute("DELETE FROM attribution_events");
    // SQLite keeps the last AUTOINCREMENT value in this table. Without this delete, ids would go
    // on from the old count after a reset instead of starting at 1 again.
    db_->Execute("DELETE FROM sqlite_sequence WHERE name = 'attribution_events'");
    tx.Commit();
}

std::vector<AttributionRecord> AttributionSink::Events(const std::string& eventToken) {
    // An empty token selects the whole table. Ordering by id gives arrival order, since the ids
    // grow with each insert.
    auto rows =
        eventToken.empty()
            ? db_->Query("SELECT id, event_token, doc, received FROM attribution_events ORDER BY id")
            : db_->Query(
                  "SELECT id, event_token, doc, received FROM attribution_events WHERE event_token = ? "
                  "ORDER BY id",
                  {eventToken});
    std::vector<AttributionRecord> out;
    for (const auto& row : rows)
        out.push_back({row.Int(0), row.Text(1), Json::parse(row.Text(2)), row.Text(3)});
    return out;
}

void AttributionSink::Register(httplib::Server& server) {
    server.Post("/attribution/event", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        // The service knows its app by its token; the token itself is never echoed.
        auto app = rest::TextOf(*body, "appToken");
        // Tested before the other fields, so a malformed event with a wrong app token gets 401,
        // not 400. An empty token is refused whatever the setting holds.
        if (!app || app->empty() || *app != engine::Settings::GetText("attribution.appToken"))
            return SendError(res, 401, "unknown app token");
        if (auto problem = Problem(*body)) return SendError(res, 400, *problem);
        // The secret is erased from a copy, so neither the table nor the admin route's answer
        // contains it.
        Json stored = *body;
        stored.erase("appToken");
        const std::string token = (*body)["eventToken"].get<std::string>();
        db_->Execute("INSERT INTO attribution_events (event_token, doc, received) VALUES (?, ?, ?)",
                     {token, stored.dump(), WorldClock().NowText()});
        SendJson(res, Json{{"status", "OK"}}.dump());
    });

    if (!admin_) return;
    // Without a "token" parameter the value is empty, which makes Events return the full list.
    server.Get("/admin/attribution", [this](const httplib::Request& req, httplib::Response& res) {
        Json out = Json::array();
        for (const auto& e : Events(req.get_param_value("token"))) {
            out.push_back(Json{{"id", e.id}, {"event", e.event}, {"received", e.received}});
        }
        SendJson(res, out.dump());
    });
}

}  // namespace world

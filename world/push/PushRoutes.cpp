// The push service's devices, notifications and delivery.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "world/Tokens.h"
#include "world/push/PushService.h"

namespace world {

namespace {

// Cuts the hex digits into groups of 8, 4, 4, 4 and the rest, the shape of a UUID, but sets no
// version or variant bits. At least 20 digits are needed, as substr throws when it starts past the
// end.
std::string NewId() {
    auto h = RandomHex(16);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20);
}

// A language map such as {"en": "text"}: string values only.
bool LanguageMap(const nlohmann::ordered_json& body, const char* key, nlohmann::ordered_json& out) {
    // Absent and null both count as valid and leave out as the caller set it, which is how
    // CreateNotification keeps its empty maps.
    if (!body.contains(key) || body[key].is_null()) return true;
    if (!body[key].is_object()) return false;
    out = nlohmann::ordered_json::object();
    for (auto& [lang, text] : body[key].items()) {
        // Sizes are in bytes. A bad entry stops the loop with out partly filled, so the caller
        // must not use it after false.
        if (!text.is_string() || lang.size() > 16 || text.get<std::string>().size() > 4096) return false;
        out[lang] = text;
    }
    return true;
}

}  // namespace

void PushService::Subscribe(const httplib::Request& req, httplib::Response& res) {
    auto parsed = ReadAppBody(req, res);
    if (!parsed) return;
    auto& body = *parsed;
    // Only an explicit false creates a disabled device; a missing value or one that is not a
    // boolean counts as enabled. UpdateDevice is stricter and refuses the latter.
    bool enabled = !body.contains("enabled") || !body["enabled"].is_boolean() || body["enabled"].get<bool>();
    std::string id = NewId();
    db_->Execute("INSERT INTO push_devices (id, enabled, tags, created_at) VALUES (?, ?, '{}', ?)",
                 {id, int64_t(enabled), clock_.NowMs()});
    SendJson(res, nlohmann::ordered_json{{"success", true}, {"id", id}}.dump());
}

void PushService::GetDevice(const httplib::Request& req, httplib::Response& res) {
    auto row = db_->QueryOne("SELECT id, enabled, tags FROM push_devices WHERE id = ?",
                             {std::string(req.matches[1])});
    if (!row) {
        SendPushErrors(res, 404, "no such device");
        return;
    }
    nlohmann::ordered_json out = {{"id", row->Text(0)},
                                  {"enabled", row->Int(1) != 0},
                                  {"tags", nlohmann::ordered_json::parse(row->Text(2), nullptr, false)}};
    SendJson(res, out.dump());
}

void PushService::UpdateDevice(const httplib::Request& req, httplib::Response& res) {
    std::string id = req.matches[1];
    auto parsed = ReadAppBody(req, res);
    if (!parsed) return;
    auto& body = *parsed;
    // The stored tags are read and the merged ones written within one transaction. A refusal
    // further down, such as a bad tag after enabled was already updated, returns before Commit is
    // reached.
    Database::Transaction tx(*db_);
    auto row = db_->QueryOne("SELECT tags FROM push_devices WHERE id = ?", {id});
    if (!row) {
        SendPushErrors(res, 404, "no such device");
        return;
    }
    if (body.contains("enabled")) {
        if (!body["enabled"].is_boolean()) {
            SendPushErrors(res, 400, "enabled must be true or false");
            return;
        }
        db_->Execute("UPDATE push_devices SET enabled = ? WHERE id = ?",
                     {int64_t(body["enabled"].get<bool>()), id});
    }
    if (body.contains("tags")) {
        if (!body["tags"].is_object()) {
            SendPushErrors(res, 400, "tags must be an object");
            return;
        }
        auto tags = nlohmann::ordered_json::parse(row->Text(0), nullptr, false);
        // Stored text that does not parse to an object is replaced by an empty one, since adding
        // keys to the parser's discarded value would throw.
        if (!tags.is_object()) tags = nlohmann::ordered_json::object();
        // The request is merged into the stored tags, not put in their place: {"a":"1","b":"2"}
        // with {"a":"","c":3} becomes {"b":"2","c":"3"}. Numbers are kept as their JSON text;
        // booleans, arrays and objects are refused.
        for (auto& [k, v] : body["tags"].items()) {
            // An empty or null value deletes the tag, as the hosted service does.
            if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
                tags.erase(k);
            } else if (v.is_string() || v.is_number()) {
                tags[k] = v.is_string() ? v.get<std::string>() : v.dump();
            } else {
                SendPushErrors(res, 400, "tag values are strings");
                return;
            }
        }
        // Counted after the merge, so tags deleted by the same request make room for new ones.
        if (tags.size() > 100) {
            SendPushErrors(res, 400, "at most 100 tags");
            return;
        }
        db_->Execute("UPDATE push_devices SET tags = ? WHERE id = ?", {tags.dump(), id});
    }
    tx.Commit();
    SendJson(res, R"({"success":true})");
}

void PushService::PollDevice(const httplib::Request& req, httplib::Response& res) {
    std::string id = req.matches[1];
    if (!db_->QueryOne("SELECT 1 FROM push_devices WHERE id = ?", {id})) {
        SendPushErrors(res, 404, "no such device");
        return;
    }
    int64_t since = 0, wait = 0;
    // Each parameter is paired with the variable it fills; one that is absent keeps its 0, meaning
    // from the beginning and without waiting.
    for (auto [key, out] : {std::pair<const char*, int64_t*>{"since", &since}, {"wait", &wait}}) {
        if (!req.has_param(key)) continue;
        auto text = req.get_param_value(key);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
        // The whole text has to be a number, so "10s" is refused because parsing stops before its
        // end. A negative wait passes here and is clamped to 0 below.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
            SendPushErrors(res, 400, "since and wait are numbers");
            return;
        }
    }
    std::vector<Row> rows;
    // The condition fills rows as it checks, so the reply uses what its last run found. When the
    // time runs out rows is empty and the poll still succeeds with an empty list. Suppressed
    // deliveries are filtered out by the query.
    auto outcome = polls_.Wait(id, std::chrono::seconds(std::clamp<int64_t>(wait, 0, kMaxWaitSeconds)), [&] {
        rows = db_->Query(
            "SELECT seq, notification_id, doc FROM push_deliveries WHERE device_id = ? AND status = 'delivered' "
            "AND seq > ? ORDER BY seq LIMIT 100",
            {id, since});
        return !rows.empty();
    });
    if (outcome == LongPolls::Outcome::Full || outcome == LongPolls::Outcome::Stopping) {
        SendPushErrors(res, 503, outcome == LongPolls::Outcome::Full ? "too many waiting polls; try again shortly"
                                                                     : "the service is stopping");
        return;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The cursor ends at the last seq sent, or stays at since when there is nothing: since 40 with
    // rows 41 and 45 returns 45. Rows are not marked as fetched, so the client moves on by passing
    // the cursor back. With 250 rows pending, that takes three polls of 100, 100 and 50.
    int64_t cursor = since;
    for (auto& r : rows) {
        cursor = r.Int(0);
        auto doc = nlohmann::ordered_json::parse(r.Text(2), nullptr, false);
        // Recipients of a notification share the same stored text, so the seq of this device's row
        // is added on reading.
        doc["seq"] = r.Int(0);
        list.push_back(std::move(doc));
    }
    SendJson(res, nlohmann::ordered_json{{"notifications", list}, {"cursor", cursor}}.dump());
}

void PushService::CreateNotification(const httplib::Request& req, httplib::Response& res) {
    auto parsed = ReadAppBody(req, res);
    if (!parsed) return;
    auto& body = *parsed;
    if (!body.contains("template_id") || !body["template_id"].is_string()) {
        SendPushErrors(res, 400, "template_id is required");
        return;
    }
    // Absent texts are empty maps: the template's texts are used when it is delivered.
    nlohmann::ordered_json headings = nlohmann::ordered_json::object(), contents = headings;
    if (!LanguageMap(body, "headings", headings) || !LanguageMap(body, "contents", contents)) {
        SendPushErrors(res, 400, "headings and contents map languages to texts");
        return;
    }
    if (!body.contains("include_player_ids") || !body["include_player_ids"].is_array() ||
        body["include_player_ids"].empty() || body["include_player_ids"].size() > 2000) {
        SendPushErrors(res, 400, "include_player_ids lists 1 to 2000 subscription ids");
        return;
    }
    nlohmann::ordered_json recipients = nlohmann::ordered_json::array();
    for (auto& p : body["include_player_ids"]) {
        // Ids that are not strings or have no device are dropped silently, and the reply counts
        // those that remain. Disabled devices are kept, because enabled is looked at on delivery;
        // a repeated id stays repeated.
        if (p.is_string() &&
            db_->QueryOne("SELECT 1 FROM push_devices WHERE id = ?", {p.get<std::string>()})) {
            recipients.push_back(p.get<std::string>());
        }
    }
    if (recipients.empty()) {
        SendPushErrors(res, 400, "All included players are not subscribed");
        return;
    }
    // Without send_after the notification is due now, so the DeliverDue call below picks it up in
    // this same request. A time in the past has the same effect.
    int64_t sendAfter = clock_.NowMs();
    if (body.contains("send_after")) {
        // This parsed hides the outer one; body still refers to the outer object.
        auto parsed = body["send_after"].is_string() ? ParseSendAfter(body["send_after"].get<std::string>())
                                                     : std::nullopt;
        if (!parsed) {
            SendPushErrors(res, 400, "send_after is not a date such as \"Tuesday, 03 June 2025 19:15:00\"");
            return;
        }
        sendAfter = *parsed;
    }
    // Absent data is stored as null, and an explicit null is accepted as the same thing.
    nlohmann::ordered_json data = body.contains("data") ? body["data"] : nlohmann::ordered_json(nullptr);
    if (!data.is_null() && !data.is_object()) {
        SendPushErrors(res, 400, "data is an object");
        return;
    }
    std::string id = NewId();
    // Holds what Deliver needs apart from the template's texts. Those are looked up on delivery,
    // so a template changed before then shows its new texts.
    nlohmann::ordered_json doc = {{"id", id},
                                  {"template_id", body["template_id"]},
                                  {"headings", headings},
                                  {"contents", contents},
                                  {"data", data},
                                  {"include_player_ids", recipients},
                                  {"send_after", sendAfter}};
    db_->Execute(
        "INSERT INTO push_notifications (id, doc, send_after, status, created_at) VALUES (?, ?, ?, "
        "'scheduled', ?)",
        {id, doc.dump(), sendAfter, clock_.NowMs()});
    // Runs after the insert and sends everything that is due, not just this notification. A
    // failure to deliver is caught in there, so the reply still carries the id; GetNotification
    // tells whether it was sent.
    DeliverDue();
    SendJson(res, nlohmann::ordered_json{{"id", id}, {"recipients", recipients.size()}}.dump());
}

void PushService::CancelNotification(const httplib::Request& req, httplib::Response& res) {
    if (!CheckRestKey(req, res)) return;
    std::string id = req.matches[1];
    // The status is checked and changed within one transaction, as Deliver does on its side, so
    // that a notification is either cancelled or sent.
    Database::Transaction tx(*db_);
    auto status = NotificationStatus(id);
    if (status.empty()) {
        SendPushErrors(res, 404, "no such notification");
        return;
    }
    // A notification that was sent, cancelled or failed keeps its status; cancelling a second time
    // is refused with 400.
    if (status != "scheduled") {
        SendPushErrors(res, 400, "the notification was already " + status);
        return;
    }
    db_->Execute("UPDATE push_notifications SET status = 'cancelled' WHERE id = ?", {id});
    tx.Commit();
    SendJson(res, R"({"success":true})");
}

void PushService::GetNotification(const httplib::Request& req, httplib::Response& res) {
    if (!CheckRestKey(req, res)) return;
    std::string id = req.matches[1];
    auto status = NotificationStatus(id);
    if (status.empty()) {
        SendPushErrors(res, 404, "no such notification");
        return;
    }
    // Stays empty until Deliver has written its rows, so a scheduled or cancelled notification
    // lists no deliveries.
    nlohmann::ordered_json deliveries = nlohmann::ordered_json::array();
    for (auto& d : Deliveries(id)) deliveries.push_back({{"id", d.deviceId}, {"status", d.status}});
    SendJson(res, nlohmann::ordered_json{{"id", id}, {"status", status}, {"deliveries", deliveries}}.dump());
}

// Sends every scheduled notification whose time has come: delivered to recipients whose push is
// enabled, kept as suppressed for the others. Each goes out on its own: one that cannot be built
// is marked failed and logged, and the others are sent all the same.
void PushService::DeliverDue() {
    bool any = false;
    // One time serves the whole pass, both for choosing what is due and as the delivered_at of
    // each row.
    int64_t now = clock_.NowMs();
    for (auto& n : db_->Query("SELECT id, doc FROM push_notifications WHERE status = 'scheduled' AND "
                              "send_after <= ? ORDER BY send_after",
                              {now})) {
        bool sent = false;
        try {
            sent = Deliver(n.Text(0), n.Text(1), now);
        } catch (const std::exception& e) {
            engine::Log::Warning("[push] notification {} cannot be delivered: {}", n.Text(0), e.what());
        }
        if (!sent) {
            // Marking it failed takes it out of the query above; otherwise every later pass would
            // try it again. The status condition keeps a notification cancelled in the meantime
            // from being turned into a failed one.
            db_->Execute("UPDATE push_notifications SET status = 'failed' WHERE id = ? AND status = 'scheduled'",
                         {n.Text(0)});
        }
        any = true;
    }
    // Waiting polls are woken once, after the whole pass, when the delivery rows are already
    // committed.
    if (any) polls_.Notify();
}

// Returns false when the stored document cannot be used, which DeliverDue turns into failed. True
// means it was sent or is no longer scheduled.
bool PushService::Deliver(const std::string& id, const std::string& docText, int64_t now) {
    using Json = nlohmann::ordered_json;
    auto doc = Json::parse(docText, nullptr, false);
    // On an object, operator[] adds a missing key as null, so an absent list fails the is_array
    // check instead of throwing. The lookups in texts below rely on the same behaviour.
    if (!doc.is_object() || !doc["include_player_ids"].is_array()) return false;
    Json tmpl = Json::object();
    // An unknown template is not an error: tmpl stays an empty object and the notification goes
    // out with its own texts or with empty maps.
    if (auto t = db_->QueryOne("SELECT doc FROM push_templates WHERE id = ?", {doc.value("template_id", "")})) {
        tmpl = Json::parse(t->Text(0), nullptr, false);
        if (!tmpl.is_object()) tmpl = Json::object();
    }
    // The notification's own texts, else its template's, else none.
    auto texts = [&](const char* key) {
        // The choice is made for the whole map, not for each language: {"en":"Hi"} over a template
        // with en and fr shows just {"en":"Hi"}.
        if (doc[key].is_object() && !doc[key].empty()) return doc[key];
        return tmpl[key].is_object() ? tmpl[key] : Json::object();
    };
    Json shown = {{"id", id},
                  {"template_id", doc["template_id"]},
                  {"headings", texts("headings")},
                  {"contents", texts("contents")},
                  {"data", doc["data"]}};
    // Built once for all recipients and before the transaction opens, so a failure to build it
    // leaves no delivery rows behind.
    std::string shownText = shown.dump();
    Database::Transaction tx(*db_);
    // Cancelled meanwhile: nothing to send.
    if (NotificationStatus(id) != "scheduled") return true;
    for (auto& device : doc["include_player_ids"]) {
        if (!device.is_string()) continue;
        auto d = db_->QueryOne("SELECT enabled FROM push_devices WHERE id = ?", {device.get<std::string>()});
        // A device that has gone since the notification was created is skipped without a row.
        if (!d) continue;
        // The enabled flag is read at delivery time, so a device switched off after scheduling
        // gets a suppressed row, which PollDevice does not return.
        db_->Execute(
            "INSERT INTO push_deliveries (notification_id, device_id, status, doc, delivered_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, device.get<std::string>(), std::string(d->Int(0) ? "delivered" : "suppressed"), shownText, now});
    }
    // Committed together with the delivery rows, so the status does not say sent without them.
    db_->Execute("UPDATE push_notifications SET status = 'sent' WHERE id = ?", {id});
    tx.Commit();
    return true;
}

}  // namespace world

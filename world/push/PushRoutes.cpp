// The push service's devices, notifications and delivery.
#include <nlohmann/json.hpp>

#include <chrono>

#include "world/Tokens.h"
#include "world/push/PushService.h"

namespace world {

namespace {

void SendErrors(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::ordered_json{{"errors", {message}}}.dump(), "application/json");
}

std::string NewId() {
    auto h = RandomHex(16);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20);
}

// A language map such as {"en": "text"}: string values only.
bool LanguageMap(const nlohmann::json& body, const char* key, nlohmann::ordered_json& out) {
    if (!body.contains(key)) return true;
    if (!body[key].is_object()) return false;
    out = nlohmann::ordered_json::object();
    for (auto& [lang, text] : body[key].items()) {
        if (!text.is_string() || lang.size() > 16 || text.get<std::string>().size() > 4096) return false;
        out[lang] = text;
    }
    return true;
}

}  // namespace

void PushService::Subscribe(const httplib::Request& req, httplib::Response& res) {
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || body.value("app_id", "") != appId_) {
        SendErrors(res, 400, "unknown app_id");
        return;
    }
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
        SendErrors(res, 404, "no such device");
        return;
    }
    nlohmann::ordered_json out = {{"id", row->Text(0)},
                                  {"enabled", row->Int(1) != 0},
                                  {"tags", nlohmann::ordered_json::parse(row->Text(2), nullptr, false)}};
    SendJson(res, out.dump());
}

void PushService::UpdateDevice(const httplib::Request& req, httplib::Response& res) {
    std::string id = req.matches[1];
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || body.value("app_id", "") != appId_) {
        SendErrors(res, 400, "unknown app_id");
        return;
    }
    Database::Transaction tx(*db_);
    auto row = db_->QueryOne("SELECT tags FROM push_devices WHERE id = ?", {id});
    if (!row) {
        SendErrors(res, 404, "no such device");
        return;
    }
    if (body.contains("enabled")) {
        if (!body["enabled"].is_boolean()) {
            SendErrors(res, 400, "enabled must be true or false");
            return;
        }
        db_->Execute("UPDATE push_devices SET enabled = ? WHERE id = ?",
                     {int64_t(body["enabled"].get<bool>()), id});
    }
    if (body.contains("tags")) {
        if (!body["tags"].is_object()) {
            SendErrors(res, 400, "tags must be an object");
            return;
        }
        auto tags = nlohmann::ordered_json::parse(row->Text(0), nullptr, false);
        if (!tags.is_object()) tags = nlohmann::ordered_json::object();
        for (auto& [k, v] : body["tags"].items()) {
            // An empty or null value deletes the tag, as the hosted service does.
            if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
                tags.erase(k);
            } else if (v.is_string() || v.is_number()) {
                tags[k] = v.is_string() ? v.get<std::string>() : v.dump();
            } else {
                SendErrors(res, 400, "tag values are strings");
                return;
            }
        }
        if (tags.size() > 100) {
            SendErrors(res, 400, "at most 100 tags");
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
        SendErrors(res, 404, "no such device");
        return;
    }
    int64_t since = 0, wait = 0;
    try {
        since = req.has_param("since") ? std::stoll(req.get_param_value("since")) : 0;
        wait =
            std::clamp<int64_t>(req.has_param("wait") ? std::stoll(req.get_param_value("wait")) : 0, 0, 25);
    } catch (...) {
        SendErrors(res, 400, "since and wait are numbers");
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait);
    std::vector<Row> rows;
    while (true) {
        uint64_t generation;
        {
            std::lock_guard lock(mutex_);
            generation = generation_;
        }
        rows = db_->Query(
            "SELECT seq, notification_id, doc FROM push_deliveries WHERE device_id = ? AND status = "
            "'delivered' "
            "AND seq > ? ORDER BY seq LIMIT 100",
            {id, since});
        if (!rows.empty()) break;
        std::unique_lock lock(mutex_);
        if (!wake_.wait_until(lock, deadline, [&] { return stopping_ || generation_ != generation; }) ||
            stopping_)
            break;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    int64_t cursor = since;
    for (auto& r : rows) {
        cursor = r.Int(0);
        auto doc = nlohmann::ordered_json::parse(r.Text(2), nullptr, false);
        doc["seq"] = r.Int(0);
        list.push_back(std::move(doc));
    }
    SendJson(res, nlohmann::ordered_json{{"notifications", list}, {"cursor", cursor}}.dump());
}

void PushService::CreateNotification(const httplib::Request& req, httplib::Response& res) {
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || body.value("app_id", "") != appId_) {
        SendErrors(res, 400, "unknown app_id");
        return;
    }
    if (!body.contains("template_id") || !body["template_id"].is_string()) {
        SendErrors(res, 400, "template_id is required");
        return;
    }
    nlohmann::ordered_json headings, contents;
    if (!LanguageMap(body, "headings", headings) || !LanguageMap(body, "contents", contents)) {
        SendErrors(res, 400, "headings and contents map languages to texts");
        return;
    }
    if (!body.contains("include_player_ids") || !body["include_player_ids"].is_array() ||
        body["include_player_ids"].empty() || body["include_player_ids"].size() > 2000) {
        SendErrors(res, 400, "include_player_ids lists 1 to 2000 subscription ids");
        return;
    }
    nlohmann::ordered_json recipients = nlohmann::ordered_json::array();
    for (auto& p : body["include_player_ids"]) {
        if (p.is_string() &&
            db_->QueryOne("SELECT 1 FROM push_devices WHERE id = ?", {p.get<std::string>()})) {
            recipients.push_back(p.get<std::string>());
        }
    }
    if (recipients.empty()) {
        SendErrors(res, 400, "All included players are not subscribed");
        return;
    }
    int64_t sendAfter = clock_.NowMs();
    if (body.contains("send_after")) {
        auto parsed = body["send_after"].is_string() ? ParseSendAfter(body["send_after"].get<std::string>())
                                                     : std::nullopt;
        if (!parsed) {
            SendErrors(res, 400, "send_after is not a date such as \"Tuesday, 03 June 2025 19:15:00\"");
            return;
        }
        sendAfter = *parsed;
    }
    nlohmann::ordered_json data = body.contains("data") ? nlohmann::ordered_json(body["data"]) : nullptr;
    if (!data.is_null() && !data.is_object()) {
        SendErrors(res, 400, "data is an object");
        return;
    }
    std::string id = NewId();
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
    DeliverDue();
    SendJson(res, nlohmann::ordered_json{{"id", id}, {"recipients", recipients.size()}}.dump());
}

void PushService::CancelNotification(const httplib::Request& req, httplib::Response& res) {
    if (!CheckRestKey(req, res)) return;
    std::string id = req.matches[1];
    Database::Transaction tx(*db_);
    auto status = NotificationStatus(id);
    if (status.empty()) {
        SendErrors(res, 404, "no such notification");
        return;
    }
    if (status != "scheduled") {
        SendErrors(res, 400, "the notification was already " + status);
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
        SendErrors(res, 404, "no such notification");
        return;
    }
    nlohmann::ordered_json deliveries = nlohmann::ordered_json::array();
    for (auto& d : Deliveries(id)) deliveries.push_back({{"id", d.deviceId}, {"status", d.status}});
    SendJson(res, nlohmann::ordered_json{{"id", id}, {"status", status}, {"deliveries", deliveries}}.dump());
}

// Sends every scheduled notification whose time has come: delivered to recipients whose push is
// enabled, kept as suppressed for the others.
void PushService::DeliverDue() {
    bool any = false;
    {
        Database::Transaction tx(*db_);
        int64_t now = clock_.NowMs();
        for (auto& n : db_->Query("SELECT id, doc FROM push_notifications WHERE status = 'scheduled' AND "
                                  "send_after <= ? ORDER BY send_after",
                                  {now})) {
            auto doc = nlohmann::ordered_json::parse(n.Text(1), nullptr, false);
            nlohmann::ordered_json tmpl;
            if (auto t = db_->QueryOne("SELECT doc FROM push_templates WHERE id = ?",
                                       {doc.value("template_id", "")})) {
                tmpl = nlohmann::ordered_json::parse(t->Text(0), nullptr, false);
            }
            nlohmann::ordered_json shown = {
                {"id", n.Text(0)},
                {"template_id", doc["template_id"]},
                {"headings", !doc["headings"].empty()
                                 ? doc["headings"]
                                 : tmpl.value("headings", nlohmann::ordered_json::object())},
                {"contents", !doc["contents"].empty()
                                 ? doc["contents"]
                                 : tmpl.value("contents", nlohmann::ordered_json::object())},
                {"data", doc["data"]}};
            for (auto& device : doc["include_player_ids"]) {
                auto d = db_->QueryOne("SELECT enabled FROM push_devices WHERE id = ?",
                                       {device.get<std::string>()});
                if (!d) continue;
                db_->Execute(
                    "INSERT INTO push_deliveries (notification_id, device_id, status, doc, delivered_at) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {n.Text(0), device.get<std::string>(),
                     std::string(d->Int(0) ? "delivered" : "suppressed"), shown.dump(), now});
            }
            db_->Execute("UPDATE push_notifications SET status = 'sent' WHERE id = ?", {n.Text(0)});
            any = true;
        }
        tx.Commit();
    }
    if (any) {
        std::lock_guard lock(mutex_);
        ++generation_;
        wake_.notify_all();
    }
}

}  // namespace world

/*
 * Runs a push service on four database tables: it loads the REST key and application id, binds the
 * HTTP routes and keeps a background thread that looks for due notifications. Open must come
 * before any database work, since it sets the database pointer, creates the tables and reads the
 * settings before it starts the thread. Delivery is set off from two sides, by that thread about
 * every 250 ms and by whoever moves the clock, both through DeliverDue. The mutex guards the stop
 * flag and is released during the thread's delivery pass. After Stop, another Open starts a new
 * thread.
 */
#include "world/push/PushService.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/core/Log.h"
#include "world/Tokens.h"
#include "world/World.h"
#include "world/rest/JsonBody.h"

namespace world {

namespace {

// The application id used when neither the environment (VELMOR_PUSH_APP_ID) nor the settings
// file shared with the app ("push.appId") gives one. It names the app; it is no secret.
constexpr const char* kLocalAppId = "velmor-local-push";

// AUTOINCREMENT keeps seq rising even after rows are deleted, so ordering by seq gives the order
// of insertion.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS push_devices (
  id TEXT PRIMARY KEY, enabled INTEGER NOT NULL DEFAULT 1, tags TEXT NOT NULL DEFAULT '{}',
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS push_templates (id TEXT PRIMARY KEY, doc TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS push_notifications (
  id TEXT PRIMARY KEY, doc TEXT NOT NULL, send_after INTEGER NOT NULL, status TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS push_notifications_due ON push_notifications(status, send_after);
CREATE TABLE IF NOT EXISTS push_deliveries (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, notification_id TEXT NOT NULL, device_id TEXT NOT NULL,
  status TEXT NOT NULL, doc TEXT NOT NULL, delivered_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS push_deliveries_device ON push_deliveries(device_id, status, seq);
)";

// Finds `key` at the top of the settings object or one level down.
std::string FindSetting(const nlohmann::json& settings, const char* key) {
    // A missing file leaves a null value and a failed parse a discarded one; neither is an object,
    // so both count as "not set".
    if (!settings.is_object()) return {};
    // The dot is part of the key, not a path: {"push.appId": "x"} and {"app": {"push.appId": "x"}}
    // are found, {"push": {"appId": "x"}} is not.
    if (settings.contains(key) && settings[key].is_string()) return settings[key].get<std::string>();
    for (auto& [k, v] : settings.items()) {
        if (v.is_object() && v.contains(key) && v[key].is_string()) return v[key].get<std::string>();
    }
    return {};
}

}  // namespace

void SendPushErrors(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    // With the replace handler, bytes that are not UTF-8 become U+FFFD; the default handler would
    // throw while the error is being answered.
    res.set_content(nlohmann::ordered_json{{"errors", {message}}}.dump(
                        -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                    "application/json");
}

std::optional<nlohmann::ordered_json> PushService::ReadAppBody(const httplib::Request& req,
                                                               httplib::Response& res) {
    auto body = rest::ReadObject(req, res, SendPushErrors);
    if (!body) return std::nullopt;
    auto app = body->find("app_id");
    // The string test must stand before get_ref, which throws on a value of another type.
    if (app == body->end() || !app->is_string() || app->get_ref<const std::string&>() != appId_) {
        SendPushErrors(res, 400, "unknown app_id");
        return std::nullopt;
    }
    return body;
}

std::optional<int64_t> PushService::ParseSendAfter(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    // The classic locale keeps the weekday and month names English, whatever the process locale
    // is.
    in.imbue(std::locale::classic());
    in >> std::get_time(&tm, "%A, %d %B %Y %H:%M:%S");
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Trailing blanks are accepted, any other rest is not: "Tuesday, 03 June 2025 19:15:00" gives
    // 1748978100000, and the same text followed by " GMT" gives nullopt.
    if (!in.eof()) return std::nullopt;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

void PushService::LoadSettings() {
    nlohmann::json settings;
    std::ifstream file(world_->ContentDir() + "/settings.default.json");
    if (file) settings = nlohmann::json::parse(file, nullptr, false);
    const char* envKey = std::getenv("VELMOR_PUSH_REST_KEY");
    const char* envApp = std::getenv("VELMOR_PUSH_APP_ID");
    // An environment variable that is set but empty counts as unset, so the settings file is asked
    // next.
    restKey_ = envKey && *envKey ? envKey : FindSetting(settings, "push.restKey");
    if (restKey_.empty()) {
        // No key is built in: without a configured one, this run makes its own, so cancels stay
        // closed to whoever does not hold it (tests read it from RestKey()).
        restKey_ = RandomHex(24);
        engine::Log::Warning(
            "[push] no REST key configured (VELMOR_PUSH_REST_KEY or \"push.restKey\"); "
            "cancelling needs this run's own key");
    }
    appId_ = envApp && *envApp ? envApp : FindSetting(settings, "push.appId");
    if (appId_.empty()) appId_ = kLocalAppId;
}

void PushService::Open(World& world) {
    world_ = &world;
    db_ = &world.db();
    db_->ExecScript(kSchema);
    LoadSettings();
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    polls_.Start();
    // Opening again without Stop keeps the running thread; after Stop the joined thread is no
    // longer joinable and a new one starts.
    if (!scheduler_.joinable()) {
        scheduler_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!stopping_) {
                // There is no predicate, so a spurious wake-up merely starts a pass early; the
                // stop flag is read again right after.
                wake_.wait_for(lock, std::chrono::milliseconds(250));
                if (stopping_) break;
                // Released during delivery so that Stop can set the flag while a pass is running;
                // the pass still finishes before the join returns.
                lock.unlock();
                try {
                    DeliverDue();
                } catch (const std::exception& e) {
                    // A failing database answer is retried on the next tick.
                    engine::Log::Warning("[push] delivery pass failed: {}", e.what());
                }
                // The loop condition reads stopping_ and wait_for needs a held lock, so it is
                // taken back after a failed pass too.
                lock.lock();
            }
        });
    }
}

PushService::~PushService() { Stop(); }

void PushService::Stop() {
    polls_.Stop();
    {
        // Setting the flag under the mutex means the thread either sees it before waiting or is
        // already waiting when the notify comes.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    // Joined without the mutex: the thread needs it to return from its wait, so holding it here
    // would deadlock.
    if (scheduler_.joinable()) scheduler_.join();
}

// Empties the four tables in one transaction, then puts the clock back on system time. Templates
// go as well, so they have to be added again.
void PushService::Reset() {
    Database::Transaction tx(*db_);
    for (const char* t : {"push_devices", "push_templates", "push_notifications", "push_deliveries"}) {
        db_->Execute(std::string("DELETE FROM ") + t);
    }
    tx.Commit();
    clock_.UseSystem();
}

void PushService::Register(httplib::Server& server) {
    using R = const httplib::Request&;
    using S = httplib::Response&;
    const std::string base = "/push/api/v1";
    server.Post(base + "/players", [this](R q, S s) { Subscribe(q, s); });
    // The id pattern holds no slash, so this route does not also take the longer
    // ".../notifications" path below.
    server.Get(base + R"(/players/([0-9a-f\-]+))", [this](R q, S s) { GetDevice(q, s); });
    server.Put(base + R"(/players/([0-9a-f\-]+))", [this](R q, S s) { UpdateDevice(q, s); });
    server.Get(base + R"(/players/([0-9a-f\-]+)/notifications)", [this](R q, S s) { PollDevice(q, s); });
    server.Post(base + "/notifications", [this](R q, S s) { CreateNotification(q, s); });
    server.Delete(base + R"(/notifications/([0-9a-f\-]+))", [this](R q, S s) { CancelNotification(q, s); });
    server.Get(base + R"(/notifications/([0-9a-f\-]+))", [this](R q, S s) { GetNotification(q, s); });
    // world_ is null until Open, so registering before that leaves the admin route out.
    if (world_ && world_->options().admin)
        server.Post("/admin/push/clock", [this](R q, S s) { SetClock(q, s); });
}

// Delivers on the caller's thread without taking mutex_, so this call can overlap with a pass of
// the scheduler.
void PushService::SetNowMs(int64_t ms) {
    clock_.Set(ms);
    DeliverDue();
}

void PushService::AdvanceMs(int64_t ms) {
    clock_.Advance(ms);
    DeliverDue();
}

void PushService::SetClock(const httplib::Request& req, httplib::Response& res) {
    auto parsed = rest::ReadObject(req, res);
    if (!parsed) return;
    auto& body = *parsed;
    auto integer = [&](const char* key) {
        return body.contains(key) && body[key].is_number_integer() && rest::IsInt64(body[key]);
    };
    // The first usable field wins: with both nowMs and advanceMs given, only nowMs is applied. One
    // of the wrong type is passed over as if absent.
    if (integer("nowMs")) {
        SetNowMs(body["nowMs"].get<int64_t>());
    } else if (integer("advanceMs")) {
        AdvanceMs(body["advanceMs"].get<int64_t>());
    } else if (body.contains("system") && body["system"] == true) {
        clock_.UseSystem();
        DeliverDue();
    } else {
        SendError(res, 400, "expected {\"nowMs\": N}, {\"advanceMs\": N} or {\"system\": true}");
        return;
    }
    SendJson(res, nlohmann::ordered_json{{"nowMs", clock_.NowMs()}}.dump());
}

void PushService::AddTemplate(const std::string& id, const std::string& heading, const std::string& content) {
    nlohmann::ordered_json doc = {{"headings", {{"en", heading}}}, {"contents", {{"en", content}}}};
    db_->Execute("INSERT OR REPLACE INTO push_templates (id, doc) VALUES (?, ?)", {id, doc.dump()});
}

std::string PushService::NotificationStatus(const std::string& id) {
    auto row = db_->QueryOne("SELECT status FROM push_notifications WHERE id = ?", {id});
    return row ? row->Text(0) : "";
}

// The list is empty both for an unknown id and for a notification that has no delivery rows yet.
std::vector<PushService::Delivery> PushService::Deliveries(const std::string& notificationId) {
    std::vector<Delivery> out;
    for (auto& r :
         db_->Query("SELECT device_id, status FROM push_deliveries WHERE notification_id = ? ORDER BY seq",
                    {notificationId})) {
        out.push_back({r.Text(0), r.Text(1)});
    }
    return out;
}

bool PushService::CheckRestKey(const httplib::Request& req, httplib::Response& res) {
    std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Basic ";
    // The text after "Basic " is compared with the key as it stands, without base64 decoding. A
    // missing header reads as empty and fails the prefix test.
    bool ok = auth.rfind(prefix, 0) == 0 && ConstantTimeEquals(auth.substr(prefix.size()), restKey_);
    if (!ok) {
        SendPushErrors(res, 401, "the REST API key is missing or wrong");
        return false;
    }
    // LoadSettings never leaves appId_ empty, so a request without the parameter is refused here
    // too.
    if (req.get_param_value("app_id") != appId_) {
        SendPushErrors(res, 400, "unknown app_id");
        return false;
    }
    return true;
}

}  // namespace world

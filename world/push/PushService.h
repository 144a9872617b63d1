#pragma once
// The push service's stand-in: devices subscribe and get a subscription id; each device has an
// enabled switch and tags; notifications are built from a template id with optional headings and
// contents, sent to one or more subscription ids with extra data, at once or after a given time,
// and can be cancelled through the REST interface with the service's REST key. A due
// notification is delivered to each recipient whose push is enabled and kept as suppressed for
// the others. Devices read what was delivered to them by long-poll.
//
// Routes (under "/push/api/v1"):
//   POST   /players                     {"app_id", "enabled"?} -> {"success", "id"}
//   GET    /players/{id}                -> {"id", "enabled", "tags"}
//   PUT    /players/{id}                {"app_id", "enabled"?, "tags"?: {k: v|""|null}}
//   GET    /players/{id}/notifications  ?since=N&wait=S -> {"notifications": [...], "cursor"}
//   POST   /notifications               {"app_id","template_id","headings"?,"contents"?,
//                                        "include_player_ids","data"?,"send_after"?} -> {"id","recipients"}
//   DELETE /notifications/{id}?app_id=  header "Authorization: Basic <REST key>"; 401 otherwise
//   GET    /notifications/{id}?app_id=  the same key; status and deliveries
// With the admin interface on: POST /admin/push/clock {"nowMs"} | {"advanceMs"} | {"system": true}.
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "world/Database.h"
#include "world/LongPolls.h"
#include "world/Service.h"
#include "world/push/PushClock.h"

namespace world {

class PushService : public Service {
  public:
    static constexpr int kMaxWaitSeconds = 25;
    static constexpr int kMaxWaitingPolls = LongPolls::kCapacity;

    std::string Name() const override { return "push"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;
    void Stop() override;
    ~PushService() override;

    // Moving the clock delivers what has become due before it returns.
    void SetNowMs(int64_t ms);
    void AdvanceMs(int64_t ms);
    PushClock& clock() { return clock_; }
    // Long-polls waiting right now.
    int WaitingPolls() const { return polls_.Waiting(); }

    // Where the texts of a template come from when a notification gives none.
    void AddTemplate(const std::string& id, const std::string& heading, const std::string& content);

    struct Delivery {
        std::string deviceId;
        std::string status;  // "delivered" or "suppressed"
    };
    // "scheduled", "sent", "cancelled", "failed" (delivery could not be built) or "".
    std::string NotificationStatus(const std::string& id);
    std::vector<Delivery> Deliveries(const std::string& notificationId);

    const std::string& AppId() const { return appId_; }
    // The REST key cancels are checked against (tests pass it to the client; it is never logged).
    const std::string& RestKey() const { return restKey_; }

    // "Tuesday, 03 June 2025 19:15:00" (UTC) -> ms since 1970; nullopt when it is not that form.
    static std::optional<int64_t> ParseSendAfter(const std::string& text);

  private:
    void Subscribe(const httplib::Request& req, httplib::Response& res);
    void GetDevice(const httplib::Request& req, httplib::Response& res);
    void UpdateDevice(const httplib::Request& req, httplib::Response& res);
    void PollDevice(const httplib::Request& req, httplib::Response& res);
    void CreateNotification(const httplib::Request& req, httplib::Response& res);
    void CancelNotification(const httplib::Request& req, httplib::Response& res);
    void GetNotification(const httplib::Request& req, httplib::Response& res);
    void SetClock(const httplib::Request& req, httplib::Response& res);
    bool CheckRestKey(const httplib::Request& req, httplib::Response& res);
    void DeliverDue();
    // Delivers one due notification in a transaction of its own; false when it cannot be.
    bool Deliver(const std::string& id, const std::string& docText, int64_t now);
    void LoadSettings();
    // The body as a JSON object whose "app_id" is this service's; otherwise answers 400.
    std::optional<nlohmann::ordered_json> ReadAppBody(const httplib::Request& req, httplib::Response& res);

    World* world_ = nullptr;
    Database* db_ = nullptr;
    PushClock clock_;
    std::string appId_;
    std::string restKey_;

    std::mutex mutex_;  // the scheduler's
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread scheduler_;
    LongPolls polls_;  // by device id
};

// Answers an error in the push service's shape: {"errors": [message]}.
void SendPushErrors(httplib::Response& res, int status, const std::string& message);

}  // namespace world

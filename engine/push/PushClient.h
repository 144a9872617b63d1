#pragma once
// The client of the push service, as the device's push library: it subscribes this device and
// learns its subscription id a moment after Initialize(), keeps the device's enabled switch and
// tags at the service, shows the notification-permission prompt (answered by a settable answer,
// as a person would), posts notifications built from templates, cancels them through the
// service's REST interface with its REST key, and receives what the service delivers to this
// device. Opening a received notification (a person tapping it) calls the opened handler on a
// thread of the library's own, as the real library does: the app queues its work through
// MainThread::Post.
//
// Calls are made on the UI thread; their tasks complete there.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine::net {
class HttpClient;
}

namespace engine::push {

template <class T>
struct PushResult {
    std::optional<T> value;
    std::optional<std::string> error;
    bool Ok() const { return value.has_value(); }
    static PushResult Success(T v) { return PushResult{std::move(v), std::nullopt}; }
    static PushResult Failure(std::string e) { return PushResult{std::nullopt, std::move(e)}; }
};

// The service's answer to a posted notification.
struct NotificationResponse {
    std::string id;
    int recipients = 0;
    nlohmann::ordered_json raw;  // the whole answer
};

struct PushNotification {
    std::string id;
    std::string templateId;
    std::map<std::string, std::string> headings;  // by language ("en")
    std::map<std::string, std::string> contents;
    std::optional<std::map<std::string, std::string>> additionalData;
};

struct OpenedNotification {
    std::string notificationId;
    std::optional<std::string> templateId;
    std::optional<std::map<std::string, std::string>> additionalData;
};

// How much the library itself reports, as its settings name it.
enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
const char* PushLogLevelName(PushLogLevel level);

struct PushCore;

class PushClient {
  public:
    // `restUrl`: the push service's REST address (Settings::PushBaseUrl()); `appId`: its
    // application id (Settings::PushAppId()); `http`: the HTTP client (none: the process-wide one).
    PushClient(std::string restUrl, std::string appId, std::shared_ptr<net::HttpClient> http = nullptr);
    ~PushClient();
    PushClient(const PushClient&) = delete;
    PushClient& operator=(const PushClient&) = delete;

    // Subscribes this device in the background (once).
    void Initialize();

    // The library's own reporting (its log and its alert dialogs); it starts at Warn and None.
    void SetLogLevel(PushLogLevel level);
    PushLogLevel LogLevel() const;
    void SetAlertLevel(PushLogLevel level);
    PushLogLevel AlertLevel() const;
    // The library's description: its name, the service address and its log level.
    std::string Describe() const;
    // This device's subscription id; empty until the subscription has answered. Any thread.
    std::optional<std::string> SubscriptionId() const;

    // The device's push switch; notifications reaching a device with push off are not shown
    // (the service keeps them as suppressed). Before the subscription it is sent with it.
    Task<PushResult<bool>> SetPushEnabled(bool enabled);
    bool PushEnabled() const;
    // A tag of this device; an empty value deletes it.
    Task<PushResult<bool>> SendTag(std::string key, std::string value);

    // The system's notification-permission prompt: answered with the answer set here, else by
    // the device's permission script ("notifications").
    void SetPermissionAnswer(bool granted);
    Task<bool> PromptForPushPermission();
    int PermissionPrompts() const;

    // Posts a notification request (template_id, headings, contents, include_player_ids, data,
    // send_after); the client adds the app id.
    Task<PushResult<NotificationResponse>> PostNotification(nlohmann::ordered_json request);
    // Cancels a scheduled notification through the REST interface; `restKey` is the service's
    // REST API key. Answers the HTTP status (401 for a wrong key) as the error otherwise.
    Task<PushResult<bool>> CancelNotification(std::string notificationId, std::string restKey);

    // What the service has delivered to this device so far. Any thread.
    std::vector<PushNotification> Received() const;
    // Called on the UI thread for each notification delivered.
    void SetReceivedHandler(std::function<void(const PushNotification&)> handler);
    // Called on the library's own thread (not the UI thread) when a notification is opened.
    void SetNotificationOpenedHandler(std::function<void(const OpenedNotification&)> handler);
    // A person taps a received notification; false when no such notification arrived.
    bool OpenNotification(const std::string& notificationId);

  private:
    std::shared_ptr<PushCore> core_;
};

}  // namespace engine::push

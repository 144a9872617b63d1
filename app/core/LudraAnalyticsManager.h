#pragma once
// Sends the app's usage events to the analytics service: one event name, an action name and a
// few parameters. Each event is recorded and flushed at once; nothing is reported back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class LudraAnalyticsManager : public engine::Behaviour {
  public:
    using Value = std::variant<std::string, int64_t>;
    // Parameters by key; an entry without a value is dropped before sending.
    using Params = std::map<std::string, std::optional<Value>>;

    struct Event {
        std::string name;
        std::vector<std::pair<std::string, Value>> parameters;
    };

    static inline engine::Handle<LudraAnalyticsManager> Instance;
    // The analytics service's client: records one event and flushes its queue. Until one is
    // attached, events are only logged.
    static inline std::function<void(const Event&)> recorder;
    // Records on the engine's analytics client and flushes (the recorder unless another is attached).
    static void RecordWithEngineClient(const Event& event);

    void Awake() override;

    // Fire-and-forget. `getScreenTypeValue` changes nothing.
    void SendEventLGS(const std::string& eventName, const std::optional<std::string>& actionNameTemp,
                      const Params& param, bool getScreenTypeValue = false);
    // Sends through the instance when there is one (screens call this from anywhere).
    static void Send(const std::string& eventName, const std::optional<std::string>& actionName,
                     const Params& param);

    static Params defaultParameters(const std::optional<std::string>& actionName);
    static std::string ValueText(const Value& v);
};

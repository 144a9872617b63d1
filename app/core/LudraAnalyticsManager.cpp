/*
 * Builds usage events and hands them to a replaceable recorder. Awake registers the instance that
 * the static Send looks up; without one, Send drops the event. SendEventLGS merges the action name
 * into the parameters, records the event, then logs it.
 */
#include "app/core/LudraAnalyticsManager.h"

#include "engine/core/Log.h"

void LudraAnalyticsManager::Awake() {
    Instance = this;
    // A recorder attached before Awake is kept.
    if (!recorder) recorder = RecordWithEngineClient;
}

std::string LudraAnalyticsManager::ValueText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::to_string(std::get<int64_t>(v));
}

void LudraAnalyticsManager::SendEventLGS(const std::string& eventName,
                                         const std::optional<std::string>& actionNameTemp,
                                         const Params& param, bool /*getScreenTypeValue*/) {
    Params copy;
    for (const auto& [key, value] : param) {
        if (value) copy[key] = value;
    }
    // Written after the copy, so the argument wins over an "actionName" in param. Without an
    // argument the entry becomes empty and the loop below skips it, even if param had one.
    copy["actionName"] = actionNameTemp ? std::optional<Value>(*actionNameTemp) : std::nullopt;

    Event event{eventName, {}};
    for (const auto& [key, value] : copy) {
        if (value) event.parameters.emplace_back(key, *value);
    }
    if (recorder) recorder(event);

    std::string text = "LA event : " + eventName + "\n";
    for (const auto& [key, value] : event.parameters) {
        text += "Parameters: " + key + " : " + ValueText(value) + "\n";
    }
    engine::Log::Info(text);
}

void LudraAnalyticsManager::Send(const std::string& eventName, const std::optional<std::string>& actionName,
                                 const Params& param) {
    if (auto* self = Instance.Get()) self->SendEventLGS(eventName, actionName, param);
}

LudraAnalyticsManager::Params LudraAnalyticsManager::defaultParameters(
    const std::optional<std::string>& actionName) {
    Params p;
    if (actionName) p["actionName"] = *actionName;
    return p;
}

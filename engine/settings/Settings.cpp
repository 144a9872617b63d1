#include "engine/settings/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/Mapper.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

using Type = Settings::Type;

struct Spec {
    const char* key;
    Type type;
};

// Every setting the app knows. Values live in content/settings.default.json, never here.
const Spec kSpecs[] = {
    {"world.baseUrl", Type::Text},
    {"rest.baseUrl", Type::Text},
    {"chat.baseUrl", Type::Text},
    {"chat.appId", Type::Text},
    {"push.baseUrl", Type::Text},
    {"push.appId", Type::Text},
    {"push.restKey", Type::Text},
    {"push.template.Chat", Type::Text},
    {"push.template.Paired", Type::Text},
    {"push.template.Home", Type::Text},
    {"push.template.OpenGame", Type::Text},
    {"push.template.StreakReminder", Type::Text},
    {"remoteConfig.baseUrl", Type::Text},
    {"remoteConfig.environment.production", Type::Text},
    {"remoteConfig.environment.staging", Type::Text},
    {"analytics.baseUrl", Type::Text},
    {"geolocation.baseUrl", Type::Text},
    {"geolocation.key", Type::Text},
    {"geolocation.loopback.country", Type::Text},
    {"geolocation.loopback.countryCode", Type::Text},
    {"geolocation.loopback.city", Type::Text},
    {"geolocation.loopback.status", Type::Text},
    {"assets.baseUrl", Type::Text},
    {"ping.host", Type::Text},
    {"ping.url", Type::Text},
    {"attribution.baseUrl", Type::Text},
    {"attribution.trackerLink", Type::Text},
    {"attribution.token.AppleStart", Type::Text},
    {"attribution.token.AppleCredential", Type::Text},
    {"attribution.token.AppleFailure", Type::Text},
    {"attribution.token.FacebookReady", Type::Text},
    {"attribution.token.FacebookFailure", Type::Text},
    {"attribution.token.FacebookProfile", Type::Text},
    {"attribution.token.Welcome", Type::Text},
    {"attribution.token.OnboardingStep1", Type::Text},
    {"attribution.token.OnboardingStep2", Type::Text},
    {"attribution.token.OnboardingFinish", Type::Text},
    {"attribution.token.AccountCreated", Type::Text},
    {"attribution.token.PairingComplete", Type::Text},
    {"attribution.token.QuizOpened", Type::Text},
    {"attribution.token.GameOpened", Type::Text},
    {"attribution.token.QuizCompleted", Type::Text},
    {"attribution.token.GameCompleted", Type::Text},
    {"attribution.token.DailyPollOpened", Type::Text},
    {"attribution.token.DailyPollAnswered", Type::Text},
    {"attribution.token.AppleLinkStarted", Type::Text},
    {"attribution.token.AppleLinkFailed", Type::Text},
    {"attribution.token.AppleLinkSucceeded", Type::Text},
    {"attribution.token.FacebookProfileFailed", Type::Text},
    {"attribution.token.FacebookProfileRead", Type::Text},
    {"links.storePage", Type::Text},
    {"links.appleStore", Type::Text},
    {"links.share", Type::Text},
    {"links.supportSite", Type::Text},
    {"links.supportForm", Type::Text},
    {"links.toolService", Type::Text},
    {"links.privacyPolicy", Type::Text},
    {"links.terms", Type::Text},
    {"app.buildNumber", Type::Int},
    {"dev.aids", Type::Bool},
    {"dev.testAccountId", Type::Text},
    {"dev.testAppleId", Type::Text},
    {"dev.accountName", Type::Text},
};

const Spec* Find(std::string_view key) {
    for (const auto& s : kSpecs) {
        if (key == s.key) return &s;
    }
    return nullptr;
}

using Values = std::map<std::string, json::Value, std::less<>>;

std::mutex mutex;
bool loaded = false;
Values values;

const char* TypeName(Type t) {
    switch (t) {
        case Type::Text:
            return "a string";
        case Type::Int:
            return "an integer";
        case Type::Bool:
            return "true or false";
    }
    return "?";
}

bool Fits(Type t, const json::Value& v) {
    switch (t) {
        case Type::Text:
            return v.is_string();
        case Type::Int:
            return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                   v.get<std::int64_t>() <= INT32_MAX;
        case Type::Bool:
            return v.is_boolean();
    }
    return false;
}

// Reads one settings file over `into`; leaves `into` unchanged on failure.
Settings::LoadResult ReadFile(const std::string& path, Values& into) {
    auto fail = [&](std::string message) { return Settings::LoadResult{false, message}; };
    auto text = AtomicFile::Read(path);
    if (!text) return fail("settings file \"" + path + "\" cannot be read (missing or not a file)");
    auto doc = json::Parse(*text);
    if (!doc.Ok()) return fail("settings file \"" + path + "\" is not valid JSON: " + doc.error);
    if (!doc.value->is_object()) {
        return fail("settings file \"" + path + "\" must hold a JSON object, but holds " +
                    std::string(doc.value->type_name()));
    }
    Values read = into;
    for (const auto& [key, v] : doc.value->items()) {
        const Spec* spec = Find(key);
        if (!spec) {
            Log::Warning("[settings] {}: unknown field \"{}\" ignored", path, key);
            continue;
        }
        if (!Fits(spec->type, v)) {
            return fail("settings file \"" + path + "\": field \"" + key + "\" must be " +
                        TypeName(spec->type) + ", but is " + v.dump());
        }
        read[key] = v;
    }
    into = std::move(read);
    return {};
}

Values ZeroValues() {
    Values zero;
    for (const auto& s : kSpecs) {
        zero[s.key] = s.type == Type::Text  ? json::Value("")
                      : s.type == Type::Int ? json::Value(0)
                                            : json::Value(false);
    }
    return zero;
}

// With `mutex` held.
Settings::LoadResult ResetLocked() {
    values = ZeroValues();
    loaded = true;
    auto result = ReadFile(Settings::DefaultsFile(), values);
    if (!result.ok) Log::Error("[settings] {}", result.error);
    return result;
}

void EnsureLoaded() {
    if (!loaded) ResetLocked();
}

const json::Value& Lookup(std::string_view key, Type type) {
    const Spec* spec = Find(key);
    if (!spec) throw std::logic_error("unknown setting: " + std::string(key));
    if (spec->type != type) throw std::logic_error("setting read with the wrong type: " + std::string(key));
    return values.find(key)->second;
}

// "http://127.0.0.1:8765/x" -> "127.0.0.1"
std::string HostOf(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Expand(std::string text, const std::string& world) {
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    };
    replaceAll("${worldHost}", HostOf(world));
    replaceAll("${world}", world);
    return text;
}

}  // namespace

std::string Settings::DefaultsFile() { return ContentFolder::Path("settings.default.json"); }

Settings::LoadResult Settings::ResetToDefaults() {
    std::lock_guard lock(mutex);
    return ResetLocked();
}

Settings::LoadResult Settings::LoadFile(const std::string& path) {
    std::lock_guard lock(mutex);
    auto defaults = ResetLocked();
    if (!defaults.ok) return defaults;
    auto result = ReadFile(path, values);
    if (result.ok) Log::Info("[settings] read {}", path);
    return result;
}

Settings::LoadResult Settings::Load(int argc, const char* const* argv) {
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--settings") {
            if (i + 1 >= argc) return {false, "--settings needs a file path"};
            path = argv[++i];
        } else if (arg.rfind("--settings=", 0) == 0) {
            path = std::string(arg.substr(11));
        }
    }
    if (path.empty()) {
        if (const char* env = std::getenv("VELMOR_SETTINGS"); env && *env) path = env;
    }
    if (path.empty()) return ResetToDefaults();
    return LoadFile(path);
}

void Settings::SetWorldBaseUrl(std::string_view url) {
    std::string u(url);
    while (!u.empty() && u.back() == '/') u.pop_back();
    Override("world.baseUrl", u);
}

bool Settings::Override(std::string_view key, std::string_view value) {
    const Spec* spec = Find(key);
    if (!spec) return false;
    json::Value v;
    if (spec->type == Type::Text) {
        v = std::string(value);
    } else if (spec->type == Type::Bool) {
        if (value != "true" && value != "false") return false;
        v = value == "true";
    } else {
        auto parsed = json::FromJson<int>(value);
        if (!parsed.Ok() || !parsed.value) return false;
        v = *parsed.value;
    }
    std::lock_guard lock(mutex);
    EnsureLoaded();
    values[std::string(key)] = std::move(v);
    return true;
}

std::string Settings::GetText(std::string_view key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    const auto& v = Lookup(key, Type::Text);
    if (key == "world.baseUrl") return v.get<std::string>();
    return Expand(v.get<std::string>(), values.find("world.baseUrl")->second.get<std::string>());
}

int Settings::GetInt(std::string_view key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return Lookup(key, Type::Int).get<int>();
}

bool Settings::GetBool(std::string_view key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return Lookup(key, Type::Bool).get<bool>();
}

std::vector<std::string> Settings::Keys() {
    std::vector<std::string> keys;
    for (const auto& s : kSpecs) keys.emplace_back(s.key);
    return keys;
}

Settings::Type Settings::TypeOf(std::string_view key) {
    const Spec* spec = Find(key);
    if (!spec) throw std::logic_error("unknown setting: " + std::string(key));
    return spec->type;
}

std::string Settings::PushTemplateId(std::string_view role) {
    return GetText("push.template." + std::string(role));
}

std::string Settings::RemoteConfigEnvironmentId(std::string_view environment) {
    return GetText("remoteConfig.environment." + std::string(environment));
}

std::string Settings::AttributionToken(std::string_view event) {
    return GetText("attribution.token." + std::string(event));
}

}  // namespace engine

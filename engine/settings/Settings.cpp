/*
 * Keeps one process-wide table of typed settings, built in layers: a zero value for each declared
 * key, the defaults file, an optional settings file, then overrides set in code. Public calls take
 * `mutex`, directly or through the call they forward to, and the helpers in the unnamed namespace
 * expect it to be held already; it is not recursive, so a helper must not call back into a locking
 * method. The getters load on first use, look the key up with its type and, for text, fill in the
 * world's address. Declare may add keys after loading, which rebuilds the table from the same
 * files.
 */
#include "engine/settings/Settings.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/Mapper.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

using Type = Settings::Type;

// The engine's own settings. Values live in content/settings.default.json, never here.
const Settings::Key kKeys[] = {
    {"world.baseUrl", Type::Text},
    {"rest.baseUrl", Type::Text},
    {"chat.baseUrl", Type::Text},
    {"chat.appId", Type::Text},
    {"push.baseUrl", Type::Text},
    {"push.appId", Type::Text},
    {"push.restKey", Type::Text},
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
    {"attribution.appToken", Type::Text},
    {"facebook.baseUrl", Type::Text},
    {"device.model", Type::Text},
    {"device.systemName", Type::Text},
    {"storage.syncDelayMs", Type::Int},
};

// The keys programs declared on top (the app's own), under `mutex`; their names are copies.
std::vector<Settings::Key> declared;
// A deque, because `declared` keeps c_str() pointers into these strings: adding at the end of a
// deque does not move the existing elements, while a growing vector would move short strings and
// leave the pointers dangling.
std::deque<std::string> declaredNames;

using Values = std::map<std::string, json::Value, std::less<>>;

std::mutex mutex;
// Set as soon as a read starts, whether or not it succeeds.
bool loaded = false;
Values values;
std::string file;                                        // the settings file read over the defaults
// Kept apart from `values` because a re-read rebuilds that map from nothing; Declare puts these
// back afterwards.
Values overrides;                                        // set in code since the last load
std::set<std::string, std::less<>> otherPrograms;       // defaults no program here declares

// With `mutex` held.
const Settings::Key* Find(std::string_view key) {
    // Engine keys come first, and the result points into kKeys or `declared`; Declare tells the
    // two apart by that address. A pointer into `declared` holds only until the next key is added.
    for (const auto& k : kKeys) {
        if (key == k.name) return &k;
    }
    for (const auto& k : declared) {
        if (key == k.name) return &k;
    }
    return nullptr;
}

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
            // The range is checked because GetInt reads the value as an int: 3000000000 is an
            // integer but is refused. 42.0 is refused as well, since JSON text with a fraction
            // parses as a floating-point number.
            return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                   v.get<std::int64_t>() <= INT32_MAX;
        case Type::Bool:
            return v.is_boolean();
    }
    return false;
}

// Reads one settings file over `into`; leaves `into` unchanged on failure. With `mutex` held.
Settings::LoadResult ReadFile(const std::string& path, Values& into, bool defaults) {
    auto fail = [&](std::string message) { return Settings::LoadResult{false, message}; };
    auto text = AtomicFile::Read(path);
    if (!text) return fail("settings file \"" + path + "\" cannot be read (missing or not a file)");
    auto doc = json::Parse(*text);
    if (!doc.Ok()) return fail("settings file \"" + path + "\" is not valid JSON: " + doc.error);
    if (!doc.value->is_object()) {
        return fail("settings file \"" + path + "\" must hold a JSON object, but holds " +
                    std::string(doc.value->type_name()));
    }
    // Work goes on in a copy that replaces `into` only after the last field has passed, so one bad
    // field rejects the whole file and no half-read mix is left.
    Values read = into;
    std::set<std::string, std::less<>> others;
    for (const auto& [key, v] : doc.value->items()) {
        const Settings::Key* k = Find(key);
        if (!k) {
            // Undeclared fields of the defaults file are remembered, so that the same field in the
            // settings file, read next, raises no warning.
            if (defaults) {
                others.insert(key);
            } else if (!otherPrograms.contains(key)) {
                Log::Warning("[settings] {}: unknown field \"{}\" ignored", path, key);
            }
            continue;
        }
        if (!Fits(k->type, v)) {
            return fail("settings file \"" + path + "\": field \"" + key + "\" must be " + TypeName(k->type) +
                        ", but is " + v.dump());
        }
        read[key] = v;
    }
    into = std::move(read);
    // Replaced only on success, together with the values it belongs to.
    if (defaults) otherPrograms = std::move(others);
    return {};
}

json::Value Zero(Type t) {
    return t == Type::Text ? json::Value("") : t == Type::Int ? json::Value(0) : json::Value(false);
}

Values ZeroValues() {
    Values zero;
    for (const auto& k : kKeys) zero[k.name] = Zero(k.type);
    for (const auto& k : declared) zero[k.name] = Zero(k.type);
    return zero;
}

// The defaults, then `file` over them when given. With `mutex` held.
Settings::LoadResult ReadLocked() {
    // Starting from zero values gives a key found in neither file an entry of its own type, which
    // Lookup counts on when it uses the result of find without a check.
    values = ZeroValues();
    // Set before reading, so a missing or broken defaults file is not tried again by each getter;
    // the zero values then stand.
    loaded = true;
    auto result = ReadFile(Settings::DefaultsFile(), values, true);
    if (!result.ok) {
        Log::Error("[settings] {}", result.error);
        return result;
    }
    if (!file.empty()) result = ReadFile(file, values, false);
    return result;
}

// With `mutex` held.
Settings::LoadResult ResetLocked() {
    // Must come before ReadLocked, which would otherwise read the old settings file over the
    // defaults again.
    file.clear();
    overrides.clear();
    return ReadLocked();
}

void EnsureLoaded() {
    // The result is dropped because ReadLocked has logged a defaults failure, and no settings file
    // is read after a reset.
    if (!loaded) ResetLocked();
}

const json::Value& Lookup(std::string_view key, Type type) {
    const Settings::Key* k = Find(key);
    if (!k) throw std::logic_error("unknown setting: " + std::string(key));
    // The types must match exactly; nothing is converted, so reading an Int key as text throws.
    if (k->type != type) throw std::logic_error("setting read with the wrong type: " + std::string(key));
    return values.find(key)->second;
}

// "http://127.0.0.1:8765/x" -> "127.0.0.1"
std::string HostOf(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    // For the address above, start is 7 and the colon before the port is at 16, so nine characters
    // are taken. With no delimiter the rest of the string is the host.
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

void Settings::Declare(std::span<const Key> keys) {
    std::lock_guard lock(mutex);
    bool added = false;
    for (const Key& k : keys) {
        if (const Key* known = Find(k.name)) {
            // An address inside kKeys marks an engine key, which may not be declared again even
            // with the same type. A program's key may, so two parts of a program can list the same
            // one.
            bool engineKey = known >= std::begin(kKeys) && known < std::end(kKeys);
            if (engineKey || known->type != k.type) {
                throw std::logic_error("setting declared twice: " + std::string(k.name));
            }
            continue;
        }
        declared.push_back({declaredNames.emplace_back(k.name).c_str(), k.type});
        added = true;
    }
    // Before the first load there is nothing to rebuild: the new keys are picked up when the files
    // are first read.
    if (!added || !loaded) return;
    // Read the same files again so the new keys get their values; the overrides stay.
    auto kept = overrides;
    auto result = ReadLocked();
    if (!result.ok) Log::Error("[settings] {}", result.error);
    // ReadLocked rebuilt `values` from the files alone, so the overrides are laid over it again.
    for (auto& [key, v] : kept) values[key] = v;
}

std::string Settings::DefaultsFile() { return ContentFolder::Path("settings.default.json"); }

Settings::LoadResult Settings::ResetToDefaults() {
    std::lock_guard lock(mutex);
    return ResetLocked();
}

Settings::LoadResult Settings::LoadFile(const std::string& path) {
    std::lock_guard lock(mutex);
    // Reads the defaults by themselves first, so a fault there is reported before `path` is tried.
    auto defaults = ResetLocked();
    if (!defaults.ok) return defaults;
    // Remembered so that ReadLocked reads it now and again whenever Declare adds keys.
    file = path;
    auto result = ReadLocked();
    if (result.ok) {
        Log::Info("[settings] read {}", path);
    } else {
        // Without this, a later Declare would try the rejected file again.
        file.clear();  // the defaults stay, as read
    }
    return result;
}

Settings::LoadResult Settings::Load(int argc, const char* const* argv) {
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--settings") {
            // Returns before anything is reset, so the settings in force stay as they were.
            if (i + 1 >= argc) return {false, "--settings needs a file path"};
            // The next argument is taken as the path whatever it looks like, and skipped by the
            // loop. If the option is given twice, the last one wins.
            path = argv[++i];
        } else if (arg.rfind("--settings=", 0) == 0) {
            path = std::string(arg.substr(11));
        }
    }
    if (path.empty()) {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("VELMOR_SETTINGS"); env && *env) path = env;
    }
    if (path.empty()) return ResetToDefaults();
    return LoadFile(path);
}

// Trailing slashes are dropped so that "${world}/x" expands with a single slash.
void Settings::SetWorldBaseUrl(std::string_view url) {
    std::string u(url);
    while (!u.empty() && u.back() == '/') u.pop_back();
    Override("world.baseUrl", u);
}

bool Settings::Override(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex);
    const Key* k = Find(key);
    if (!k) return false;
    json::Value v;
    if (k->type == Type::Text) {
        v = std::string(value);
    } else if (k->type == Type::Bool) {
        if (value != "true" && value != "false") return false;
        v = value == "true";
    } else {
        auto parsed = json::FromJson<int>(value);
        if (!parsed.Ok() || !parsed.value) return false;
        v = *parsed.value;
    }
    // Must come before the two writes: a first load clears `overrides` and rebuilds `values`,
    // which would wipe the new setting. Text that does not fit has returned by now, leaving both
    // maps untouched.
    EnsureLoaded();
    values[std::string(key)] = v;
    overrides[std::string(key)] = std::move(v);
    return true;
}

std::string Settings::GetText(std::string_view key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    const auto& v = Lookup(key, Type::Text);
    // This is the value the placeholders expand to, so it is returned as stored.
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
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    for (const auto& k : kKeys) keys.emplace_back(k.name);
    for (const auto& k : declared) keys.emplace_back(k.name);
    return keys;
}

// Needs no load, since types come from the key tables and not from the files.
Settings::Type Settings::TypeOf(std::string_view key) {
    std::lock_guard lock(mutex);
    const Key* k = Find(key);
    if (!k) throw std::logic_error("unknown setting: " + std::string(key));
    return k->type;
}

// "staging" reads "remoteConfig.environment.staging"; a name without such a declared key throws
// std::logic_error from Lookup.
std::string Settings::RemoteConfigEnvironmentId(std::string_view environment) {
    return GetText("remoteConfig.environment." + std::string(environment));
}

}  // namespace engine

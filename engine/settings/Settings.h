#pragma once
// The build and deployment settings: service addresses, account ids, keys and tokens. Nothing of
// the kind is written in code.
//
// Values come from settings.default.json in the content folder (engine/storage/ContentFolder.h),
// the defaults, which point at a local velmor-world on 127.0.0.1 and which velmor-world reads
// too, so both sides share ids and keys; then from one settings file given by "--settings PATH"
// or the VELMOR_SETTINGS environment variable; then from overrides set in code (tests). A text
// value may use "${world}" (the world base URL, e.g. "http://127.0.0.1:8765") and "${worldHost}"
// (its host), so setting the world's address moves every derived address with it.
//
// The reader knows the engine's own keys; a program declares its own on the same reader
// (Declare). A field no program declares is held back silently when the defaults file lists it
// (another program's key), and warned about otherwise (a typo).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
  public:
    enum class Type { Text, Int, Bool };

    struct Key {
        const char* name;
        Type type;
    };

    struct LoadResult {
        bool ok = true;
        std::string error;  // names the file and, where one is at fault, the field
    };

    // Adds a program's own keys to the reader. Values already read are read again with them,
    // keeping the overrides. Declaring a key again with the same type does nothing; with another
    // type, or a key of the engine's, is a programming error.
    static void Declare(std::span<const Key> keys);

    // Resets to the defaults, then reads the file named by "--settings PATH" (or
    // "--settings=PATH") in argv, else by VELMOR_SETTINGS, when either is given.
    static LoadResult Load(int argc, const char* const* argv);
    // Resets to the defaults, then reads `path` over them. On failure the defaults stay.
    static LoadResult LoadFile(const std::string& path);
    // Back to the defaults file alone; drops overrides.
    static LoadResult ResetToDefaults();
    // Where the defaults are read from: settings.default.json in the content folder.
    static std::string DefaultsFile();

    // Tests: the world's base URL ("http://127.0.0.1:PORT"); every "${world}" address follows.
    static void SetWorldBaseUrl(std::string_view url);
    // Tests: sets one setting from text, parsed by the setting's type ("42", "true"). False for an
    // unknown key or text that does not fit the type.
    static bool Override(std::string_view key, std::string_view value);

    // Typed getters; asking for an unknown key or with the wrong type is a programming error.
    static std::string GetText(std::string_view key);
    static int GetInt(std::string_view key);
    static bool GetBool(std::string_view key);
    // Every declared key, the engine's first.
    static std::vector<std::string> Keys();
    static Type TypeOf(std::string_view key);

    // Service addresses (no trailing slash).
    static std::string WorldBaseUrl() { return GetText("world.baseUrl"); }
    static std::string RestBaseUrl() { return GetText("rest.baseUrl"); }  // ends in "/velmor"
    static std::string ChatBaseUrl() { return GetText("chat.baseUrl"); }
    static std::string PushBaseUrl() { return GetText("push.baseUrl"); }
    static std::string RemoteConfigBaseUrl() { return GetText("remoteConfig.baseUrl"); }
    static std::string AnalyticsBaseUrl() { return GetText("analytics.baseUrl"); }
    static std::string GeolocationBaseUrl() { return GetText("geolocation.baseUrl"); }
    static std::string AssetsBaseUrl() { return GetText("assets.baseUrl"); }
    static std::string AttributionBaseUrl() { return GetText("attribution.baseUrl"); }
    static std::string PingHost() { return GetText("ping.host"); }
    static std::string PingUrl() { return GetText("ping.url"); }

    // Account ids, keys and tokens of the outside services.
    static std::string ChatAppId() { return GetText("chat.appId"); }
    static std::string PushAppId() { return GetText("push.appId"); }
    static std::string PushRestKey() { return GetText("push.restKey"); }
    // environment: "production" or "staging".
    static std::string RemoteConfigEnvironmentId(std::string_view environment);
    static std::string GeolocationKey() { return GetText("geolocation.key"); }
    // What the geolocation stand-in answers a loopback caller: "country", "countryCode", "city", "status".
    static std::string GeolocationLoopback(std::string_view field) {
        return GetText("geolocation.loopback." + std::string(field));
    }
};

}  // namespace engine

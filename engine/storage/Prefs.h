#pragma once
// The app's preferences: the process-wide PrefsStore kept in the data folder's "prefs.json".
// It follows DataFolder::SetRoot: the first call after a change of folder opens that folder's
// file. Use from the UI thread (it is locked, but the app's rules keep it there). Writes run on
// the store's writer thread (PrefsStore); the runtime flushes them when the app is paused.
//
//     engine::Prefs::SetString("AppLang", "English");
//     if (engine::Prefs::HasKey("HasBeenCreatedProfile")) ...
#include <string>

namespace engine {

class PrefsStore;

class Prefs {
  public:
    static constexpr const char* kFileName = "/prefs.json";

    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool SetString(const std::string& key, const std::string& value);
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();

    // While one lives, the store's changes are held and written as one replace when it ends
    // (several start-up keys cost one write instead of one each).
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Waits for the writes handed to the writer thread; false when the last write failed.
    static bool Flush();

    // Drops the open store, once its writes are done; the next call reads the file again (a
    // restart of the app).
    static void Reload();
    // The store in use (opened on first use).
    static PrefsStore& Store();
};

}  // namespace engine

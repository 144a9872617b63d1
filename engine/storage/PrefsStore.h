#pragma once
// A key-value preferences file: one flat namespace of keys, each holding a text, a 32-bit
// integer or a float. Every change is written through at once with an atomic file replace, so a
// crash loses at most the change in progress and never corrupts the file.
//
// A value is read back only with the type it was written with: reading a text key as an int
// gives the reader's default. A file that cannot be read is reported in the log and the store
// starts empty.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class PrefsStore {
  public:
    explicit PrefsStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;

    // Each returns whether the change reached the disk; the value is kept in memory either way.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool DeleteKey(const std::string& key);
    // Forgets every key and removes the file.
    bool DeleteAll();

    // Changes made from BeginBatch to the matching EndBatch are written as one replace at the
    // end, instead of one each (each Set in between reports true). Batches nest; the outermost
    // end writes. EndBatch returns whether that write reached the disk (true when nothing
    // changed); a failed one is logged and tried again at the next change, like any save.
    void BeginBatch();
    bool EndBatch();

  private:
    using Entry = std::variant<std::string, int, float>;
    bool Set(const std::string& key, Entry value);
    void Load();
    bool Save();  // with mutex_ held
    int batch_ = 0;
    bool batchChanged_ = false;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> values_;
    bool unsaved_ = false;  // the last save failed: the next change writes even an equal value
};

}  // namespace engine

#pragma once
// A key-value preferences file: one flat namespace of keys, each holding a text, a 32-bit
// integer or a float. Every change is written through at once with an atomic file replace, so a
// crash loses at most the change in progress and never corrupts the file. A batch may instead
// hand its one write to the store's writer thread (EndBatch(true)); writes of either kind go
// to the file one at a time, each with the newest values, so the file never steps back.
//
// A value is read back only with the type it was written with: reading a text key as an int
// gives the reader's default. A file that cannot be read is reported in the log and the store
// starts empty.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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
    // With `background`, the outermost end hands the write to the writer thread and returns at
    // once (true): the caller does not wait on the disk. A folder removed meanwhile (the data
    // wiped) is not brought back by it.
    void BeginBatch();
    bool EndBatch(bool background = false);

    // Waits until the writer thread has written what was handed to it; returns whether the
    // last write reached the disk. The store's end waits the same way.
    bool Flush();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

  private:
    using Entry = std::variant<std::string, int, float>;
    bool Set(const std::string& key, Entry value);
    bool Changed(std::unique_lock<std::mutex>& lock);  // after a change in memory, mutex_ held
    void Load();
    bool WriteLatest();  // writes the newest values unless they are on disk already
    void RequestBackgroundWrite();  // with mutex_ held
    void WriterLoop();
    int batch_ = 0;
    bool batchChanged_ = false;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> values_;
    bool unsaved_ = false;  // the last save failed: the next change writes even an equal value
    std::uint64_t version_ = 0;  // grows with every change in memory
    std::uint64_t written_ = 0;  // the version the file holds

    // Writes of the file, from any thread, one at a time (taken before mutex_).
    std::mutex writeMutex_;
    std::condition_variable wake_, idle_;
    std::thread writer_;  // started by the first background write
    bool pending_ = false, writing_ = false, stopping_ = false;
};

}  // namespace engine

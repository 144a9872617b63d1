#pragma once
// A key-value preferences file: one flat namespace of keys, each holding a text, a 32-bit
// integer or a float. Every change is handed at once to the store's writer thread, which
// replaces the file atomically with the newest values, so the caller never waits on the disk (a
// synced replace can take tens of milliseconds on a busy disk), a read sees the change at once,
// the file never steps back, and a crash never leaves it corrupt. Changes made in quick
// succession may share one write. Flush waits for the writes handed on (the app flushes at pause
// and quit).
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

    // Each keeps the value in memory and hands its write to the writer thread; true. A write that
    // fails is logged as an error and tried again at the next change; Flush reports it.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool DeleteKey(const std::string& key);
    // Forgets every key and removes the file.
    bool DeleteAll();

    // Changes made from BeginBatch to the matching EndBatch are written as one replace at the
    // end, instead of one each. Batches nest; the outermost end hands the write to the writer
    // thread. A folder removed meanwhile (the data wiped) is not brought back by a write.
    void BeginBatch();
    bool EndBatch();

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
    std::thread writer_;  // started by the first write
    bool pending_ = false, writing_ = false, stopping_ = false;
};

}  // namespace engine

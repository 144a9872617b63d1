/*
 * Keeps typed preferences in memory and saves them as one whole JSON file from a background
 * thread. The constructor loads the file; a change updates the map, raises version_ and wakes the
 * writer, which copies the map and writes the copy. mutex_ guards the map and the state flags,
 * while writeMutex_ keeps file writes and the removal apart. Code that needs both takes
 * writeMutex_ first; the opposite order could deadlock.
 */
#include "engine/storage/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/json/Mapper.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

// The file is a JSON object of key -> {"string": text} | {"int": n} | {"float": x}.
namespace {
constexpr const char* kString = "string";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// A missing, unreadable or corrupt file leaves the map empty, while a single bad entry is skipped
// with a warning and the others still load.
void PrefsStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto text = AtomicFile::Read(file_);
    if (!text) {
        Log::Error("[prefs] cannot read {}; starting with no preferences", file_.string());
        return;
    }
    auto doc = json::Parse(*text);
    if (!doc.Ok() || !doc.value->is_object()) {
        Log::Error("[prefs] {} is corrupt ({}); starting with no preferences", file_.string(),
                   doc.Ok() ? "not an object" : doc.error);
        return;
    }
    for (const auto& [key, entry] : doc.value->items()) {
        if (entry.is_object() && entry.size() == 1) {
            auto first = entry.begin();
            const std::string& type = first.key();
            const json::Value& v = first.value();
            if (type == kString && v.is_string()) {
                values_[key] = v.get<std::string>();
                continue;
            }
            // The range is checked in 64 bits before narrowing: 3000000000 is an integer but above
            // INT32_MAX, so it is reported as unreadable rather than wrapped.
            if (type == kInt && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                v.get<std::int64_t>() <= INT32_MAX) {
                values_[key] = v.get<int>();
                continue;
            }
            // Whole numbers pass too, so {"float": 1} loads as 1.0.
            if (type == kFloat && v.is_number()) {
                values_[key] = v.get<float>();
                continue;
            }
        }
        Log::Warning("[prefs] ignoring the unreadable entry \"{}\" in {}", key, file_.string());
    }
}

namespace {

std::string Serialise(const std::map<std::string, std::variant<std::string, int, float>>& values) {
    json::Value doc = json::Value::object();
    for (const auto& [key, entry] : values) {
        json::Value e = json::Value::object();
        if (auto s = std::get_if<std::string>(&entry)) e[kString] = *s;
        if (auto i = std::get_if<int>(&entry)) e[kInt] = *i;
        if (auto f = std::get_if<float>(&entry)) e[kFloat] = static_cast<double>(*f);  // exact
        doc[key] = std::move(e);
    }
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw
    // and the save would be lost.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

PrefsStore::~PrefsStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The writer leaves its loop only when nothing is pending, so joining it also completes the
    // last requested write.
    if (writer_.joinable()) writer_.join();
}

// Holds mutex_ only to copy the values, so getters and setters do not wait for the disk. The
// version is copied with them: if a change raises version_ from 5 to 6 during the write, written_
// becomes 5 and the next call still sees something to save.
bool PrefsStore::WriteLatest() {
    std::lock_guard write(writeMutex_);
    std::string bytes;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(mutex_);
        if (version_ == written_ && !unsaved_) return true;
        bytes = Serialise(values_);
        version = version_;
    }
    auto error = AtomicFile::Write(file_, bytes);
    std::lock_guard lock(mutex_);
    unsaved_ = !error.empty();
    if (unsaved_) {
        Log::Error("[prefs] could not save {}: {}", file_.string(), error);
        return false;
    }
    written_ = version;
    return true;
}

// The caller must hold mutex_. Requests made before the writer wakes share one flag and so become
// one write of the newest values.
void PrefsStore::RequestBackgroundWrite() {
    pending_ = true;
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    wake_.notify_one();
}

void PrefsStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Tests pending_ rather than stopping_, so a request made just before shutdown is still
        // carried out.
        if (!pending_) break;
        pending_ = false;
        writing_ = true;
        lock.unlock();
        std::error_code ec;
        // AtomicFile::Write creates a missing folder, so without this test a late write would
        // bring back a data folder that was deleted.
        if (std::filesystem::is_directory(file_.parent_path(), ec)) {
            WriteLatest();
        } else {
            Log::Debug("[prefs] {} is gone; its preferences are not written back", file_.parent_path().string());
        }
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

bool PrefsStore::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
    // Reports the latest write attempt: a failure sets unsaved_ and a later success clears it.
    return !unsaved_;
}

bool PrefsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto v = std::get_if<std::string>(&it->second);
    // A key stored with another type gives the default; nothing is converted. GetInt and GetFloat
    // do the same.
    return v ? *v : defaultValue;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// Taking the lock as a parameter shows that the caller already holds mutex_. True means the change
// was accepted, not that it is on the disk; Flush tells of a failed write.
bool PrefsStore::Changed(std::unique_lock<std::mutex>& /*lock*/) {
    ++version_;
    if (batch_ > 0) return batchChanged_ = true;
    RequestBackgroundWrite();
    return true;
}

bool PrefsStore::Set(const std::string& key, Entry value) {
    std::unique_lock lock(mutex_);
    auto it = values_.find(key);
    // Setting an equal value costs no write, unless the last write failed: then it asks for
    // another attempt.
    if (it != values_.end() && it->second == value && !unsaved_) return true;
    values_[key] = std::move(value);
    return Changed(lock);
}

bool PrefsStore::SetString(const std::string& key, const std::string& value) { return Set(key, value); }
bool PrefsStore::SetInt(const std::string& key, int value) { return Set(key, value); }
bool PrefsStore::SetFloat(const std::string& key, float value) { return Set(key, value); }

bool PrefsStore::DeleteKey(const std::string& key) {
    std::unique_lock lock(mutex_);
    if (values_.erase(key) == 0) return true;
    return Changed(lock);
}

void PrefsStore::BeginBatch() {
    std::lock_guard lock(mutex_);
    ++batch_;
}

bool PrefsStore::EndBatch() {
    std::unique_lock lock(mutex_);
    // Batches nest: after two BeginBatch calls the first EndBatch lowers the count from 2 to 1 and
    // returns, and the second requests the write if anything changed.
    if (batch_ == 0 || --batch_ > 0 || !batchChanged_) return true;
    batchChanged_ = false;
    RequestBackgroundWrite();
    return true;
}

bool PrefsStore::DeleteAll() {
    // Taken in the writers' order: no write of the old values can land after the removal.
    std::lock_guard write(writeMutex_);
    std::lock_guard lock(mutex_);
    values_.clear();
    unsaved_ = false;
    batchChanged_ = false;
    pending_ = false;
    // Making both versions equal leaves nothing to save. A writer that had already taken its
    // request and is waiting for writeMutex_ then returns early instead of creating the file
    // again.
    written_ = ++version_;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so clearing an unsaved store succeeds.
    std::filesystem::remove(file_, ec);
    if (ec) {
        Log::Error("[prefs] could not remove {}: {}", file_.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine

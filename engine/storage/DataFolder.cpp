#include "engine/storage/DataFolder.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

std::mutex rootMutex;
std::optional<std::filesystem::path> rootPath;

std::filesystem::path CurrentRoot() {
    std::lock_guard lock(rootMutex);
    if (!rootPath) rootPath = DataFolder::DefaultRoot("default");
    return *rootPath;
}

Task<bool> Finished(bool ok) { co_return ok; }

// The writer thread of WriteBehind: files in the order they were handed on, each written once
// with its newest text however often it was handed on while it waited.
class Writer {
  public:
    void Add(std::filesystem::path file, std::string text, TaskSource<bool> done) {
        std::lock_guard lock(mutex_);
        auto& slot = pending_[file];
        if (!slot.waiting) order_.push_back(file);
        slot.waiting = true;
        slot.text = std::move(text);
        slot.done.push_back(std::move(done));
        slot.work.emplace_back();  // outside work in flight until the write is done
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
        wake_.notify_one();
    }
    // The newest text handed on for `file` and not yet on the disk.
    std::optional<std::string> Pending(const std::filesystem::path& file) {
        std::lock_guard lock(mutex_);
        if (auto it = pending_.find(file); it != pending_.end() && it->second.waiting) return it->second.text;
        if (writing_ && *writing_ == file) return writingText_;
        return std::nullopt;
    }
    // Drops a write of `file` not yet started (its task completes with true: nothing failed, a
    // newer content replaced it) and waits for one in progress, so a direct write or delete of
    // the file lands after every write handed on.
    void Supersede(const std::filesystem::path& file) {
        Slot dropped;
        {
            std::unique_lock lock(mutex_);
            if (auto it = pending_.find(file); it != pending_.end() && it->second.waiting) {
                dropped = std::move(it->second);
                pending_.erase(it);
                std::erase(order_, file);
            }
            idle_.wait(lock, [&] { return !writing_ || *writing_ != file; });
        }
        for (auto& d : dropped.done) d.SetResult(true);
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return order_.empty() && !writing_; });
    }

  private:
    struct Slot {
        bool waiting = false;
        std::string text;
        std::vector<TaskSource<bool>> done;
        std::vector<ExternalWork> work;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !order_.empty(); });
            auto file = std::move(order_.front());
            order_.pop_front();
            auto slot = std::move(pending_[file]);
            pending_.erase(file);
            writing_ = file;
            writingText_ = slot.text;
            lock.unlock();
            auto error = AtomicFile::Write(file, slot.text);
            if (!error.empty()) Log::Error("[storage] could not write {}: {}", file.string(), error);
            lock.lock();
            writing_.reset();
            writingText_.clear();
            idle_.notify_all();
            // Completed once a read no longer sees the text as pending: a caller told of a failed
            // write reads what the disk holds.
            lock.unlock();
            for (auto& d : slot.done) d.SetResult(error.empty());
            slot = {};
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::filesystem::path> order_;
    std::map<std::filesystem::path, Slot> pending_;
    std::optional<std::filesystem::path> writing_;
    std::string writingText_;
    bool started_ = false;
};

Writer& TheWriter() {
    static auto* writer = [] {
        // A phone going to the background may be ended without another word: its files are on
        // the disk before that.
        Runtime::AddPauseListener([] { DataFolder::FlushWrites(); });
        return new Writer();  // never destroyed: its thread runs to the very end
    }();
    return *writer;
}

}  // namespace


void DataFolder::SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(rootMutex);
    rootPath = root.lexically_normal();
    // "a/b/" normalises to "a/b/" with an empty last part; keep it without the slash.
    if (!rootPath->has_filename() && rootPath->has_parent_path() && rootPath->string() != "/") {
        rootPath = rootPath->parent_path();
    }
}

std::filesystem::path DataFolder::DefaultRoot(std::string_view phone) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "velmor" / std::string(phone);
}

std::string DataFolder::Root() { return CurrentRoot().string(); }

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view path) {
    auto root = CurrentRoot();
    std::string rest(path);
    const std::string prefix = root.string() + "/";
    if (rest.compare(0, prefix.size(), prefix) == 0) rest.erase(0, prefix.size());
    if (rest.find('\0') != std::string::npos) return std::nullopt;
    std::filesystem::path relative = std::filesystem::path(rest).relative_path();
    if (relative.empty()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    relative = relative.lexically_normal();
    if (relative.empty() || relative == "." || !relative.has_filename()) return std::nullopt;
    return root / relative;
}

bool DataFolder::Exists(std::string_view path) {
    auto full = Resolve(path);
    if (full && TheWriter().Pending(*full)) return true;
    std::error_code ec;
    return full && std::filesystem::is_regular_file(*full, ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view path) {
    auto full = Resolve(path);
    if (!full) return std::nullopt;
    if (auto pending = TheWriter().Pending(*full)) return pending;
    return AtomicFile::Read(*full);
}

std::optional<std::string> DataFolder::ReadTextUnlessSame(std::string_view path, std::string_view known,
                                                          bool& same) {
    same = false;
    auto full = Resolve(path);
    if (!full) return std::nullopt;
    if (auto pending = TheWriter().Pending(*full)) {
        same = !known.empty() && *pending == known;
        if (same) pending->clear();
        return pending;
    }
    return AtomicFile::ReadUnlessSame(*full, known, same);
}

std::optional<std::vector<std::uint8_t>> DataFolder::ReadBytes(std::string_view path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

namespace {

// The full path a write may go to, or nothing (logged) when it would leave the folder.
std::optional<std::filesystem::path> WritablePath(std::string_view path) {
    auto full = DataFolder::Resolve(path);
    if (!full) Log::Error("[storage] refused to write outside the data folder: {}", path);
    return full;
}

bool WriteWith(std::string_view path, std::string_view text, AtomicFile::Durability durability) {
    auto full = WritablePath(path);
    if (!full) return false;
    TheWriter().Supersede(*full);
    auto error = AtomicFile::Write(*full, text, durability);
    if (!error.empty()) {
        Log::Error("[storage] could not write {}: {}", full->string(), error);
        return false;
    }
    return true;
}

}  // namespace

bool DataFolder::Write(std::string_view path, std::string_view text) {
    return WriteWith(path, text, AtomicFile::Durability::Durable);
}

bool DataFolder::WriteFlushLater(std::string_view path, std::string_view text) {
    return WriteWith(path, text, AtomicFile::Durability::FlushLater);
}

bool DataFolder::Write(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DataFolder::Delete(std::string_view path) {
    auto full = Resolve(path);
    if (!full) {
        Log::Error("[storage] refused to delete outside the data folder: {}", path);
        return false;
    }
    TheWriter().Supersede(*full);
    std::error_code ec;
    std::filesystem::remove(*full, ec);
    if (ec) {
        Log::Error("[storage] could not delete {}: {}", full->string(), ec.message());
        return false;
    }
    return true;
}

Task<bool> DataFolder::WriteBehind(std::string path, std::string text) {
    auto full = WritablePath(path);
    if (!full) return Finished(false);
    TaskSource<bool> source;
    auto task = source.GetTask();
    TheWriter().Add(*full, std::move(text), std::move(source));
    return task;
}

void DataFolder::FlushWrites() { TheWriter().Wait(); }

Task<bool> DataFolder::WriteAsync(std::string path, std::string text) {
    auto full = WritablePath(path);
    if (!full) return Finished(false);
    TaskSource<bool> source;
    auto task = source.GetTask();
    // The write is outside work in flight until its completion has been posted to the UI thread.
    std::thread([source, file = *full, data = std::move(text), work = ExternalWork()]() mutable {
        auto error = AtomicFile::Write(file, data);
        if (!error.empty()) Log::Error("[storage] could not write {}: {}", file.string(), error);
        source.SetResult(error.empty());
        (void)work;
    }).detach();
    return task;
}

Task<bool> DataFolder::WriteAsync(std::string path, std::vector<std::uint8_t> bytes) {
    return WriteAsync(std::move(path), std::string(bytes.begin(), bytes.end()));
}

}  // namespace engine

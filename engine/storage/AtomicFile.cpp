#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::mutex renameMutex;
AtomicFile::RenameFn renameHook;
AtomicFile::ObserverFn observer;  // under renameMutex
std::atomic<long long> syncDelayMillis{0};

// Tells the observer, if any, on the thread doing it.
void Observe(AtomicFile::FileOp op, const std::filesystem::path& path) {
    AtomicFile::ObserverFn fn;
    {
        std::lock_guard lock(renameMutex);
        fn = observer;
    }
    if (fn) fn(op, path);
}

// fsync, as slow as a busy disk when a delay is set.
int Sync(int fd, const std::filesystem::path& path) {
    Observe(AtomicFile::FileOp::Sync, path);
    if (long long ms = syncDelayMillis.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return ::fsync(fd);
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string RealRename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("rename");
    return {};
}

// Flushes a folder's entry list so a rename inside it survives a power loss.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Sync(fd, folder);
    ::close(fd);
}

std::string WriteTemp(const std::filesystem::path& temp, std::string_view bytes, bool sync) {
    Observe(AtomicFile::FileOp::Write, temp);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Errno("open");
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string e = Errno("write");
            ::close(fd);
            return e;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (sync && Sync(fd, temp) != 0) {
        std::string e = Errno("fsync");
        ::close(fd);
        return e;
    }
    if (::close(fd) != 0) return Errno("close");
    return {};
}

// Flushes replaced files and their folders to the disk on its own thread, in the order they
// came, each file once however often it was replaced while it waited. It also closes the last
// handle on each file a replace took the name from: the system frees such a file's blocks when
// that handle closes, which would otherwise be inside the caller's rename.
class Flusher {
  public:
    // `replaced`: an open handle on the file the replace took the name from, or -1.
    void Add(std::filesystem::path file, int replaced) {
        std::lock_guard lock(mutex_);
        if (std::find(queue_.begin(), queue_.end(), file) == queue_.end()) queue_.push_back(std::move(file));
        if (replaced >= 0) {
            // A flush held up by a busy disk leaves few handles open: past the bound, the
            // caller frees the old file itself.
            if (replaced_.size() < kMaxReplaced) {
                replaced_.push_back(replaced);
            } else {
                ::close(replaced);
            }
        }
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
        wake_.notify_one();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && replaced_.empty() && !busy_; });
    }

  private:
    static constexpr size_t kMaxReplaced = 32;

    void Run() {
        std::unique_lock lock(mutex_);
        std::vector<int> closing;
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || !replaced_.empty(); });
            busy_ = true;
            closing.swap(replaced_);
            if (!closing.empty()) {
                lock.unlock();
                for (int fd : closing) ::close(fd);
                closing.clear();
                lock.lock();
            }
            if (queue_.empty()) {
                busy_ = false;
                idle_.notify_all();
                continue;
            }
            auto file = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            // Whatever file now has the name is flushed: a newer replace is as good.
            int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                Sync(fd, file);
                ::close(fd);
            }
            SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
            lock.lock();
            busy_ = false;
            if (queue_.empty() && replaced_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::filesystem::path> queue_;
    std::vector<int> replaced_;
    bool busy_ = false;
    bool started_ = false;
};

Flusher& TheFlusher() {
    static auto* flusher = new Flusher();  // never destroyed: its thread runs to the very end
    return *flusher;
}

}  // namespace

void AtomicFile::WaitForFlushes() { TheFlusher().Wait(); }

std::string AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes,
                              Durability durability) {
    const bool sync = durability == Durability::Durable;
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    auto folder = path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();

    // Each write has its own temporary name, so writes of one file from two threads never mix.
    auto temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    std::string error = WriteTemp(temp, bytes, sync);
    // A write that flushes later also frees the old file later: a handle kept on it until the
    // flusher closes it keeps the freeing of its blocks out of the rename. (Non-blocking, so a
    // name that is no regular file cannot hold the open up.)
    const int replaced = error.empty() && durability == Durability::FlushLater
                             ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)
                             : -1;
    if (error.empty()) {
        RenameFn hook;
        {
            std::lock_guard lock(renameMutex);
            hook = renameHook;
        }
        Observe(FileOp::Rename, path);
        error = hook ? hook(temp, path) : RealRename(temp, path);
    }
    if (!error.empty()) {
        if (replaced >= 0) ::close(replaced);
        ::unlink(temp.c_str());
        return error;
    }
    if (sync) SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    if (durability == Durability::FlushLater) TheFlusher().Add(path, replaced);
    return {};
}

namespace {

// Opens `path` for reading when it is a regular file; its size in `size`.
int OpenRegular(const std::filesystem::path& path, size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<size_t>(st.st_size);
    return fd;
}

// Reads the rest of the file after the `text.size()` bytes already in `text`, then closes it;
// false when a read fails.
bool ReadRest(int fd, std::string& text, size_t size) {
    size_t got = text.size();
    // One byte more than the size, so the read that finds the end needs no larger text.
    text.resize(std::max(size, got) + 1);
    for (;;) {
        if (got == text.size()) text.resize(got + 4096 + got / 2);  // the file grew meanwhile
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return true;
}

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    // One open, one size look-up and reads straight into the text: the files are read often
    // (a list's file before every change), so no stream copies its bytes twice.
    size_t size = 0;
    int fd = OpenRegular(path, size);
    if (fd < 0) return std::nullopt;
    std::string text;
    if (!ReadRest(fd, text, size)) return std::nullopt;
    return text;
}

std::optional<std::string> AtomicFile::ReadUnlessSame(const std::filesystem::path& path,
                                                      std::string_view known, bool& same) {
    same = false;
    size_t size = 0;
    int fd = OpenRegular(path, size);
    if (fd < 0) return std::nullopt;
    std::string text;
    if (!known.empty() && size == known.size()) {
        // Compared a piece at a time; at the first difference the bytes so far are the known
        // ones, and the rest is read as usual.
        char piece[16384];
        size_t got = 0;
        for (;;) {
            // Up to the size, then one byte more to find the end.
            const size_t want = got < size ? std::min(sizeof piece, size - got) : 1;
            ssize_t n = ::read(fd, piece, want);
            if (n < 0) {
                if (errno == EINTR) continue;
                ::close(fd);
                return std::nullopt;
            }
            const auto count = static_cast<size_t>(n);
            if (count == 0 && got == size) {
                ::close(fd);
                same = true;
                return std::string();
            }
            if (count == 0 || got + count > size || std::memcmp(piece, known.data() + got, count) != 0) {
                text.reserve(size + 1);
                text.assign(known.data(), got);
                text.append(piece, count);
                if (count == 0) {
                    ::close(fd);
                    return text;
                }
                break;
            }
            got += count;
        }
    }
    if (!ReadRest(fd, text, size)) return std::nullopt;
    return text;
}

void AtomicFile::SetObserverForTesting(ObserverFn fn) {
    std::lock_guard lock(renameMutex);
    observer = std::move(fn);
}

void AtomicFile::SetSyncDelay(std::chrono::milliseconds delay) { syncDelayMillis = delay.count(); }

void AtomicFile::SetRenameForTesting(RenameFn rename) {
    std::lock_guard lock(renameMutex);
    renameHook = std::move(rename);
}

}  // namespace engine

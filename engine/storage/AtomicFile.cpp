#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

std::mutex renameMutex;
AtomicFile::RenameFn renameHook;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string RealRename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("rename");
    return {};
}

// Flushes a folder's entry list so a rename inside it survives a power loss.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string WriteTemp(const std::filesystem::path& temp, std::string_view bytes, bool sync) {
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
    if (sync && ::fsync(fd) != 0) {
        std::string e = Errno("fsync");
        ::close(fd);
        return e;
    }
    if (::close(fd) != 0) return Errno("close");
    return {};
}

}  // namespace

std::string AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, Durability durability) {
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
    if (error.empty()) {
        RenameFn hook;
        {
            std::lock_guard lock(renameMutex);
            hook = renameHook;
        }
        error = hook ? hook(temp, path) : RealRename(temp, path);
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    if (sync) SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return {};
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

void AtomicFile::SetRenameForTesting(RenameFn rename) {
    std::lock_guard lock(renameMutex);
    renameHook = std::move(rename);
}

}  // namespace engine

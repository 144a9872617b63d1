#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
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
    std::error_code ec;
    return full && std::filesystem::is_regular_file(*full, ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view path) {
    auto full = Resolve(path);
    if (!full) return std::nullopt;
    return AtomicFile::Read(*full);
}

std::optional<std::string> DataFolder::ReadTextUnlessSame(std::string_view path, std::string_view known,
                                                          bool& same) {
    same = false;
    auto full = Resolve(path);
    if (!full) return std::nullopt;
    return AtomicFile::ReadUnlessSame(*full, known, same);
}

std::optional<std::vector<std::uint8_t>> DataFolder::ReadBytes(std::string_view path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

namespace {

bool WriteWith(std::string_view path, std::string_view text, AtomicFile::Durability durability) {
    auto full = DataFolder::Resolve(path);
    if (!full) {
        Log::Error("[storage] refused to write outside the data folder: {}", path);
        return false;
    }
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
    std::error_code ec;
    std::filesystem::remove(*full, ec);
    if (ec) {
        Log::Error("[storage] could not delete {}: {}", full->string(), ec.message());
        return false;
    }
    return true;
}

Task<bool> DataFolder::WriteAsync(std::string path, std::string text) {
    auto full = Resolve(path);
    if (!full) {
        Log::Error("[storage] refused to write outside the data folder: {}", path);
        return Finished(false);
    }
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

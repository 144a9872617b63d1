#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to a temporary file beside the
// target, is flushed to the disk, then renamed over the target: a reader (or the next start after
// a crash) sees either the old file or the new one, never a part of either.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
  public:
    // Replaces `from` onto `to`; returns an empty text on success, else the reason.
    using RenameFn =
        std::function<std::string(const std::filesystem::path& from, const std::filesystem::path& to)>;

    // How a write ends. `Durable` flushes the file to the disk before the rename and the folder
    // after it, so the new content survives a power loss. `ReplaceOnly` skips both flushes: a
    // reader still sees the old file or the new one whole, but a power loss may leave the old
    // one. For files that can be made again (a screenshot), where a flush of megabytes would
    // hold up the caller for tens of milliseconds on a busy disk. `FlushLater` replaces the file
    // as `ReplaceOnly` does (a reader, and a restart after the program is killed, sees the new
    // file at once) and flushes the file and its folder to the disk on a background thread: a
    // power loss in the moment before that flush may leave the old file.
    enum class Durability { Durable, ReplaceOnly, FlushLater };

    // Writes `bytes` as the whole content of `path`, creating its folder when missing. Returns
    // an empty text on success, else the reason (the old file is then left as it was).
    static std::string Write(const std::filesystem::path& path, std::string_view bytes,
                             Durability durability = Durability::Durable);

    // The whole content of `path`, or nothing when it cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);

    // The whole content of `path` unless it is exactly `known` (not empty): then `same` is set
    // and the text is empty. Nothing when the file cannot be read. A file that is still what a
    // caller last read or wrote is compared as it is read, and none of its bytes are kept.
    static std::optional<std::string> ReadUnlessSame(const std::filesystem::path& path,
                                                     std::string_view known, bool& same);

    // Waits until every flush `FlushLater` writes handed on has reached the disk.
    static void WaitForFlushes();

    // What the file layer does, told to an observer on the thread that does it: a test can
    // check that no write, flush or rename of a file runs on the UI thread.
    enum class FileOp { Write, Sync, Rename };
    using ObserverFn = std::function<void(FileOp op, const std::filesystem::path& path)>;
    // An empty function stops the observing.
    static void SetObserverForTesting(ObserverFn fn);

    // Makes every flush to the disk take at least `delay` (a busy phone's disk), for frame-time
    // runs; zero, the default, for none.
    static void SetSyncDelay(std::chrono::milliseconds delay);

    // Lets tests make the final rename fail (a crash between write and rename). An empty
    // function restores the real rename.
    static void SetRenameForTesting(RenameFn rename);
};

}  // namespace engine

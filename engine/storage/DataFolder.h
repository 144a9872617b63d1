#pragma once
// The app's persistent data folder: one folder per phone (one running app). Paths are given
// relative to the folder ("/AppData.json", "/profilePic.jpeg"); a full path that lies inside the
// folder (Root() + "/x") is accepted too. A path that would leave the folder ("/../x") is
// refused. Every write replaces the whole file atomically.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class DataFolder {
  public:
    // Sets the folder (the program for its phone, each test for a fresh folder).
    static void SetRoot(const std::filesystem::path& root);
    // $XDG_DATA_HOME/velmor/<phone>, or ~/.local/share/velmor/<phone> when XDG_DATA_HOME is unset.
    static std::filesystem::path DefaultRoot(std::string_view phone);
    // The folder as text, without a trailing slash; DefaultRoot("default") until SetRoot.
    static std::string Root();

    // The full path of `path` inside the folder, or nothing when it would leave the folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);

    static bool Exists(std::string_view path);
    static std::optional<std::string> ReadText(std::string_view path);
    // The file's text unless it is exactly `known`: then `same` is set (AtomicFile::ReadUnlessSame).
    static std::optional<std::string> ReadTextUnlessSame(std::string_view path, std::string_view known,
                                                         bool& same);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);

    // Atomic whole-file writes; false (and an error in the log) when the file could not be
    // written, in which case any old file is left intact.
    static bool Write(std::string_view path, std::string_view text);
    static bool Write(std::string_view path, const std::vector<std::uint8_t>& bytes);
    // The same replace, with the flush to the disk left to a background thread: for a file the
    // UI thread rewrites often (a list's file on every change), where a synced replace of it
    // could hold up a frame on a busy disk.
    static bool WriteFlushLater(std::string_view path, std::string_view text);

    // True when no file is left at `path` afterwards (also when there was none).
    static bool Delete(std::string_view path);

    // Hands a durable write to the data folder's writer thread, which writes files one at a
    // time in the order they were handed on; a file handed on again before its write started is
    // written once, with the newest text. Until the write is done, ReadText and Exists of the file
    // see the newest text handed on, and a Write or Delete of the same file supersedes it. For a
    // file the UI thread rewrites as a person acts (the home plan), so no frame waits on the disk.
    // The task completes on the UI thread with false when the write failed (also logged).
    static Task<bool> WriteBehind(std::string path, std::string text);
    // Waits until the writer thread has written what was handed to it (the runtime does it when
    // the app is paused).
    static void FlushWrites();

    // Writes on a worker thread; the task completes on the UI thread once the file is complete,
    // with false when the write failed.
    static Task<bool> WriteAsync(std::string path, std::vector<std::uint8_t> bytes);
    static Task<bool> WriteAsync(std::string path, std::string text);
};

}  // namespace engine

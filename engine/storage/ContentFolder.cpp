/*
 * Picks the folder for content files and builds paths inside it. Root tries, in order, the folder
 * given to Set, the environment variable, the cached result of FindFrom, then a relative
 * "content". One mutex guards both the chosen folder and the cached result, as any thread may ask.
 */
#include "engine/storage/ContentFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex mutex;
fs::path chosen;
// Holds an empty path after a search that found nothing, so a failed search is not repeated
// either.
std::optional<fs::path> found;  // the search's answer, once made

fs::path ProgramFolder() {
    std::error_code ec;
    auto program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

}  // namespace

void ContentFolder::Set(fs::path dir) {
    std::lock_guard lock(mutex);
    chosen = std::move(dir);
}

fs::path ContentFolder::FindFrom(const fs::path& programDir) {
    if (programDir.empty()) return {};
    for (const fs::path& candidate :
         {programDir / "content", programDir / ".." / "share" / "velmor" / "content", programDir / ".." / "content"}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate / "settings.default.json", ec)) {
            // Resolves ".." and links: /opt/bin/../share/velmor/content becomes
            // /opt/share/velmor/content when no links are involved.
            auto normal = fs::weakly_canonical(candidate, ec);
            return ec ? candidate.lexically_normal() : normal;
        }
    }
    return {};
}

fs::path ContentFolder::Root() {
    std::lock_guard lock(mutex);
    if (!chosen.empty()) return chosen;
    if (const char* dir = std::getenv("VELMOR_CONTENT_DIR"); dir && *dir) return dir;
    if (!found) found = FindFrom(ProgramFolder());
    return found->empty() ? fs::path("content") : *found;
}

std::string ContentFolder::Path(std::string_view relative) { return (Root() / relative).string(); }

}  // namespace engine

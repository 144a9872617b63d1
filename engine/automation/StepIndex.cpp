/*
 * Names pictures by the count of steps recorded so far and rewrites the whole of steps.txt with
 * each added step.
 */
#include "engine/automation/StepIndex.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/storage/AtomicFile.h"

namespace engine::automation {

std::string StepIndex::NextFile() const { return fmt::format("step-{:02}.png", steps() + 1); }

std::string StepIndex::NextPath() const { return (std::filesystem::path(folder_) / NextFile()).string(); }

std::string StepIndex::Add(const std::string& narration) {
    std::string oneLine = narration;
    for (auto& ch : oneLine) {
        if (ch == '\n' || ch == '\r') ch = ' ';
    }
    // The name is formed before the push raises the count, so it matches the earlier NextPath():
    // with two lines held, both say step-03.png.
    lines_.push_back(NextFile() + "  " + oneLine + "\n");
    std::string index;
    for (auto& l : lines_) index += l;
    std::string error = AtomicFile::Write((std::filesystem::path(folder_) / "steps.txt").string(), index);
    return error.empty() ? std::string() : "cannot write steps.txt: " + error;
}

}  // namespace engine::automation

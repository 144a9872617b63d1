#pragma once
// The numbered pictures of a narrated run and their index: step-01.png, step-02.png, ... in a
// folder, with steps.txt beside them listing each picture with its narration, so the story reads
// in order with its screens.
#include <string>
#include <vector>

namespace engine::automation {

class StepIndex {
  public:
    explicit StepIndex(std::string folder) : folder_(std::move(folder)) {}

    // The next step's picture file ("step-03.png") and its full path.
    int steps() const { return static_cast<int>(lines_.size()); }
    std::string NextFile() const;
    std::string NextPath() const;
    // Records the next step, its picture saved at NextPath(), and rewrites steps.txt; the reason
    // when the index cannot be written.
    std::string Add(const std::string& narration);

  private:
    std::string folder_;
    std::vector<std::string> lines_;
};

}  // namespace engine::automation

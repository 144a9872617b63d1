/*
 * Passes lines from a blocking stream to a frame loop through a locked queue, which a detached
 * thread fills and TryPop empties without waiting for input.
 */
#include "engine/automation/LineReader.h"

#include <deque>
#include <istream>
#include <mutex>
#include <thread>

#include "engine/core/MainThread.h"

namespace engine::automation {

struct LineReader::Shared {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
};

LineReader::LineReader(std::istream& in) : shared_(std::make_shared<Shared>()) {
    // The thread shares ownership of the queue, so it can outlive the reader. The stream is only
    // referenced and must last as long as the thread reads.
    std::thread([shared = shared_, &in] {
        std::string line;
        while (std::getline(in, line)) {
            {
                std::lock_guard lock(shared->mutex);
                shared->lines.push_back(line);
            }
            MainThread::Post([] {});  // wakes an idle frame loop
        }
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
    }).detach();
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::TryPop() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->lines.empty()) return std::nullopt;
    std::string line = std::move(shared_->lines.front());
    shared_->lines.pop_front();
    return line;
}

bool LineReader::finished() const {
    std::lock_guard lock(shared_->mutex);
    // Both are needed: lines can still be queued after the stream has ended.
    return shared_->ended && shared_->lines.empty();
}

}  // namespace engine::automation

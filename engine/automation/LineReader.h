#pragma once
// Reads lines from a stream on its own thread, so a live frame loop can take commands as they
// arrive without blocking (the interactive channel in a window). The thread is left to finish
// on its own when the reader goes: a read blocked on a terminal cannot be interrupted.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace engine::automation {

class LineReader {
  public:
    explicit LineReader(std::istream& in);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next complete line, if one has arrived.
    std::optional<std::string> TryPop();
    // The stream ended and every line was taken.
    bool finished() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine::automation

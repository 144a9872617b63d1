#pragma once
// What one automation command did: ok with a short account of what happened, or an error that
// says what went wrong. "quit" answers ok and asks the runner to stop. A listing ("tree") adds
// its lines below the account.
#include <string>
#include <vector>

namespace engine::automation {

struct CommandResult {
    bool ok = true;
    std::string text;
    bool quit = false;
    std::vector<std::string> lines;

    static CommandResult Ok(std::string text = {}) { return {true, std::move(text), false, {}}; }
    static CommandResult Error(std::string text) { return {false, std::move(text), false, {}}; }
    explicit operator bool() const { return ok; }
};

// What a whole script did: every command ran (or "quit" ended it early), or it stopped at the
// first error, on line `line`.
struct RunResult {
    bool ok = true;
    int line = 0;       // the failing line (1-based), 0 when none failed
    std::string error;  // "startup.txt:7: tap Main/Go: ..." when a line failed
    int commands = 0;   // commands that ran, the failing one included
    bool quit = false;
    explicit operator bool() const { return ok; }
};

}  // namespace engine::automation

/*
 * Turns lines of text into commands and runs them against the current runtime. RunFile reads a
 * script and hands it to RunText, which parses each line and calls Execute; RunInteractive goes
 * through ExecuteLine to the same Execute. Execute tries the built-in handlers first, then the
 * process-wide table filled by AddCommand. RunText stops at the first error, while RunInteractive
 * counts failures and carries on, and both stop once the app asks to quit. Answer turns a result
 * into the text that the interactive channel prints and the script log records.
 */
#include "engine/automation/Runner.h"

#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/automation/ObjectPath.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"

namespace engine::automation {

namespace {

// Guards the map from AppCommands(). Both are function-local statics, built on first call, so
// AddCommand also works from another file's static initialiser.
std::mutex& CommandsMutex() {
    static std::mutex mutex;
    return mutex;
}

// The map is shared by the whole process, so hold CommandsMutex() for as long as the reference or
// an iterator into it is in use.
std::map<std::string, Runner::AppCommand>& AppCommands() {
    static std::map<std::string, Runner::AppCommand> commands;
    return commands;
}

}  // namespace

void Runner::AddCommand(std::string name, AppCommand handler) {
    std::lock_guard lock(CommandsMutex());
    AppCommands()[std::move(name)] = std::move(handler);
}

void Runner::RemoveCommand(const std::string& name) {
    std::lock_guard lock(CommandsMutex());
    AppCommands().erase(name);
}

// A stepper passed in the options is borrowed and must outlive the runner. Otherwise ownStepper_
// owns one, and stepper_ points at whichever applies, so the handlers need not care.
Runner::Runner(RunnerOptions options) : options_(std::move(options)) {
    if (options_.stepper) {
        stepper_ = options_.stepper;
    } else {
        ownStepper_ = std::make_unique<VirtualStepper>();
        stepper_ = ownStepper_.get();
    }
}

Runner::~Runner() = default;

// Built on first use, so a runner that never saves a narrated step creates no StepIndex.
StepIndex& Runner::Index() {
    if (!index_) index_ = std::make_unique<StepIndex>(options_.screenshotDir);
    return *index_;
}

// Asked for on each call and not kept, so a handler works on the scene current at that moment.
// Execute has already checked that a runtime exists before any handler gets here.
Scene& Runner::scene() const { return Runtime::Current().scene(); }

SceneObject* Runner::Find(std::string_view path, std::string& why) const {
    return ObjectPath::Resolve(scene(), path, &why);
}

CommandResult Runner::Execute(const Command& c) {
    using Handler = CommandResult (Runner::*)(const Command&);
    static const std::pair<const char*, Handler> handlers[] = {
        {"tap", &Runner::Tap},
        {"tapat", &Runner::TapAt},
        {"drag", &Runner::Drag},
        {"type", &Runner::Type},
        {"key", &Runner::Key},
        {"wait", &Runner::Wait},
        {"waituntil", &Runner::WaitUntil},
        {"expect", &Runner::Expect},
        {"text", &Runner::ReadText},
        {"tree", &Runner::Tree},
        {"screenshot", &Runner::Screenshot},
        {"say", &Runner::Say},
        {"pick", &Runner::Pick},
        {"share", &Runner::Share},
        {"crop", &Runner::Crop},
        {"permission", &Runner::Permission},
        {"tracking", &Runner::Tracking},
        {"apple", &Runner::Apple},
        {"facebook", &Runner::Facebook},
    };
    // Answered before the runtime check, so "quit" ends a session even when no runtime is running.
    if (c.name == "quit") {
        CommandResult r = CommandResult::Ok("quitting");
        r.quit = true;
        return r;
    }
    if (!Runtime::TryCurrent()) return CommandResult::Error("no runtime is running");
    // The built-in table is searched before the program's own commands, which is why a handler
    // added under a name such as "tap" is never reached.
    for (auto& [name, handler] : handlers) {
        if (c.name == name) return (this->*handler)(c);
    }
    // The handler is copied under the lock and called after it is released. Called under the lock,
    // a handler that adds or removes a command would lock the same non-recursive mutex twice, and
    // a long wait would block other threads.
    AppCommand own;
    {
        std::lock_guard lock(CommandsMutex());
        auto it = AppCommands().find(c.name);
        if (it != AppCommands().end()) own = it->second;
    }
    if (own) return own(c, *this);
    return CommandResult::Error("unknown command \"" + c.name + "\"");
}

CommandResult Runner::ExecuteLine(std::string_view line) {
    auto parsed = Command::Parse(line);
    if (!parsed.error.empty()) return CommandResult::Error(parsed.error);
    if (!parsed.command) return CommandResult::Ok();
    return Execute(*parsed.command);
}

RunResult Runner::RunText(std::string_view text, std::string_view name) {
    RunResult run;
    int lineNumber = 0;
    for (std::string_view line : Command::Lines(text)) {
        // Counted before parsing, so blank and comment lines count too and the number in a message
        // matches the line in the script.
        ++lineNumber;
        auto parsed = Command::Parse(line);
        CommandResult result;
        if (!parsed.error.empty()) {
            result = CommandResult::Error(parsed.error);
        } else if (!parsed.command) {
            continue;
        } else {
            ++run.commands;
            result = Execute(*parsed.command);
            // A listing in a script goes to the log, where the script's writer reads it.
            for (const auto& l : result.lines) Log::Info("[automation] {}:{}: {}", name, lineNumber, l);
        }
        Log::Debug("[automation] {}:{}: {} -> {}", name, lineNumber, line, Answer(result));
        // Checked before result.ok, so a command that failed because the app quit under it ends
        // the run as a quit and not as an error.
        if (device::Device::QuitRequested()) {
            // The app ended itself (a quit button): the run ends with it, whatever the command
            // was doing when the phone went away.
            Log::Info("[automation] {}:{}: the app quit", name, lineNumber);
            run.quit = true;
            return run;
        }
        if (!result.ok) {
            run.ok = false;
            run.line = lineNumber;
            std::string shown(line);
            while (!shown.empty() && (shown.front() == ' ' || shown.front() == '\t')) shown.erase(0, 1);
            // Reads like "login.txt:3: tap Go: Main/Go is not active", with the line's leading
            // blanks removed.
            run.error = fmt::format("{}:{}: {}: {}", name, lineNumber, shown, result.text);
            return run;
        }
        if (result.quit) {
            run.quit = true;
            return run;
        }
    }
    return run;
}

RunResult Runner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RunResult run;
        run.ok = false;
        run.error = path + ": cannot read the script";
        return run;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string name = path;
    // Messages carry the bare file name: "scripts/login.txt" becomes "login.txt", and a path
    // without a slash stays whole.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return RunText(text.str(), name);
}

int Runner::RunInteractive(std::istream& in, std::ostream& out) {
    int failed = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto parsed = Command::Parse(line);
        // ExecuteLine would answer "ok" to a blank or comment line, so those are dropped here and
        // get no answer. A line that does not parse goes on, to be answered and counted as failed.
        if (parsed.error.empty() && !parsed.command) continue;
        CommandResult result = ExecuteLine(line);
        if (!result.ok) ++failed;
        // std::endl flushes, so whoever is at the other end sees the answer before having to send
        // the next command.
        out << Answer(result) << std::endl;
        if (result.quit || device::Device::QuitRequested()) break;
    }
    return failed;
}

// With three lines and the text "3 active objects below Main" the answer starts "ok: 3 active
// objects below Main (3 lines)", so a reader knows how many lines follow. An error leaves out the
// listing.
std::string Answer(const CommandResult& result) {
    if (!result.ok) return "error: " + result.text;
    std::string out = result.text.empty() ? "ok" : "ok: " + result.text;
    if (result.lines.empty()) return out;
    out += fmt::format(" ({} lines)", result.lines.size());
    for (const auto& l : result.lines) out += "\n  " + l;
    return out;
}

}  // namespace engine::automation

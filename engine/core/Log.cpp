/*
 * Hands each line to every live LogCapture, then to a coloured spdlog logger on stderr if the
 * console is enabled. One state, made on first use, holds the captures and the console settings. A
 * LogCapture enters its own address in that state when constructed and takes it out when
 * destroyed; in between, Write copies lines into it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    // Kept in step with the size of captures, so that Wanted can check for one without taking the
    // mutex.
    std::atomic<int> captureCount{0};
    std::shared_ptr<spdlog::logger> console;
    std::atomic<bool> consoleEnabled{true};

    LogState() {
        console = spdlog::stderr_color_mt("velmor");
        console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        console->set_level(spdlog::level::info);
        if (const char* env = std::getenv("VELMOR_LOG")) {
            std::string v = env;
            // Any other value leaves the console on at info.
            if (v == "debug") console->set_level(spdlog::level::debug);
            if (v == "off") consoleEnabled = false;
        }
    }
};

LogState& State() {
    static LogState* state = new LogState();  // lives to the very end: threads may log at exit
    return *state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    {
        // Held while the captures are fed, so a capture being destroyed on another thread waits
        // until Add is done with it. Add takes the capture's own lock inside this one, so code
        // holding a capture's lock must not log.
        std::lock_guard lock(s.mutex);
        for (auto* c : s.captures) c->Add(level, text);
    }
    // The text is passed as an argument, not as the format, so braces in it print as they are.
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", text);
}

bool Log::Wanted(LogLevel level) {
    auto& s = State();
    // Captures take every level, so one is enough to make a debug line worth building.
    if (s.captureCount.load(std::memory_order_relaxed) > 0) return true;
    return s.consoleEnabled && s.console->should_log(ToSpd(level));
}

void Log::SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
    ++s.captureCount;
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    --s.captureCount;
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    // The copy is made under the lock, so the caller can walk it while other threads log.
    std::lock_guard lock(mutex_);
    return lines_;
}

// Counts lines, not occurrences: a line holding `part` twice adds one.
int LogCapture::Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(part) != std::string::npos;
    }));
}

int LogCapture::Count(std::string_view part, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine

#pragma once
// The app's log: plain text lines with a level. Lines go to the console through spdlog; tests
// attach a LogCapture to read what was logged. Personal data is logged only at debug level.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    static void Write(LogLevel level, std::string_view text);
    // Whether a line at `level` goes anywhere (a capture, or the console at that level): the
    // formatting calls below skip building a line nobody reads.
    static bool Wanted(LogLevel level);

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    requires(sizeof...(A) > 0) static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (!Wanted(LogLevel::Debug)) return;
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Info(fmt::format_string<A...> f, A&&... a) {
        if (!Wanted(LogLevel::Info)) return;
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Warning(fmt::format_string<A...> f, A&&... a) {
        if (!Wanted(LogLevel::Warning)) return;
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Error(fmt::format_string<A...> f, A&&... a) {
        if (!Wanted(LogLevel::Error)) return;
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Lines below this level are dropped before they reach the console (captures see everything).
    static void SetConsoleLevel(LogLevel level);
    // Silences the console entirely (tests turn it off unless VELMOR_LOG is set).
    static void SetConsoleEnabled(bool enabled);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line logged while it exists, from any thread. Several may exist at once.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Number of lines whose text contains `part` (at any level, or at `level` when given).
    int Count(std::string_view part) const;
    int Count(std::string_view part, LogLevel level) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear();

    void Add(LogLevel level, std::string_view text);

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine

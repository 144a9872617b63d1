#pragma once
// The world's calendar: the machine's clock, or a date an admin call has set for a test. A set
// time moves on in real time from the moment it was set. Safe to read from any request thread.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include <date/date.h>

namespace world {

class WorldClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint Now() const;
    date::year_month_day Today() const;
    // "2026-12-27T16:20:05Z"
    std::string NowText() const;

    void Set(TimePoint now);
    void UseSystem();

    // Reads "2026-12-27", "2026-12-27T10:00:00Z" or "2026-12-27 10:00:00" (UTC).
    static std::optional<TimePoint> ParseUtc(const std::string& text);
    // The calendar day at the start of a date text: ISO "2026-12-27..." or the invariant
    // culture's "12/27/2026 ..." (month first).
    static std::optional<date::year_month_day> ParseDay(const std::string& text);

  private:
    mutable std::mutex mutex_;
    std::chrono::system_clock::duration offset_{};
};

}  // namespace world

#pragma once
// The calendar. Every "now", "today" and date of the app reads it, so tests can set the date,
// cross midnight or change the time zone. A set date moves on with the frame clock.
#include <date/date.h>
#include <date/tz.h>

#include <chrono>
#include <string>

namespace engine {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    using LocalTime = date::local_time<std::chrono::system_clock::duration>;

    static TimePoint UtcNow();
    static LocalTime LocalNow();
    static date::year_month_day TodayLocal();
    static date::weekday WeekdayLocal();
    // Milliseconds since 1970 UTC.
    static int64_t UnixMillis();

    static const date::time_zone* Zone();
    static std::string ZoneName();
    static LocalTime ToLocal(TimePoint utc);
    static TimePoint FromLocal(LocalTime local);
    // Reads the machine's time-zone database on a worker thread, once per process: reading it
    // lists every zone file, milliseconds on a cold start, so a start calls this early and its
    // first local date finds the database ready (or waits only for what is left of the read).
    static void PrepareZones();

    // Fixes the calendar at `utc` now; it then advances with the frame clock's unscaled time.
    static void Set(TimePoint utc);
    // Parses "2026-12-27 23:59:00" as local time in the current zone.
    static void SetLocal(const std::string& localDateTime);
    static void Advance(std::chrono::system_clock::duration d);
    static void SetZone(const std::string& name);
    // Back to the machine's calendar and zone.
    static void UseSystem();
};

}  // namespace engine

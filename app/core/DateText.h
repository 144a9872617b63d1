#pragma once
// The date and time texts the app stores and shows, all read from engine::Clock (local time).
#include <date/date.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

class DateText {
  public:
    // "yyyy-MM-dd HH:mm:ss" (24-hour clock).
    static std::string Format(engine::Clock::LocalTime t);
    static std::string NowLocal() { return Format(engine::Clock::LocalNow()); }
    // "yyyy-MM-dd" of today plus `days` (negative: earlier).
    static std::string LocalDay(int days = 0);
    // Today at midnight, "yyyy-MM-dd 00:00:00": the stored form of a day.
    static std::string TodayAtMidnight();
    // Today at 23:59:59.
    static std::string EndOfToday();
    // The day of a date text: "yyyy-MM-dd", "yyyy/MM/dd" or "MM/dd/yyyy" (month and day of one or
    // two digits), with or without a time after it (a space or "T" first). Anything else, and a
    // day that does not exist, gives no value.
    static std::optional<date::year_month_day> ParseDay(std::string_view text);
    static bool IsToday(std::string_view text);

    // ---- the invariant form (DateTextInvariant.cpp) ----
    // "MM/dd/yyyy HH:mm:ss" (24-hour clock): the form of "LastTime Opened" and
    // "LastTimePollRatePopup"; ParseDay reads it back.
    static std::string FormatInvariant(engine::Clock::LocalTime t);
    // Today at midnight in the invariant form.
    static std::string InvariantTodayAtMidnight();
};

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
    // The general date-time form, "MM/dd/yyyy HH:mm:ss" (24-hour clock): the form of the stored
    // moments "LastTime Opened" and the review prompts' dates.
    static std::string General(engine::Clock::LocalTime t);
    static std::string GeneralNow() { return General(engine::Clock::LocalNow()); }
    // Today at midnight in the general form.
    static std::string GeneralTodayAtMidnight();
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
    // A local date and time from a stored or served text. Accepted, with white space around:
    // a date ("yyyy-MM-dd", "yyyy/MM/dd", "MM/dd/yyyy", one or two digits for month and day),
    // a time ("HH:mm", "HH:mm:ss", seconds with up to seven decimals, optionally " AM"/" PM"),
    // or both (a space or "T" between them). A missing time is midnight, a missing date today.
    // A time may end in "Z" or an offset ("+02:00", "+0200", "-05"), which turns it from that
    // offset into the calendar's local time. Anything else gives no value; nothing throws.
    static std::optional<engine::Clock::LocalTime> Parse(std::string_view text);
};

/*
 * Writes a local time as month/day/year with a 24-hour clock; today's midnight goes through the
 * same formatter and ends in 00:00:00.
 */
#include <fmt/format.h>

#include "app/core/DateText.h"

std::string DateText::FormatInvariant(engine::Clock::LocalTime t) {
    // Flooring separates the day from the time of day; fractions of a second are then dropped, not
    // rounded.
    auto day = date::floor<date::days>(t);
    date::year_month_day ymd{day};
    date::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count());
}

std::string DateText::InvariantTodayAtMidnight() {
    return FormatInvariant(engine::Clock::LocalTime{date::local_days{engine::Clock::TodayLocal()}});
}

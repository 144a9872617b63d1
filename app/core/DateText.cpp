#include "app/core/DateText.h"

#include <cctype>
#include <cstdio>

#include <fmt/format.h>

std::string DateText::Format(engine::Clock::LocalTime t) {
    auto day = date::floor<date::days>(t);
    date::year_month_day ymd{day};
    date::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

std::string DateText::LocalDay(int days) {
    date::year_month_day ymd{date::local_days{engine::Clock::TodayLocal()} + date::days{days}};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

std::string DateText::TodayAtMidnight() { return LocalDay(0) + " 00:00:00"; }

std::string DateText::EndOfToday() { return LocalDay(0) + " 23:59:59"; }

std::optional<date::year_month_day> DateText::ParseDay(std::string_view text) {
    std::string s(text);
    int a = 0, b = 0, c = 0, used = 0;
    date::year_month_day ymd{};
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &a, &b, &c, &used) == 3 ||
        std::sscanf(s.c_str(), "%4d/%2d/%2d%n", &a, &b, &c, &used) == 3) {
        if (used < 8) return std::nullopt;
        ymd = date::year{a} / b / c;
    } else if (std::sscanf(s.c_str(), "%2d/%2d/%4d%n", &a, &b, &c, &used) == 3) {
        ymd = date::year{c} / a / b;
    } else {
        return std::nullopt;
    }
    // Only a time (or nothing) may follow the date.
    if (static_cast<size_t>(used) < s.size() && !std::isspace(static_cast<unsigned char>(s[used])) &&
        s[used] != 'T') {
        return std::nullopt;
    }
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

bool DateText::IsToday(std::string_view text) {
    auto day = ParseDay(text);
    return day && *day == engine::Clock::TodayLocal();
}

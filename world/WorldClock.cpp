/*
 * Tells the time as the system clock plus an offset, and reads date texts into times and days.
 * Today and NowText both go through Now, so a set time reaches them too; the mutex guards the
 * offset alone.
 */
#include "world/WorldClock.h"

#include <cstdio>

namespace world {

WorldClock::TimePoint WorldClock::Now() const {
    std::lock_guard lock(mutex_);
    return std::chrono::system_clock::now() + offset_;
}

date::year_month_day WorldClock::Today() const {
    return date::year_month_day{date::floor<date::days>(Now())};
}

std::string WorldClock::NowText() const {
    return date::format("%Y-%m-%dT%H:%M:%SZ", date::floor<std::chrono::seconds>(Now()));
}

void WorldClock::Set(TimePoint now) {
    std::lock_guard lock(mutex_);
    // Set to 12:00 when the machine says 10:00, this stores two hours, and at 10:05 Now gives
    // 12:05.
    offset_ = now - std::chrono::system_clock::now();
}

void WorldClock::UseSystem() {
    std::lock_guard lock(mutex_);
    offset_ = {};
}

std::optional<WorldClock::TimePoint> WorldClock::ParseUtc(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
    // Three fields are a bare date, which means midnight; seven are a date, separator and full
    // time. "2026-12-27T10:00" yields six and is refused. Text after the seconds, such as the "Z",
    // is not looked at.
    if (n != 3 && n != 7) return std::nullopt;
    if (n == 7 && sep != 'T' && sep != ' ') return std::nullopt;
    date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(mo)},
                             date::day{static_cast<unsigned>(d)}};
    // Second 60 is let through and rolls over: 23:59:60 becomes the next midnight.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    return date::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
}

std::optional<date::year_month_day> WorldClock::ParseDay(const std::string& text) {
    int a = 0, b = 0, c = 0;
    date::year_month_day ymd;
    // "12/27/2026" stops here after one number, at the slash, and falls to the month-first
    // pattern.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &a, &b, &c) == 3) {
        ymd = date::year_month_day{date::year{a}, date::month{static_cast<unsigned>(b)},
                                   date::day{static_cast<unsigned>(c)}};
    } else if (std::sscanf(text.c_str(), "%2d/%2d/%4d", &a, &b, &c) == 3) {
        ymd = date::year_month_day{date::year{c}, date::month{static_cast<unsigned>(a)},
                                   date::day{static_cast<unsigned>(b)}};
    } else {
        return std::nullopt;
    }
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

}  // namespace world

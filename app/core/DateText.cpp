/*
 * Turns local times into fixed texts and reads such texts back. The writers split a time into its
 * day and the rest, then print both with padded numbers. The readers share small helpers that take
 * a position by reference and move it forward as they match. ParseDay checks the day and ignores
 * what follows a space or "T", while Parse chains ReadDate, ReadTime and ReadZone and accepts a
 * text only when nothing is left over.
 */
#include "app/core/DateText.h"

#include <cctype>

#include <fmt/format.h>

std::string DateText::Format(engine::Clock::LocalTime t) {
    auto day = date::floor<date::days>(t);
    date::year_month_day ymd{day};
    // Flooring to whole seconds drops the fraction, so 23:59:59.9 prints as 23:59:59 and does not
    // spill into the next day.
    date::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

// Splits the time as Format does, but puts the month first, so these texts do not sort by date
// when compared as strings.
std::string DateText::General(engine::Clock::LocalTime t) {
    auto day = date::floor<date::days>(t);
    date::year_month_day ymd{day};
    date::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count());
}

std::string DateText::GeneralTodayAtMidnight() {
    return General(engine::Clock::LocalTime{date::local_days{engine::Clock::TodayLocal()}});
}

std::string DateText::LocalDay(int days) {
    // The days are added to a day count, not to the day field, so they carry across months and
    // years: 31 January plus 1 gives 1 February.
    date::year_month_day ymd{date::local_days{engine::Clock::TodayLocal()} + date::days{days}};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

std::string DateText::TodayAtMidnight() { return LocalDay(0) + " 00:00:00"; }

std::string DateText::EndOfToday() { return LocalDay(0) + " 23:59:59"; }

namespace {

// Reads `min` to `max` digits at `pos`; false when there are fewer.
bool ReadNumber(std::string_view s, size_t& pos, size_t min, size_t max, int& value) {
    // On failure pos may already have moved and value may hold part of a number, so a caller that
    // tries another form must restore its position.
    size_t start = pos;
    value = 0;
    // The cast is needed because std::isdigit is undefined for a negative char, which a byte of
    // non-ASCII text can be.
    while (pos < s.size() && pos - start < max && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    // One more digit after the maximum also fails: with a limit of two, "123" is refused instead
    // of being read as 12 with a 3 left over.
    return pos - start >= min && (pos >= s.size() || !std::isdigit(static_cast<unsigned char>(s[pos])));
}

// Moves pos only on a match; the end of the text counts as a mismatch.
bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<date::year_month_day> DateText::ParseDay(std::string_view text) {
    int year = 0, month = 0, day = 0;
    size_t pos = 0;
    bool read = false;
    // Year first: "yyyy-MM-dd" or "yyyy/MM/dd", one separator throughout.
    if (ReadNumber(text, pos, 4, 4, year) && pos < text.size() && (text[pos] == '-' || text[pos] == '/')) {
        // The first separator is kept and required again, so "2024-05/06" does not pass.
        char sep = text[pos++];
        read =
            ReadNumber(text, pos, 1, 2, month) && Expect(text, pos, sep) && ReadNumber(text, pos, 1, 2, day);
    }
    // Month first: "MM/dd/yyyy".
    if (!read) {
        // The year-first try may have moved pos: for "05/06/2024" it stops after "05". Reading
        // restarts at the front.
        pos = 0;
        read = ReadNumber(text, pos, 1, 2, month) && Expect(text, pos, '/') &&
               ReadNumber(text, pos, 1, 2, day) && Expect(text, pos, '/') &&
               ReadNumber(text, pos, 4, 4, year);
    }
    if (!read) return std::nullopt;
    // Only a time (or nothing) may follow the date.
    if (pos < text.size() && text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    // Up to here only digit counts were checked, so 2024-13-01 and 2023-02-29 both reach this
    // point and ok() refuses them.
    date::year_month_day ymd = date::year{year} / month / day;
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

// Compares the day as written; an offset later in the text is not applied. Unreadable text gives
// false.
bool DateText::IsToday(std::string_view text) {
    auto day = ParseDay(text);
    return day && *day == engine::Clock::TodayLocal();
}

namespace {

using engine::Clock;

bool IsDigit(std::string_view s, size_t pos) {
    return pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]));
}

// The date at the start of `s`; `pos` moves past it. Year first or month first, as ParseDay.
std::optional<date::year_month_day> ReadDate(std::string_view s, size_t& pos) {
    int year = 0, month = 0, day = 0;
    // Works on its own position and sets pos only on success, so after a failure Parse can read
    // the same text from the start as a bare time.
    size_t at = 0;
    bool read = false;
    if (ReadNumber(s, at, 4, 4, year) && at < s.size() && (s[at] == '-' || s[at] == '/')) {
        char sep = s[at++];
        read = ReadNumber(s, at, 1, 2, month) && Expect(s, at, sep) && ReadNumber(s, at, 1, 2, day);
    }
    if (!read) {
        at = 0;
        read = ReadNumber(s, at, 1, 2, month) && Expect(s, at, '/') && ReadNumber(s, at, 1, 2, day) &&
               Expect(s, at, '/') && ReadNumber(s, at, 4, 4, year);
    }
    if (!read) return std::nullopt;
    date::year_month_day ymd = date::year{year} / month / day;
    if (!ymd.ok()) return std::nullopt;
    pos = at;
    return ymd;
}

// "H:mm[:ss[.fffffff]][ AM|PM]" from `pos`; the time of day it names.
std::optional<Clock::LocalTime::duration> ReadTime(std::string_view s, size_t& pos) {
    int hour = 0, minute = 0, second = 0;
    size_t at = pos;
    if (!ReadNumber(s, at, 1, 2, hour) || !Expect(s, at, ':') || !ReadNumber(s, at, 2, 2, minute)) {
        return std::nullopt;
    }
    Clock::LocalTime::duration fraction{};
    if (at < s.size() && s[at] == ':') {
        ++at;
        if (!ReadNumber(s, at, 2, 2, second)) return std::nullopt;
        if (at < s.size() && s[at] == '.') {
            ++at;
            int64_t ticks = 0;
            int digits = 0;
            while (IsDigit(s, at) && digits < 7) ticks = ticks * 10 + (s[at++] - '0'), ++digits;
            // A point without digits and an eighth decimal are both refused.
            if (digits == 0 || IsDigit(s, at)) return std::nullopt;
            // Padding to seven digits makes ticks a count of 100-nanosecond units: ".5" gives 5,
            // then 5,000,000, which is half a second.
            for (; digits < 7; ++digits) ticks *= 10;
            fraction = std::chrono::duration_cast<Clock::LocalTime::duration>(
                std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>{ticks});
        }
    }
    // A 12-hour clock: " AM" or " PM" (either case) after hours 1 to 12.
    size_t mark = at;
    while (mark < s.size() && s[mark] == ' ') ++mark;
    if (mark + 1 < s.size() && (s[mark + 1] == 'M' || s[mark + 1] == 'm') &&
        (mark + 2 == s.size() || !std::isalpha(static_cast<unsigned char>(s[mark + 2])))) {
        char half = static_cast<char>(std::toupper(static_cast<unsigned char>(s[mark])));
        if (half == 'A' || half == 'P') {
            if (hour < 1 || hour > 12) return std::nullopt;
            // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
            hour = hour % 12 + (half == 'P' ? 12 : 0);
            at = mark + 2;
        }
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // Spaces with no AM or PM after them stay unread, so Parse refuses "10:30 +02:00" but takes
    // "10:30+02:00".
    pos = at;
    return std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) + fraction;
}

// "Z", "+HH", "+HH:mm" or "+HHmm" (or "-") at `pos`: the offset from UTC it names.
std::optional<std::chrono::minutes> ReadZone(std::string_view s, size_t& pos) {
    if (pos >= s.size()) return std::nullopt;
    if (s[pos] == 'Z' || s[pos] == 'z') {
        ++pos;
        return std::chrono::minutes{0};
    }
    if (s[pos] != '+' && s[pos] != '-') return std::nullopt;
    int sign = s[pos] == '-' ? -1 : 1;
    size_t at = pos + 1;
    int hours = 0, minutes = 0;
    if (!ReadNumber(s, at, 2, 4, hours)) return std::nullopt;
    // Four digits are hours and minutes run together: "+0530" was read as 530, which splits into 5
    // and 30. Three digits are refused below.
    if (at - pos - 1 == 4) {
        minutes = hours % 100;
        hours /= 100;
    } else if (at - pos - 1 != 2) {
        return std::nullopt;
    } else if (at < s.size() && s[at] == ':') {
        ++at;
        if (!ReadNumber(s, at, 2, 2, minutes)) return std::nullopt;
    }
    if (hours > 14 || minutes > 59) return std::nullopt;
    pos = at;
    // The sign covers both parts: "-05:30" is minus 330 minutes.
    return sign * (std::chrono::hours(hours) + std::chrono::minutes(minutes));
}

}  // namespace

std::optional<engine::Clock::LocalTime> DateText::Parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    size_t pos = 0;
    auto day = ReadDate(text, pos);
    std::optional<Clock::LocalTime::duration> time;
    std::optional<std::chrono::minutes> zone;
    // A bare date skips this block and ends up at midnight. Without a date pos is still 0, so
    // "14:30" is read as a time from the start.
    if (!day || pos < text.size()) {
        if (day) {
            if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
            // Several spaces may separate date and time, but after a "T" the time must follow
            // directly.
            bool iso = text[pos] == 'T';
            while (pos < text.size() && text[pos] == ' ') ++pos;
            if (iso) ++pos;
        }
        time = ReadTime(text, pos);
        if (!time) return std::nullopt;
        // ReadZone leaves pos alone when it fails, so the check below catches a malformed offset
        // as well as stray text.
        if (pos < text.size()) zone = ReadZone(text, pos);
        if (pos != text.size()) return std::nullopt;
    }
    date::local_days base{day ? *day : Clock::TodayLocal()};
    Clock::LocalTime value = Clock::LocalTime{base} + time.value_or(Clock::LocalTime::duration{});
    if (!zone) return value;
    // The text names a moment at its own offset: that moment in the calendar's zone.
    Clock::TimePoint utc{value.time_since_epoch() - *zone};
    // "12:00+02:00" has become 10:00 UTC by now; converting that to local time can move the result
    // to a neighbouring day.
    return Clock::ToLocal(utc);
}

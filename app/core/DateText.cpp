#include "app/core/DateText.h"

#include <cctype>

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

namespace {

// Reads `min` to `max` digits at `pos`; false when there are fewer.
bool ReadNumber(std::string_view s, size_t& pos, size_t min, size_t max, int& value) {
    size_t start = pos;
    value = 0;
    while (pos < s.size() && pos - start < max && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    return pos - start >= min && (pos >= s.size() || !std::isdigit(static_cast<unsigned char>(s[pos])));
}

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
        char sep = text[pos++];
        read =
            ReadNumber(text, pos, 1, 2, month) && Expect(text, pos, sep) && ReadNumber(text, pos, 1, 2, day);
    }
    // Month first: "MM/dd/yyyy".
    if (!read) {
        pos = 0;
        read = ReadNumber(text, pos, 1, 2, month) && Expect(text, pos, '/') &&
               ReadNumber(text, pos, 1, 2, day) && Expect(text, pos, '/') &&
               ReadNumber(text, pos, 4, 4, year);
    }
    if (!read) return std::nullopt;
    // Only a time (or nothing) may follow the date.
    if (pos < text.size() && text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    date::year_month_day ymd = date::year{year} / month / day;
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

bool DateText::IsToday(std::string_view text) {
    auto day = ParseDay(text);
    return day && *day == engine::Clock::TodayLocal();
}

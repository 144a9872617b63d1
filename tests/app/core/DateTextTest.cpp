// The day of a stored date text: each promised form, and nothing else.
#include <gtest/gtest.h>

#include "app/core/DateText.h"

// Checks, mostly table by table, how DateText turns texts into days and moments and writes them
// back. ParseDay yields a calendar day, Parse a full local moment, and the General functions write
// the month-first form; a text that fits no accepted form gives an empty optional. The tests that
// depend on the present moment or on a zone set the engine's global clock first and must return it
// to the system clock at the end.
TEST(DateText, ParseDayReadsEachPromisedFormAndNoOther) {
    using date::year_month_day;
    const year_month_day march2 = date::year{2026} / 3 / 2;
    struct Case {
        const char* text;
        std::optional<year_month_day> day;
    };
    // With slashes and the year last, the month comes first: "03/02/2026" is March 2, and
    // "13/01/2026" fails because there is no month 13. A time after the day is accepted and
    // dropped. Mixed separators, two-digit years, padding to three digits, leading blanks and days
    // that do not exist, such as February 30, are refused.
    const Case cases[] = {
        {"2026-03-02", march2},
        {"2026-03-02 00:00:00", march2},
        {"2026-03-02T10:15:00", march2},
        {"2026/03/02", march2},
        {"2026/3/2 7:05:00 PM", march2},
        {"03/02/2026", march2},
        {"3/2/2026", march2},
        {"03/02/2026 00:00:00", march2},
        {"12/31/2025", date::year{2025} / 12 / 31},
        {"2026-03/02", std::nullopt},
        {"03-02-2026", std::nullopt},
        {"2026.03.02", std::nullopt},
        {"20260302", std::nullopt},
        {"26-03-02", std::nullopt},
        {"02/30/2026", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"13/01/2026", std::nullopt},
        {"03/02/26", std::nullopt},
        {"2026-03-02x", std::nullopt},
        {"2026-003-02", std::nullopt},
        {" 2026-03-02", std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateText::ParseDay(c.text), c.day);
    }
}

TEST(DateText, GeneralFormIsMonthFirstWithA24HourClock) {
    using namespace std::chrono;
    auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return engine::Clock::LocalTime{date::local_days{date::year{y} / mo / d}} + hours(h) + minutes(mi) +
               seconds(s);
    };
    EXPECT_EQ(DateText::General(at(2025, 3, 7, 21, 5, 9)), "03/07/2025 21:05:09");
    // Fractions of a second are cut off, not rounded: 999 milliseconds after midnight still reads
    // 00:00:00.
    EXPECT_EQ(DateText::General(at(2026, 12, 31, 0, 0, 0) + milliseconds(999)), "12/31/2026 00:00:00");
    engine::Clock::SetLocal("2026-03-02 23:59:50");
    EXPECT_EQ(DateText::GeneralNow(), "03/02/2026 23:59:50");
    EXPECT_EQ(DateText::GeneralTodayAtMidnight(), "03/02/2026 00:00:00");
    // Each stored form reads back to the moment it was written from.
    EXPECT_EQ(DateText::Parse(DateText::GeneralNow()), at(2026, 3, 2, 23, 59, 50));
    // NowLocal goes through the same Parse, so both written forms must stay readable by it; the
    // set time has whole seconds, so nothing is lost on the way.
    EXPECT_EQ(DateText::Parse(DateText::NowLocal()), at(2026, 3, 2, 23, 59, 50));
    engine::Clock::UseSystem();
}

TEST(DateText, ParseReadsStoredAndServedFormsAndRejectsTheRest) {
    using namespace std::chrono;
    using LocalTime = engine::Clock::LocalTime;
    // A fixed zone gives the offset cases one right answer on any machine.
    engine::Clock::SetZone("Europe/Paris");  // UTC+1 in winter, UTC+2 in summer
    // Sets the day that a time without a date belongs to, so "13:45" means March 2, 2026.
    engine::Clock::SetLocal("2026-03-02 10:00:00");
    auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return LocalTime{date::local_days{date::year{y} / mo / d}} + hours(h) + minutes(mi) + seconds(s);
    };
    struct Case {
        const char* text;
        std::optional<LocalTime> value;
    };
    // An offset is first taken back to UTC and then moved to Paris: 13:45 at -0300 is 16:45 UTC,
    // which is 18:45 in May, while 23:30 at -05 on December 31 lands on 05:30 the next day. With
    // AM or PM, 12:10 am is ten past midnight, and an hour of 13 is refused. A one-digit offset
    // and one of 15 hours fail as well.
    const Case cases[] = {
        {"2024-05-01", at(2024, 5, 1)},
        {"05/01/2024 13:45:00", at(2024, 5, 1, 13, 45)},
        {"5/1/2024 1:45 PM", at(2024, 5, 1, 13, 45)},
        {"05/01/2024 12:10:00 am", at(2024, 5, 1, 0, 10)},
        {"2024-05-01 13:45:07", at(2024, 5, 1, 13, 45, 7)},
        {"  2024/05/01 08:00  ", at(2024, 5, 1, 8)},
        {"2024-05-01T13:45:07.25", at(2024, 5, 1, 13, 45, 7) + milliseconds(250)},
        {"2024-05-01T13:45:07.1234567", at(2024, 5, 1, 13, 45, 7) + nanoseconds(123456700)},
        // A zone or an offset: the same moment in the calendar's zone (Paris, summer time in May).
        {"2024-05-01T11:45:00Z", at(2024, 5, 1, 13, 45)},
        {"2024-01-01T00:30:00Z", at(2024, 1, 1, 1, 30)},
        {"2024-05-01T13:45:00+02:00", at(2024, 5, 1, 13, 45)},
        {"2024-05-01T13:45:00-0300", at(2024, 5, 1, 18, 45)},
        {"2024-12-31T23:30:00-05", at(2025, 1, 1, 5, 30)},
        // A time alone is today's.
        {"13:45", at(2026, 3, 2, 13, 45)},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"tomorrow", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-05-01 25:00:00", std::nullopt},
        {"2024-05-01 13:60", std::nullopt},
        {"2024-05-01 13:45 PM", std::nullopt},
        {"2024-05-01T", std::nullopt},
        {"2024-05-01x13:45", std::nullopt},
        {"2024-05-01T13:45:00+2", std::nullopt},
        {"2024-05-01T13:45:00+15:00", std::nullopt},
        {"2024-05-01T13:45:00.", std::nullopt},
        {"2024-05-01 13:45:00 extra", std::nullopt},
        {"05/01/24", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateText::Parse(c.text), c.value);
    }
    engine::Clock::UseSystem();
}

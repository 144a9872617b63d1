// The day of a stored date text: each promised form, and nothing else.
#include <gtest/gtest.h>

#include "app/core/DateText.h"

TEST(DateText, ParseDayReadsEachPromisedFormAndNoOther) {
    using date::year_month_day;
    const year_month_day march2 = date::year{2026} / 3 / 2;
    struct Case {
        const char* text;
        std::optional<year_month_day> day;
    };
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

// The home tab's short texts and its date reader: what they keep of a text, and what a stored or
// served date text comes back as.
#include <gtest/gtest.h>

#include "app/home/HomePage.h"

TEST(HomeTexts, CutKeepsTwentyFiveUnitsAndNeverSplitsACharacter) {
    struct Case {
        const char* text;
        const char* suffix;
        const char* shown;
    };
    const Case cases[] = {
        {"", "...", "..."},
        {"Exactly twenty-five chars", " ...", "Exactly twenty-five chars ..."},
        {"Exactly twenty-six chars!", "...", "Exactly twenty-six chars!..."},  // 25 units
        {"Twenty-six characters here", "...", "Twenty-six characters her..."},
        // One unit each: accented letters count like any other.
        {"Ça te dit un café près du lac ?", " ...", "Ça te dit un café près du ..."},
        // An emoji takes two units: one ending on unit 25 stays, one that would end past it goes whole.
        {"Twenty-four characters 🙂 yes", "...", "Twenty-four characters 🙂..."},
        {"Twenty-four characters !🙂", "...", "Twenty-four characters !..."},
        // A letter keeps its accent mark, a family emoji its joined members.
        {"Twenty-four characters !e\u0301 and more", "...", "Twenty-four characters !..."},
        {"Twenty-two characters 👩‍👩‍👧 family", "...", "Twenty-two characters ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HomePage::Cut(c.text, c.suffix), c.shown);
    }
}

TEST(HomeTexts, ParseDateReadsTheStoredFormsAndFallsBackOnAnythingElse) {
    using namespace std::chrono;
    using LocalTime = engine::Clock::LocalTime;
    auto at = [](int y, int mo, int d, int h = 0, int mi = 0) {
        return LocalTime{date::local_days{date::year{y} / mo / d}} + hours(h) + minutes(mi);
    };
    const LocalTime fallback = at(2000, 1, 1, 12);
    engine::Clock::SetZone("UTC");
    struct Case {
        const char* text;
        LocalTime value;
    };
    const Case cases[] = {
        {"2024-05-01", at(2024, 5, 1)},
        {"05/01/2024 13:45:00", at(2024, 5, 1, 13, 45)},  // month first
        {"2024-05-01 13:45:00", at(2024, 5, 1, 13, 45)},
        {"2024-05-01T13:45:00+02:00", at(2024, 5, 1, 11, 45)},
        {"2024-05-01T13:45:00Z", at(2024, 5, 1, 13, 45)},
        {"", fallback},
        {"01/05/2024 25:00:00", fallback},
        {"not a date", fallback},
        {"2024-13-01", fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HomePage::ParseDate(c.text, fallback), c.value);
    }
    engine::Clock::UseSystem();
}

// The seed content the world loads at start: every file parses, every record has the shape the app reads,
// and every cross reference (topic of a game, polls and games named by the remote configuration) resolves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Every language map in the content is checked against this list, so a language added here fails
// each map that has no text for it. Extra languages in a map are not reported.
const std::vector<std::string> kLanguages = {"English", "French",  "German",  "Dutch",
                                             "Danish",  "Finnish", "Spanish", "Swedish"};
// Each name serves twice: as the file name under remote-config and as the last part of the
// settings key that holds the environment's id. A new environment needs both.
const std::vector<std::string> kEnvironments = {"production", "staging"};

// Reads from the source tree, so the tests see the content as it is checked out. A missing file or
// broken JSON is recorded as a failure but does not stop the test, which is why most callers
// assert the kind of the value before they walk it.
json Load(const std::string& relative) {
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    if (!in) {
        // ADD_FAILURE works in a function that returns a value, where the ASSERT macros do not
        // compile. The null returned next fails the caller's is_array or is_object check.
        ADD_FAILURE() << "missing content file " << relative;
        return json();
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off. Bad text then gives a discarded value, which
    // is neither array nor object, and the failure can name the file.
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) ADD_FAILURE() << relative << " is not valid JSON";
    return parsed;
}

// Number of UTF-16 code units of a UTF-8 text: the unit the poll screen cuts emoji by.
size_t Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        // Plain char may be signed. Without the cast, bytes from 0x80 up would be negative and
        // count as ASCII.
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length of the sequence, so the text must be valid UTF-8
        // and i must stand at the start of a character. For C3 A9 (é) the lead is below 0xE0, so i
        // moves 2 bytes and one unit is added.
        size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Four-byte sequences are code points above U+FFFF, which UTF-16 writes as a surrogate
        // pair. F0 9F 98 80 is one emoji and counts 2, while three-byte E2 9D A4 counts 1.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

// The calendar day after a "YYYY-MM-DD" date, in the same form.
std::string NextDay(const std::string& date) {
    int y = 0;
    unsigned m = 0, d = 0;
    // The text returned for a bad date can never equal a well-formed one, so the comparison in the
    // poll test fails and shows the input.
    if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return "not a date: " + date;
    // Going through sys_days lets the calendar carry over month and year ends: 2026-12-31 becomes
    // day count plus one, which converts back to 2027-01-01.
    std::chrono::year_month_day next{std::chrono::sys_days{std::chrono::year{y} / m / d} + std::chrono::days{1}};
    char out[32];
    // The zero padding matters because the result is compared as text: 2027-1-1 would not match
    // 2027-01-01.
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(next.year()),
                  static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day()));
    return out;
}

bool IsNonEmptyText(const json& value) { return value.is_string() && !value.get<std::string>().empty(); }

// A language map (title_loc and the like): every app language present with a text.
void ExpectEveryLanguage(const json& map, const std::string& what) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next check. It
    // also keeps the loop below from indexing something that is not an object.
    ASSERT_TRUE(map.is_object()) << what << " is not a language map";
    // contains comes first because reading an absent key from a const json object is undefined.
    for (const auto& lang : kLanguages)
        EXPECT_TRUE(map.contains(lang) && IsNonEmptyText(map[lang])) << what << " lacks " << lang;
}

// Each test builds its own Catalogue and so reads all five files again. No test sees another's
// changes, but one broken file fails every test that builds it.
struct Catalogue {
    json topics = Load("catalogue/subcategories.json");
    json games = Load("catalogue/games.json");
    json checkins = Load("catalogue/checkins.json");
    json polls = Load("catalogue/polls.json");
    json settings = Load("settings.default.json");

    // Maps topic id to main category. A record without one of the fields makes at() throw, which
    // ends the test as failed. With a duplicate id the later record wins; the topic test reports
    // duplicates itself.
    std::map<int, int> MainCategoryOfTopic() const {
        std::map<int, int> out;
        for (const auto& t : topics) out[t.at("id").get<int>()] = t.at("mainCategory").get<int>();
        return out;
    }
    // Holds the ids from games.json only. Check-in weeks are absent, which lets callers use it
    // both to keep the two id ranges apart and to reject a week where a game is expected.
    std::map<int, int> TypeOfGame() const {
        std::map<int, int> out;
        for (const auto& g : games) out[g.at("id").get<int>()] = g.at("type").get<int>();
        return out;
    }
    std::set<int> PollIds() const {
        std::set<int> out;
        for (const auto& p : polls) out.insert(p.at("id").get<int>());
        return out;
    }
};

TEST(ContentFiles, TopicsCoverEveryMainCategoryWithLocalisedTitles) {
    Catalogue c;
    ASSERT_TRUE(c.topics.is_array());
    std::set<int> ids;
    std::map<int, int> perMainCategory;
    for (const auto& t : c.topics) {
        // The start of the record's JSON identifies it in any failure below, even when the id
        // itself is what is wrong.
        SCOPED_TRACE(t.dump().substr(0, 80));
        ASSERT_TRUE(t.at("id").is_number_integer());
        // insert gives false in second when the id was already there, so one call both records and
        // checks it.
        EXPECT_TRUE(ids.insert(t["id"].get<int>()).second) << "duplicate topic id";
        int main = t.at("mainCategory").get<int>();
        EXPECT_GE(main, 1);
        EXPECT_LE(main, 14);
        // A category not seen before starts at zero. One outside 1 to 14 has already failed above
        // and is not looked at again in the final loop.
        ++perMainCategory[main];
        ExpectEveryLanguage(t.at("title_loc"), "title_loc");
        EXPECT_TRUE(IsNonEmptyText(t.at("iconName")));
        EXPECT_TRUE(t.at("order").is_number_integer());
        EXPECT_EQ(t.at("active"), true);
        // at() throws when the key is absent, so the field must be present even when it is null.
        // The second read can then use plain indexing.
        EXPECT_TRUE(t.at("topics").is_null() || t["topics"].is_array());
        EXPECT_TRUE(t.at("subCatGames").is_null());
    }
    // Indexing a category that no topic uses yields 0, so an empty category fails here too.
    // Fourteen categories with two topics each need at least 28 topics.
    for (int main = 1; main <= 14; ++main) EXPECT_GE(perMainCategory[main], 2) << "main category " << main;
}

TEST(ContentFiles, GamesBelongToExistingTopicsAndCarryEveryLanguage) {
    Catalogue c;
    ASSERT_TRUE(c.games.is_array());
    auto mainOf = c.MainCategoryOfTopic();
    std::set<int> ids, types, topicsWithPlayableGame;
    // Declared outside the loop over games, so a question repeated in another game is caught as
    // well as one repeated within the same game.
    std::set<std::string> englishQuestions;
    for (const auto& g : c.games) {
        int id = g.at("id").get<int>();
        SCOPED_TRACE("game " + std::to_string(id));
        EXPECT_TRUE(ids.insert(id).second) << "duplicate game id";
        int type = g.at("type").get<int>();
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 10);
        EXPECT_NE(type, 4) << "check-in weeks live in checkins.json";
        types.insert(type);
        int topic = g.at("subCategory").get<int>();
        // This must stop the test: mainOf[topic] on the next line would insert an unknown topic
        // with category 0, and the last loop would then report it as a real topic with nothing to
        // play.
        ASSERT_TRUE(mainOf.count(topic)) << "unknown topic " << topic;
        EXPECT_EQ(g.at("mainCat").get<int>(), mainOf[topic]);
        // Only types 2 and 3 count as playable. A topic whose games are all of type 1, for
        // example, fails in the loop at the end.
        if (type == 2 || type == 3) topicsWithPlayableGame.insert(topic);
        EXPECT_EQ(g.at("active"), true);
        const auto& content = g.at("content");
        ASSERT_TRUE(content.is_array());
        EXPECT_GE(content.size(), 6u);
        EXPECT_LE(content.size(), 12u);
        for (const auto& q : content) {
            ExpectEveryLanguage(q, "question");
            // A missing English text has already been reported by ExpectEveryLanguage; the guard
            // avoids reading a key that is not there.
            if (q.contains("English") && q["English"].is_string()) {
                EXPECT_TRUE(englishQuestions.insert(q["English"].get<std::string>()).second)
                    << "duplicate question " << q["English"];
            }
        }
    }
    // Type 4 is left out because those records are kept with the check-in weeks and are refused in
    // the loop above.
    for (int type : {1, 2, 3, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(types.count(type)) << "no game of type " << type;
    for (const auto& [topic, main] : mainOf)
        EXPECT_TRUE(topicsWithPlayableGame.count(topic)) << "topic " << topic << " has nothing to play";
}

TEST(ContentFiles, CheckInWeeksHoldSevenLocalisedDaysWithConsecutiveIds) {
    Catalogue c;
    ASSERT_TRUE(c.checkins.is_array());
    ASSERT_GE(c.checkins.size(), 4u);
    auto mainOf = c.MainCategoryOfTopic();
    auto gameTypes = c.TypeOfGame();
    std::vector<int> ids;
    for (const auto& w : c.checkins) {
        int id = w.at("id").get<int>();
        SCOPED_TRACE("check-in week " + std::to_string(id));
        // Weeks and games share one id space, although they come from separate files.
        EXPECT_FALSE(gameTypes.count(id)) << "a check-in week shares its id with a game";
        ids.push_back(id);
        EXPECT_EQ(w.at("type").get<int>(), 4);
        EXPECT_EQ(w.at("active"), true);
        EXPECT_TRUE(mainOf.count(w.at("subCategory").get<int>()));
        const auto& days = w.at("content");
        ASSERT_TRUE(days.is_array());
        ASSERT_EQ(days.size(), 7u);
        for (const auto& day : days) {
            ExpectEveryLanguage(day.at("title"), "title");
            ExpectEveryLanguage(day.at("question"), "question");
        }
    }
    // The week view steps to the previous week by id - 1.
    std::sort(ids.begin(), ids.end());
    // Sorting first means the order in the file does not matter. A gap fails (7, 9) and so does a
    // duplicate (7, 7), so no separate check for repeated ids is needed.
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
}

TEST(ContentFiles, PollsCoverConsecutiveDaysWithFiveOptionsAndEmoji) {
    Catalogue c;
    ASSERT_TRUE(c.polls.is_array());
    ASSERT_GE(c.polls.size(), 14u);
    // Checks only the shape of the date; the step from day to day is checked at the end through
    // NextDay.
    const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    std::set<int> ids;
    std::vector<std::string> days;
    for (const auto& p : c.polls) {
        int id = p.at("id").get<int>();
        SCOPED_TRACE("poll " + std::to_string(id));
        EXPECT_TRUE(ids.insert(id).second);
        auto start = p.at("dateStart").get<std::string>();
        EXPECT_TRUE(std::regex_match(start, date)) << start;
        EXPECT_EQ(p.at("dateEnd"), start);
        // Kept in file order and not sorted, so the polls must also be listed by date for the last
        // loop to pass.
        days.push_back(start);
        ExpectEveryLanguage(p.at("title_loc"), "title_loc");
        ExpectEveryLanguage(p.at("open_question_loc"), "open_question_loc");
        // The options are not an array but numbered keys: for n = 2 the loop reads answer2_loc,
        // answer2_emote and result2.
        for (int n = 1; n <= 5; ++n) {
            auto k = std::to_string(n);
            ExpectEveryLanguage(p.at("answer" + k + "_loc"), "answer" + k + "_loc");
            // The poll screen counts a fifth option only when its text is longer than two units.
            for (const auto& [lang, text] : p["answer" + k + "_loc"].items())
                EXPECT_GT(Utf16Length(text.get<std::string>()), 2u) << "option " << n << " in " << lang;
            // One or two units are allowed. A single emoji above U+FFFF takes 2 and passes, while
            // a flag made of two such characters takes 4 and fails.
            auto emoji = p.at("answer" + k + "_emote").get<std::string>();
            EXPECT_GE(Utf16Length(emoji), 1u) << "option " << n;
            EXPECT_LE(Utf16Length(emoji), 2u) << "option " << n << " would be cut: " << emoji;
            // The count is a string in the content, so a numeric 0 would fail.
            EXPECT_EQ(p.at("result" + k), "0");
        }
    }
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front(), "2026-12-21");
    // Each poll starts the calendar day after the one before it, to the last.
    for (size_t i = 1; i < days.size(); ++i) EXPECT_EQ(days[i], NextDay(days[i - 1])) << "poll " << i;
}

TEST(ContentFiles, RemoteConfigurationOfEveryEnvironmentPointsAtExistingContent) {
    Catalogue c;
    auto mainOf = c.MainCategoryOfTopic();
    auto gameTypes = c.TypeOfGame();
    auto pollIds = c.PollIds();
    for (const auto& env : kEnvironments) {
        SCOPED_TRACE(env);
        json rc = Load("remote-config/" + env + ".json");
        ASSERT_TRUE(rc.is_object());
        // Pairs a configuration key with the JSON type it must have, so a number written as text
        // fails even though it looks right in the file.
        struct Key {
            const char* name;
            json::value_t type;
        };
        for (auto [name, type] :
             {Key{"Build", json::value_t::number_integer}, Key{"debugger", json::value_t::boolean},
              Key{"ReplayGames", json::value_t::object}, Key{"RateUsTSettings", json::value_t::boolean},
              Key{"sendBirdAttempts", json::value_t::number_integer},
              Key{"sendBirdDown", json::value_t::boolean},
              Key{"replayNotificationQueue", json::value_t::number_integer},
              Key{"settingsLoginOverride", json::value_t::boolean},
              Key{"softContent", json::value_t::boolean}, Key{"subCategory", json::value_t::number_integer},
              Key{"toDay", json::value_t::number_integer}, Key{"poleIds", json::value_t::array},
              Key{"targetGame", json::value_t::array}}) {
            // Stops before rc[name], which on this non-const object would add a missing key as
            // null and report a wrong type instead of an absent key.
            ASSERT_TRUE(rc.contains(name)) << name;
            // nlohmann reads non-negative numbers as unsigned; both are integers.
            auto actual = rc[name].type() == json::value_t::number_unsigned ? json::value_t::number_integer
                                                                            : rc[name].type();
            EXPECT_EQ(actual, type) << name;
        }
        // A configured build above the app's own build number fails; an equal one passes.
        EXPECT_LE(rc["Build"].get<int>(), c.settings.at("app.buildNumber").get<int>());
        for (const char* field : {"isActive", "days", "askLaterNotification"})
            EXPECT_TRUE(rc["ReplayGames"].contains(field)) << field;

        ASSERT_EQ(rc["poleIds"].size(), 7u);
        for (const auto& id : rc["poleIds"]) EXPECT_TRUE(pollIds.count(id.get<int>())) << "poll " << id;
        ASSERT_EQ(rc["targetGame"].size(), 7u);
        // gameTypes has no check-in weeks, so naming a week's id here fails.
        for (const auto& id : rc["targetGame"]) EXPECT_TRUE(gameTypes.count(id.get<int>())) << "game " << id;

        // Today's topic carries the home plan: one check-in week, and a quiz with a game listed before it.
        int today = rc["subCategory"].get<int>();
        ASSERT_TRUE(mainOf.count(today)) << "topic " << today;
        int weeks = 0, maxGameId = 0;
        // Each comparison adds 0 or 1, so weeks counts the check-in weeks of today's topic. Zero
        // and two both fail below.
        for (const auto& w : c.checkins) weeks += w["subCategory"] == today;
        EXPECT_EQ(weeks, 1);
        std::vector<std::pair<int, int>> topicGames;  // id, type
        for (const auto& g : c.games)
            if (g["subCategory"] == today) topicGames.emplace_back(g["id"].get<int>(), g["type"].get<int>());
        // Pairs sort by their first member, so the front is the game with the lowest id.
        std::sort(topicGames.begin(), topicGames.end());
        ASSERT_GE(topicGames.size(), 2u);
        // Games (12, type 1) and (15, type 3) pass because the quiz comes second; (12, type 3) and
        // (15, type 1) fail.
        EXPECT_NE(topicGames.front().second, 3) << "the quiz of the week needs a game before it";
        bool hasQuiz = false;
        for (auto [id, type] : topicGames) {
            hasQuiz |= type == 3;
            maxGameId = std::max(maxGameId, id);
        }
        EXPECT_TRUE(hasQuiz);
        // This covers the weeks of all topics, not just today's: each id must be above the highest
        // game id of today's topic.
        for (const auto& w : c.checkins)
            EXPECT_GT(w["id"].get<int>(), maxGameId) << "a check-in week would be listed first";
    }
}

// The settings name the id of every environment that has a configuration file, and give the
// geolocation stand-in its answer for a loopback caller.
TEST(ContentFiles, SharedSettingsNameEveryEnvironmentAndTheLoopbackAnswer) {
    Catalogue c;
    const auto& s = c.settings;
    ASSERT_TRUE(s.is_object());
    const std::regex uuid(R"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})");
    std::set<std::string> ids;
    for (const auto& env : kEnvironments) {
        // The dots belong to one flat key and are not a path into nested objects. A missing key
        // gives an empty text, which the pattern rejects.
        auto id = s.value("remoteConfig.environment." + env, "");
        EXPECT_TRUE(std::regex_match(id, uuid)) << env << ": " << id;
        EXPECT_TRUE(ids.insert(id).second) << env << " shares its id";
    }
    // A missing field falls back to a null value, which IsNonEmptyText refuses, so absent and
    // empty fail alike.
    for (const char* field : {"country", "countryCode", "city"})
        EXPECT_TRUE(IsNonEmptyText(s.value(std::string("geolocation.loopback.") + field, json()))) << field;
    EXPECT_EQ(s.value("geolocation.loopback.status", ""), "success");
}

}  // namespace

// Game and check-in histories through real HTTP, with the bodies the app's history calls send.
#include <functional>

#include "RestTestSupport.h"

namespace {

using rest_test::Json;

// Creates, edits, replays and lists histories, then checks that a relation's list keeps matching
// the database. The builders make request bodies: one posted to history/create gets an id, and one
// posted to history/put with that id replaces the stored record. Whether a game play is finished
// follows from its two answer slots, not from the flag sent. The last test applies its table of
// writes in order to one world, so each row starts from what the rows before it left.
Json Answers(int count, const std::string& date) {
    Json list = Json::array();
    // Question ids count up from 0 while answer ids cycle through 1, 2 and 3: a count of 3 gives
    // answers 1, 2, 3, and a fourth would be 1 again.
    for (int i = 0; i < count; ++i)
        list.push_back({{"questionId", i}, {"answerId", 1 + i % 3}, {"answerDate", date}});
    return list;
}

// The body of the app's game history create and put: a fresh submit record.
Json GameSubmit(int id, int game, const std::string& relation, const Json& first, const Json& second,
                bool didItAgain = false, int oldPercentage = 0) {
    // "finished" is sent as false even when both slots are filled, so a true in the answer can
    // only come from the service.
    return {{"id", id},
            {"game", game},
            {"quiz", nullptr},
            {"relation", relation},
            {"finished", false},
            {"user1_answer", first},
            {"user2_answer", second},
            {"user1_guess", nullptr},
            {"user2_guess", nullptr},
            {"didItAgain", didItAgain},
            {"oldPercentage", oldPercentage}};
}

// Both users get the same seven days, with the day's index as answerId and -1 as questionId.
// Unlike a game body it has no "finished" field.
Json CheckInWeek(int id, int week, const std::string& relation) {
    Json days = Json::array();
    for (int d = 0; d < 7; ++d)
        days.push_back({{"questionId", -1}, {"answerId", d}, {"tellMe", nullptr}, {"showMe", false}});
    return {{"id", id},
            {"game", week},
            {"quiz", std::to_string(week)},
            {"relation", relation},
            {"user1_answer", days},
            {"user2_answer", days}};
}

class RestHistories : public rest_test::WorldTest {};

TEST_F(RestHistories, AGamePlayFinishesWhenBothMembersHaveAnswered) {
    auto created =
        api().Post(V("history/create"), GameSubmit(0, 102, "7", Answers(3, "12/27/2026 10:00:00"), nullptr));
    ASSERT_EQ(created.status, 200) << created.raw;
    // The id of 0 in the body is replaced by one the service assigns, which the later puts need in
    // their path.
    int id = created.body["id"];
    EXPECT_GT(id, 0);
    EXPECT_EQ(created.body["quiz"], "102");  // only the service fills it
    EXPECT_EQ(created.body["finished"], false);
    EXPECT_TRUE(created.body["date"].is_string());
    // These two lists hold game ids, not plays. With one slot still null, game 102 belongs to the
    // uncompleted one.
    EXPECT_EQ(api().Get(V("history/gamecompleted/relation/7")).body, Json::array());
    EXPECT_EQ(api().Get(V("history/gameuncompleted/relation/7")).body, Json::parse("[102]"));

    auto edited = api().Post(
        V("history/put/" + std::to_string(id)),
        GameSubmit(id, 102, "7", Answers(3, "12/27/2026 10:00:00"), Answers(3, "12/27/2026 11:00:00")));
    ASSERT_EQ(edited.status, 200);
    // Both slots are now filled, so the play turns finished and moves to the other list. The date
    // stays that of the creation.
    EXPECT_EQ(edited.body["finished"], true);
    EXPECT_EQ(edited.body["date"], created.body["date"]);
    EXPECT_EQ(api().Get(V("history/gamecompleted/relation/7")).body, Json::parse("[102]"));
    EXPECT_EQ(api().Get(V("history/gameuncompleted/relation/7")).body, Json::array());

    // A replay empties the partner's slot and keeps the earlier percentage.
    auto replay = api().Post(V("history/put/" + std::to_string(id)),
                             GameSubmit(id, 102, "7", Answers(3, "12/28/2026 10:00:00"), nullptr, true, 66));
    EXPECT_EQ(replay.body["didItAgain"], true);
    EXPECT_EQ(replay.body["oldPercentage"], 66);
    // With the partner's slot null again, the play is no longer finished, although it was before.
    EXPECT_EQ(replay.body["finished"], false);

    auto plays = api().Get(V("history/get/game/102/relation/7"));
    // The replay was written over the same id, so there is still one play, now with the new
    // answers.
    ASSERT_EQ(plays.body.size(), 1u);
    EXPECT_EQ(plays.body[0]["user1_answer"][0]["answerDate"], "12/28/2026 10:00:00");
    EXPECT_EQ(api().Get(V("history/get/game/102/relation/-1")).body, Json::array());
    EXPECT_EQ(api().Get(V("history/relation/7")).body.size(), 1u);
    EXPECT_EQ(api().Get(V("history/relation/8")).body, Json::array());
}

TEST_F(RestHistories, CheckInWeeksShareThePathsButStayCheckIns) {
    auto created = api().Post(V("history/create"), CheckInWeek(0, 200, "7"));
    ASSERT_EQ(created.status, 200) << created.raw;
    int id = created.body["id"];
    // A missing "finished" field tells a stored check-in week from a game play.
    EXPECT_FALSE(created.body.contains("finished"));
    Json week = CheckInWeek(id, 200, "7");
    week["user1_answer"][2] = {{"questionId", 1}, {"answerId", 2}, {"tellMe", "long day"}, {"showMe", true}};
    auto edited = api().Post(V("history/put/" + std::to_string(id)), week);
    ASSERT_EQ(edited.status, 200);
    EXPECT_EQ(edited.body["user1_answer"][2]["tellMe"], "long day");

    // Asked by its own game id the week is listed, although the relation's game lists below leave
    // it out.
    auto list = api().Get(V("history/get/game/200/relation/7"));
    ASSERT_EQ(list.body.size(), 1u);
    EXPECT_EQ(list.body[0]["user1_answer"][2]["showMe"], true);
    // Game lists leave check-in weeks out.
    EXPECT_EQ(api().Get(V("history/relation/7")).body, Json::array());
    EXPECT_EQ(api().Get(V("history/gameuncompleted/relation/7")).body, Json::array());
    // A game play body cannot overwrite a check-in week, nor the other way round.
    EXPECT_EQ(
        api().Post(V("history/put/" + std::to_string(id)), GameSubmit(id, 200, "7", nullptr, nullptr)).status,
        409);
    // An unknown id in the path is 404 although the body carries the id of a stored week.
    EXPECT_EQ(api().Post(V("history/put/999"), week).status, 404);
}

// A relation's list asked again is the same bytes until something is written, through the
// service or straight into the database, and then it shows the write: after each write both
// relations' lists are what the database holds, byte for byte, however the rows were written.
TEST_F(RestHistories, ARelationsListFollowsEveryWrite) {
    // Creates a play with one slot filled and returns its id. EXPECT is used because ASSERT cannot
    // return from a lambda that gives a value; an answer without an id yields 0.
    auto play = [&](int game, const char* relation) {
        auto created = api().Post(V("history/create"),
                                  GameSubmit(0, game, relation, Answers(1, "12/27/2026 10:00:00"), nullptr));
        EXPECT_EQ(created.status, 200) << created.raw;
        return int64_t{created.body.value("id", 0)};
    };
    const int64_t id = play(102, "7");
    const int64_t other = play(102, "8");
    play(104, "8");
    auto first = api().Get(V("history/relation/7"));
    EXPECT_EQ(api().Get(V("history/relation/7")).raw, first.raw);
    auto& db = world().db();
    // Builds the expected list straight from the rows: game plays only, ordered by id. The
    // service's raw answer must match it, so that order is part of what is tested.
    auto stored = [&](const char* relation) {
        return db.QueryJsonList("SELECT doc FROM histories WHERE relation = ? AND kind = 'game' ORDER BY id",
                                {int64_t{std::stoi(relation)}});
    };
    // Runs one statement in a transaction. Without Commit the change is undone when tx goes out of
    // scope, which the rolled back case relies on.
    auto inTransaction = [&](const char* sql, bool commit) {
        world::Database::Transaction tx(db);
        db.Execute(sql);
        if (commit) tx.Commit();
    };
    struct Case {
        const char* write;
        std::function<void()> apply;
        std::function<void(const Json&)> check;
    };
    auto none = [](const Json&) {};
    // The expected lengths of relation 7's list follow from the order of the rows: 1 play at the
    // start, 2 after the second is created, 3 with the row moved in, 2 after the delete, 0 when
    // all rows go and 1 after the next play. Moving or inserting a case changes the counts after
    // it.
    const Case cases[] = {
        {"a play finished through the service",
         [&] {
             api().Post(V("history/put/" + std::to_string(id)),
                        GameSubmit(id, 102, "7", Answers(1, "12/27/2026 10:00:00"),
                                   Answers(1, "12/27/2026 11:00:00")));
         },
         [](const Json& list) { EXPECT_EQ(list[0]["finished"], true); }},
        {"a second play created", [&] { play(103, "7"); },
         [](const Json& list) { EXPECT_EQ(list.size(), 2u); }},
        {"a row changed in the database",
         [&] {
             db.Execute("UPDATE histories SET doc = json_set(doc, '$.quiz', 'changed') WHERE id = ?", {id});
         },
         [](const Json& list) { EXPECT_EQ(list[0]["quiz"], "changed"); }},
        {"another relation's row changed",
         [&] { db.Execute("UPDATE histories SET doc = json_set(doc, '$.quiz', 'x') WHERE id = ?", {other}); },
         none},
        {"a row moved in from another relation",
         [&] { db.Execute("UPDATE histories SET relation = 7 WHERE id = ?", {other}); },
         [](const Json& list) { EXPECT_EQ(list.size(), 3u); }},
        {"a row deleted", [&] { db.Execute("DELETE FROM histories WHERE id = ?", {id}); },
         [](const Json& list) { EXPECT_EQ(list.size(), 2u); }},
        {"a row replaced by its id",
         [&] {
             // By now this row belongs to relation 7 and is written there again, so the list keeps
             // its length and only the document differs. REPLACE removes the old row and inserts a
             // new one under the same id.
             db.Execute(
                 "INSERT OR REPLACE INTO histories (id, kind, game, relation, finished, doc) VALUES "
                 "(?, 'game', 1, 7, 0, '{\"replaced\":true}')",
                 {other});
         },
         none},
        {"a change rolled back", [&] { inTransaction("UPDATE histories SET relation = 9", false); }, none},
        {"every row removed at once", [&] { inTransaction("DELETE FROM histories", true); },
         [](const Json& list) { EXPECT_EQ(list, Json::array()); }},
        {"a play created after that", [&] { play(105, "7"); },
         [](const Json& list) { EXPECT_EQ(list.size(), 1u); }},
        {"more rows than are mended one by one",
         [&] {
             // One transaction makes all the inserts and the move visible together at Commit.
             world::Database::Transaction tx(db);
             for (int i = 0; i < 300; ++i)
                 db.Execute(
                     "INSERT INTO histories (kind, game, relation, finished, doc) VALUES ('game', 1, 8, 0, "
                     "?)",
                     {"{\"n\":" + std::to_string(i) + "}"});
             // The 300 new rows have consecutive ids, so half of them, 150, are even and move to
             // relation 7 while the others stay in relation 8.
             db.Execute("UPDATE histories SET relation = 7 WHERE id % 2 = 0");
             tx.Commit();
         },
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        c.apply();
        auto list = api().Get(V("history/relation/7"));
        ASSERT_EQ(list.status, 200);
        c.check(list.body);
        EXPECT_EQ(list.raw, stored("7"));
        // Relation 8 is compared after every write too, since moving a row must take it out of one
        // list as well as put it into the other.
        EXPECT_EQ(api().Get(V("history/relation/8")).raw, stored("8"));
    }
}

}  // namespace

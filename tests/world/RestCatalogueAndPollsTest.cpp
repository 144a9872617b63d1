// The catalogue, the daily polls and the bonus answers through real HTTP.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RestTestSupport.h"

namespace {

using rest_test::Json;

// Reads the seeded catalogue, votes on polls and stores bonus answers, checking each write by
// reading it back. SetDate moves the world's clock through the admin route, so the poll of the day
// can be asked for chosen days. The last test restarts the world on its own copy of the content,
// edits a file there and resets, which leaves the shared fixture files untouched.
class RestCatalogueAndPolls : public rest_test::WorldTest {
  protected:
    void SetDate(const std::string& day) {
        ASSERT_EQ(api().Post("/admin/clock", {{"date", day}}).status, 200);
    }
};

TEST_F(RestCatalogueAndPolls, ServesTheSeededCatalogueInContentOrder) {
    auto all = api().Get(V("game/get/all"));
    ASSERT_EQ(all.status, 200);
    ASSERT_TRUE(all.body.is_array());
    std::vector<int> ids;
    for (const auto& g : all.body) ids.push_back(g["id"]);
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 200}));  // check-in weeks are games too

    auto topic = api().Get(V("game/get/subcategory/11"));
    ASSERT_EQ(topic.body.size(), 3u);
    EXPECT_EQ(topic.body[2]["type"], 4);
    // A list for an unknown subcategory is an empty array, unlike a single record asked by an
    // unknown id, which is 404 below.
    EXPECT_EQ(api().Get(V("game/get/subcategory/0")).body, Json::array());

    // A game and a check-in week are read from the same path.
    EXPECT_EQ(api().Get(V("game/get/102")).body["content"][0]["English"], "Quiz one");
    EXPECT_EQ(api().Get(V("game/get/200")).body["content"][0]["question"]["English"], "How was your Monday?");

    auto topics = api().Get(V("subcategory/get/all"));
    ASSERT_EQ(topics.body.size(), 2u);
    EXPECT_EQ(topics.body[0]["title_loc"]["French"], "Soirées");
    auto detail = api().Get(V("subcategory/get/12"));
    EXPECT_EQ(detail.body, Json::parse(R"({"id":12,"title_loc":{"English":"Talking"},"mainCategory":2,)"
                                       R"("iconName":"talkIcon","order":2,"active":true})"));

    auto unplayed = api().Get(V("quizz/get/unplayed/5"));
    ASSERT_EQ(unplayed.status, 200);
    EXPECT_EQ(unplayed.body.size(), 3u);  // every playable game, no check-in week
    EXPECT_EQ(unplayed.body[0]["topic"], "Date Nights");
    EXPECT_EQ(api().Get(V("quizz/get/sideways/5")).status, 400);

    for (const char* missing : {"game/get/999", "subcategory/get/999", "pole/get/999"}) {
        SCOPED_TRACE(missing);
        auto answer = api().Get(V(missing));
        EXPECT_EQ(answer.status, 404);
        EXPECT_TRUE(answer.body.contains("error"));
    }
}

TEST_F(RestCatalogueAndPolls, TodayFollowsTheWorldsCalendar) {
    struct Case {
        const char* day;
        int status;
        int poll;
    };
    // Both ends of each week are tried. 21 and 27 December give poll 301, 28 December and 3
    // January give 302 across the change of year, and 4 January has no poll left, so it answers
    // 404.
    for (auto [day, status, poll] :
         {Case{"2026-12-21", 200, 301}, Case{"2026-12-27", 200, 301}, Case{"2026-12-28", 200, 302},
          Case{"2027-01-03", 200, 302}, Case{"2027-01-04", 404, 0}}) {
        SCOPED_TRACE(day);
        SetDate(day);
        auto today = api().Get(V("pole/today"));
        EXPECT_EQ(today.status, status);
        // A 404 has no poll to compare, so the 0 in the last row is never read.
        if (status == 200) {
            EXPECT_EQ(today.body["id"], poll);
        }
    }
}

TEST_F(RestCatalogueAndPolls, VotesAndBonusAnswersAreKeptPerRelationAndUser) {
    // Answer n adds one to the field "result" plus n, and the counts come back as strings: answer
    // 2 takes result2 to "2".
    auto vote = api().Post(V("pole/answer/302"), {{"answer", 2}});
    ASSERT_EQ(vote.status, 200);
    EXPECT_EQ(vote.body["result2"], "2");
    EXPECT_EQ(api().Post(V("pole/answer/302"), {{"answer", 3}}).body["result3"], "1");  // null counts as 0
    EXPECT_EQ(api().Post(V("pole/answer/302"), {{"answer", 6}}).status, 400);
    EXPECT_EQ(api().Post(V("pole/answer/999"), {{"answer", 1}}).status, 404);
    EXPECT_EQ(api().Get(V("pole/get/302")).body["result2"], "2");

    Json mine = {{"pole", 301}, {"relation", 7}, {"user", 1}, {"answer", 0}, {"text", "Because"}};
    // Changing an answer that does not exist yet fails, so the app creates it instead.
    EXPECT_EQ(api().Post(V("pole/open/put"), mine).status, 404);
    auto created = api().Post(V("pole/open/answer/301"), mine);
    ASSERT_EQ(created.status, 200);
    EXPECT_EQ(created.body["id"], 301);  // answered with the poll
    Json partners = {{"pole", 301}, {"relation", 7}, {"user", 2}, {"answer", 1}, {"text", "NO"}};
    ASSERT_EQ(api().Post(V("pole/open/answer/301"), partners).status, 200);
    // The change is matched by poll, relation and user, so it must reach user 1's answer and leave
    // user 2's alone. An answer of -1 is accepted here.
    mine["answer"] = -1;
    mine["text"] = "blah";
    ASSERT_EQ(api().Post(V("pole/open/put"), mine).status, 200);
    // The same poll answered in relation 8 must not show up in the list of relation 7 below.
    ASSERT_EQ(api()
                  .Post(V("pole/open/answer/301"),
                        Json{{"pole", 301}, {"relation", 8}, {"user", 3}, {"answer", 2}, {"text", "x"}})
                  .status,
              200);

    auto couple = api().Post(V("pole/open/get/301"), {{"relation", 7}});
    ASSERT_EQ(couple.status, 200);
    ASSERT_EQ(couple.body.size(), 2u);
    // The ids were sent as numbers but come back as strings, while the answer stays a number.
    EXPECT_EQ(couple.body[0]["user"], "1");
    EXPECT_EQ(couple.body[0]["pole"], "301");
    EXPECT_EQ(couple.body[0]["relation"], "7");
    EXPECT_EQ(couple.body[0]["answer"], -1);
    EXPECT_EQ(couple.body[0]["text"], "blah");
    EXPECT_EQ(couple.body[1]["user"], "2");
    EXPECT_EQ(api().Post(V("pole/open/get/301"), {{"relation", 99}}).body, Json::array());
    EXPECT_EQ(api().Post(V("pole/open/answer/302"), partners).status, 400);  // the path names another poll
}

TEST_F(RestCatalogueAndPolls, TopicListFollowsTheCatalogueWhenItIsSeededAgain) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart. Leftovers under the same name are removed
    // first, because the copy fails on files that already exist.
    auto dir = fs::temp_directory_path() / ("velmor-topics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(rest_test::FixtureContent(), dir, fs::copy_options::recursive);
    auto options = Options();
    options.contentDir = dir.string();
    Restart(options);
    auto before = api().Get(V("quizz/get/all/5")).body;
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1]["text_loc"]["English"], "Quiz one");

    auto gamesFile = dir / "catalogue" / "games.json";
    std::ifstream in(gamesFile);
    std::string games((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The text must be in the file: if find gave npos, replace would throw std::out_of_range.
    games.replace(games.find("Quiz one"), 8, "Quiz two");
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the reset reads it.
    std::ofstream(gamesFile) << games;
    ASSERT_EQ(api().Post("/admin/reset", Json::object()).status, 200);

    auto after = api().Get(V("quizz/get/all/5")).body;
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1]["text_loc"]["English"], "Quiz two");
    // Both lists must show the new text, and with nothing played they are equal.
    EXPECT_EQ(api().Get(V("quizz/get/unplayed/5")).body, after);
    fs::remove_all(dir);
}

}  // namespace

// What the relation's play history says of a game.
#include "support/app/core/StoreSceneTest.h"

using engine::net::HttpMethod;
using engine::net::HttpResult;

// Both answer lists of the first record must hold at least one entry. An empty array has no first
// record and a 500 answer has no records, and both give false instead of an error.
TEST_F(StoreScene, CompletedByBothNeedsAnswersInBothSlotsOfTheFirstPlay) {
    struct Case {
        HttpResult answer;
        bool expected;
    };
    const Case cases[] = {
        {HttpResult::Answer(200, R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[]}])"), false},
        {HttpResult::Answer(
             200, R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[{"answerId":2}]}])"),
         true},
        {HttpResult::Answer(200, "[]"), false},
        // Only the first play counts.
        {HttpResult::Answer(200,
                            R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[]},)"
                            R"({"id":2,"user1_answer":[{"questionId":1}],"user2_answer":[{"answerId":2}]}])"),
         false},
        {HttpResult::Answer(200,
                            R"([{"id":1,"user1_answer":[{"questionId":1}],"user2_answer":[{"answerId":2}]},)"
                            R"({"id":2,"user1_answer":[],"user2_answer":[]}])"),
         true},
        {HttpResult::Answer(500, "x"), false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty script, so an answer left over from the case before
        // cannot be served to this one.
        http->ClearScript();
        http->Queue(HttpMethod::Get, "/history/get/game/7/relation/", c.answer);
        auto task = store->IsGameCompletedByBoth(7);
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
        EXPECT_EQ(task.Result(), c.expected);
    }
    // UserAnsweredGame asks for less than IsGameCompletedByBoth: this record has an id and no
    // answer lists, yet its presence alone makes the result true.
    http->Queue(HttpMethod::Get, "/history/get/game/7/relation/9", HttpResult::Answer(200, R"([{"id":1}])"));
    auto answered = store->UserAnsweredGame(7, 9);
    ASSERT_TRUE(RunUntil([&] { return answered.IsDone(); }));
    EXPECT_TRUE(answered.Result());
}

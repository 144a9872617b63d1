/*
 * Pins the JSON text that the app's records write and accept, then the helpers that carry a task's
 * outcome to the UI thread or into a routine. The record tests need no running engine: they build
 * or parse a value and compare single fields or the whole string, using FromJson and ToJson for
 * some types and the plain pair for others. The task tests step the frames of a Harness by hand.
 * There a TaskSource stays pending until the test sets its result, Fails gives a task that ends in
 * an error, and WaitFor turns either outcome into text the test can compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "app/core/EconomyServices.h"
#include "app/core/JsonHelper.h"
#include "app/core/TaskExtensions.h"
#include "app/core/VelmorClass.h"
#include "app/home/MainManager.h"
#include "engine/json/Json.h"
#include "support/EngineTest.h"

using engine::json::FromJson;
using engine::json::ToJson;

TEST(Records, UserRoundTripKeepsDataSkipsUnknownAndNeverWritesDateOrPicture) {
    // The answer mixes the awkward inputs: explicit nulls, keys the record does not know at both
    // levels, and a date and picture that the record must ignore.
    const char* answer =
        R"({"id":12,"date":"2026-01-01","name":"Ana","country":"SE","platform":"Android",)"
        R"("email":null,"facebookId":null,"appleId":null,"active":true,"profileImg":"x","extra":5,)"
        R"("data":{"myPairCode":"AB12CD","relation":3,"partnerId":null,"lastPollAnswerIndex":null,)"
        R"("lastPollId":9,"quizMessageIdIndex":[4],"quizMessageIdValue":[9007199254740993],)"
        R"("unknownInData":{"a":1},"xPoints":20},"OneSignalID":null})";
    auto read = FromJson<VelmorClass::User>(answer);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_TRUE(read.value);
    const auto& user = *read.value;
    EXPECT_EQ(user.id, 12);
    // The answer carries both a date and a profileImg, so these fields are empty because reading
    // skips them, not because the input lacks them.
    EXPECT_FALSE(user.date);
    EXPECT_FALSE(user.profileImg);
    ASSERT_TRUE(user.data);
    // A null index becomes -1, not 0, so it cannot be mistaken for the first answer. A null
    // partnerId stays empty instead.
    EXPECT_EQ(user.data->lastPollAnswerIndex, -1);
    EXPECT_FALSE(user.data->partnerId);
    EXPECT_EQ(user.data->lastPollId, 9);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Parsing through a double would
    // give 9007199254740992, so this shows that ids are read as 64-bit integers.
    EXPECT_EQ(user.data->quizMessageIdValue->at(0), 9007199254740993LL);

    std::string written = ToJson(user);
    EXPECT_EQ(written.find("\"date\""), std::string::npos);
    EXPECT_EQ(written.find("profileImg"), std::string::npos);
    EXPECT_EQ(written.find("extra"), std::string::npos);
    // An empty partnerId is written as an explicit null, while the index that came in as null goes
    // out as -1. The written text therefore differs from the input.
    EXPECT_NE(written.find(R"("partnerId":null)"), std::string::npos);
    EXPECT_NE(written.find(R"("lastPollAnswerIndex":-1)"), std::string::npos);
    auto again = FromJson<VelmorClass::User>(written);
    ASSERT_TRUE(again.value && again.value->data);
    // Comparing with the first written text, not with the original answer, shows that the form is
    // stable: after one pass, reading and writing change nothing more.
    EXPECT_EQ(ToJson(*again.value), written);
}

// A missing data object is not replaced by a default one, so code that reads a user must check
// data before using it. On writing, the key is still sent, with null.
TEST(Records, UserWithoutDataLeavesItAbsentAndSendsNull) {
    auto read = FromJson<VelmorClass::User>(R"({"id":1,"name":"Bo"})");
    ASSERT_TRUE(read.value);
    EXPECT_FALSE(read.value->data);
    EXPECT_NE(ToJson(*read.value).find(R"("data":null)"), std::string::npos);
}

TEST(Records, RelationWithoutSecondPartnerIsWrittenWithNullUser2) {
    VelmorClass::Relation relation;
    relation.id = 5;
    relation.code = "AB12CD";
    relation.user1 = 7;
    relation.active = true;
    // The date is set on purpose: the expected text below has no date key, so even a filled date
    // must not reach the body.
    relation.date = "2026-03-02";
    EXPECT_EQ(ToJson(relation),
              R"({"id":5,"code":"AB12CD","user1":7,"user2":null,"chatId":null,"active":true})");
    // Reading ignores the date as well, and a null user2 gives an empty optional, not a user with
    // id 0.
    auto read = FromJson<VelmorClass::Relation>(R"({"id":5,"user1":7,"user2":null,"date":"x"})");
    ASSERT_TRUE(read.value);
    EXPECT_FALSE(read.value->user2.has_value());
    EXPECT_FALSE(read.value->date);
}

TEST(Records, QuizHistoryReadsItsDateButTheSubmitBodyNeverSendsOne) {
    auto read = FromJson<VelmorClass::Quizz_history>(R"({"date":"2026-03-02 10:00:00","id":3,"game":8})");
    ASSERT_TRUE(read.value);
    EXPECT_EQ(read.value->date.value_or(""), "2026-03-02 10:00:00");
    VelmorClass::Quizz_history_Submit submit;
    // The submit type has a date field that can be filled, but writing leaves it out. The other
    // fields appear with their defaults: 0 for numbers, false for flags and null for the optional
    // ones.
    submit.date = "2026-03-02";
    EXPECT_EQ(
        ToJson(submit),
        R"({"id":0,"game":0,"quiz":null,"relation":null,"finished":false,"user1_answer":null,)"
        R"("user2_answer":null,"user1_guess":null,"user2_guess":null,"didItAgain":false,"oldPercentage":0})");
}

TEST(Records, PlainFormsAreByteExact) {
    // A list cannot stand alone in this form, so it is wrapped in an object under the key "array".
    // An empty list still writes the wrapper.
    EXPECT_EQ(JsonHelper::ToJson(std::vector<std::string>{"a", "b"}), R"({"array":["a","b"]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<std::string>{}), R"({"array":[]})");
    auto list = JsonHelper::getJsonArray<std::string>(R"(["a","b"])");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<std::string>{"a", "b"}));
    // An empty array and unreadable text are told apart: "[]" gives a list with no entries, while
    // "not json" gives no list at all. Callers must test the result before they dereference it.
    EXPECT_TRUE(JsonHelper::getJsonArray<std::string>("[]")->empty());
    EXPECT_FALSE(JsonHelper::getJsonArray<std::string>("not json"));

    auto ints = JsonHelper::getJsonArray<int>("[3,1,4,1,5,9,2]");
    ASSERT_TRUE(ints);
    EXPECT_EQ(ints->size(), 7u);

    EconomyServices::WeeklyList week{{301, 302}};
    EXPECT_EQ(engine::json::ToPlainJson(week), R"({"data":[301,302]})");
    // Wrap puts the given text behind "data" with a space after the colon, whereas ToPlainJson
    // writes none. The two strings differ by that space, but the wrapped one still reads back to
    // the same list.
    EXPECT_EQ(EconomyServices::WeeklyList::Wrap("[1,2]"), R"({"data": [1,2]})");
    auto readWeek =
        engine::json::FromPlainJson<EconomyServices::WeeklyList>(EconomyServices::WeeklyList::Wrap("[1,2]"));
    ASSERT_TRUE(readWeek.value);
    EXPECT_EQ(readWeek.value->data, (std::vector<int>{1, 2}));

    MainManager::ChatShareData card;
    card.senderId = 4;
    card.type = "Game";
    // The nested topic is given an id to show that it stays out of the output: there is no
    // currentTopic key, and topicId is a separate field that keeps its 0.
    card.currentTopic.id = 99;
    EXPECT_EQ(
        engine::json::ToPlainJson(card),
        R"({"senderId":4,"type":"Game","title":"","bonusTitle":"","body":"","endDate":"","myAnswer":"",)"
        R"("myAnswerIndex":0,"partnerAnswer":"","partnerAnswerIndex":0,"myBonus":"","partnerBonus":"",)"
        R"("topicType":"","topicTitle":"","toDayPoleJson":"","iDid":false,"partnerDid":false,"topicId":0,)"
        R"("myGameAnswer":0,"partnerGameAnswer":0})");
}

// Add does not look for an existing key. Adding "English" twice gives two entries, and
// GetValueByKey returns "x", the first match.
TEST(Records, SerializableDictionaryKeepsParallelListsAndFirstKeyWins) {
    VelmorClass::SerializableDictionary<std::string, std::string> dict;
    dict.Add("English", "x");
    dict.Add("English", "y");
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_EQ(dict.GetValueByKey("English"), "x");
    // Conversion to a real dictionary cannot keep both entries of a repeated key, so it throws
    // instead of dropping one.
    EXPECT_THROW(dict.ToDictionary(), std::invalid_argument);
    EXPECT_THROW(dict.GetValueByKey("French"), std::out_of_range);
    EXPECT_EQ(engine::json::ToPlainJson(dict), R"({"keys":["English","English"],"values":["x","y"]})");
    auto read = engine::json::FromPlainJson<VelmorClass::SerializableDictionary<std::string, std::string>>(
        R"({"keys":["a","b","c"],"values":["1","2"]})");
    ASSERT_TRUE(read.value);
    // With three keys and two values, pairing stops at the shorter list: "a" and "b" are kept, and
    // "c" has no value and is left out.
    EXPECT_EQ(read.value->ToDictionary().size(), 2u);
}

// An empty object is valid input, not an error, and leaves the feature off with both numbers at 0.
TEST(Records, ReplayGamesDefaultsWhenTheRemoteValueIsEmpty) {
    auto read = engine::json::FromPlainJson<MainManager::ReplayGames>("{}");
    ASSERT_TRUE(read.value);
    EXPECT_FALSE(read.value->isActive);
    EXPECT_EQ(read.value->days, 0);
    EXPECT_EQ(read.value->askLaterNotification, 0);
}

namespace {

engine::Task<int> Fails() {
    throw std::runtime_error("boom");
    // This line is not reached, but co_return is what makes the function a coroutine. Without it
    // the exception would leave the call itself instead of being kept in the returned task.
    co_return 0;
}

class Host : public engine::Behaviour {};

// Waits for `task` through AsIEnumerator, then notes what it handed over.
engine::Routine WaitFor(engine::Task<int> task, std::shared_ptr<TaskExtensions::Outcome<int>> outcome,
                        std::shared_ptr<std::string> seen) {
    auto wait = TaskExtensions::AsIEnumerator(task, outcome);
    co_await std::move(wait);
    try {
        // Rethrow comes before the value is read, so a failed task goes to the catch branch. The
        // -1 would appear only if a task ended without an error and without a value.
        outcome->Rethrow();
        *seen = "value " + std::to_string(outcome->Current.value_or(-1));
    } catch (const std::exception& e) {
        *seen = std::string("error ") + e.what();
    }
}

}  // namespace

TEST(TaskHelpers, ContinuationRunsOnTheUiThreadWhetherTheTaskSucceedsOrFails) {
    testing_support::Harness harness;
    const auto ui = std::this_thread::get_id();
    engine::TaskSource<int> source;
    int seen = 0;
    std::thread::id seenOn;
    TaskExtensions::ContinueInMainThread<int>(source.GetTask(), [&](engine::Task<int> t) {
        seen = t.Result();
        seenOn = std::this_thread::get_id();
    });
    // Frames pass while the source is still pending, which shows that the continuation does not
    // run early with a default result.
    harness.StepFrames(2);
    EXPECT_EQ(seen, 0);
    // The result is set from another thread, and the join makes sure that thread has ended before
    // the frames go on. The continuation therefore has to be brought back to the UI thread, whose
    // id is compared below.
    std::thread worker([&] { source.SetResult(7); });
    worker.join();
    ASSERT_TRUE(harness.RunUntil([&] { return seen == 7; }, 1));
    EXPECT_EQ(seenOn, ui);

    bool failedSeen = false;
    // A failed task is also handed to the continuation, which must check Failed() itself before it
    // asks for a result.
    TaskExtensions::ContinueInMainThread<int>(Fails(), [&](engine::Task<int> t) { failedSeen = t.Failed(); });
    harness.StepFrames(3);
    EXPECT_TRUE(failedSeen);
}

TEST(TaskHelpers, RoutineHandsTheTaskResultOrErrorToTheRoutineWaitingForIt) {
    testing_support::Harness harness;
    auto& host = engine::SceneObject::Create("Host").AddComponent<Host>();
    engine::TaskSource<int> source;
    auto result = std::make_shared<TaskExtensions::Outcome<int>>();
    auto resultSeen = std::make_shared<std::string>();
    host.StartRoutine(WaitFor(source.GetTask(), result, resultSeen));
    auto error = std::make_shared<TaskExtensions::Outcome<int>>();
    auto errorSeen = std::make_shared<std::string>();
    host.StartRoutine(WaitFor(Fails(), error, errorSeen));
    // Both routines get the same three frames: the one waiting for Fails has finished with its
    // error, while the other is still held by the unset source.
    harness.StepFrames(3);
    EXPECT_FALSE(result->finished);
    EXPECT_TRUE(resultSeen->empty());
    EXPECT_TRUE(error->finished);
    EXPECT_TRUE(error->error);
    // The word "error" comes from the catch branch in WaitFor and "boom" from the exception, so
    // the original message has survived the way through the outcome.
    EXPECT_NE(errorSeen->find("error"), std::string::npos);
    EXPECT_NE(errorSeen->find("boom"), std::string::npos);
    source.SetResult(7);
    harness.StepFrames(3);
    EXPECT_EQ(*resultSeen, "value 7");
    EXPECT_FALSE(result->error);
}

// The REST client against velmor-world in-process: every operation once, with its edge cases.
#include <memory>

#include "support/app/core/AppCoreTest.h"
#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "app/daily/DailyPollManager.h"
#include "support/WorldTest.h"
#include "world/rest/RestService.h"

namespace {

// One world serves the whole suite (its records do not collide: every test makes its own).
class RestWorld : public testing_support::SharedWorldTest<AppCoreTest> {
  protected:
    // The base set-up runs first because it provides the world whose clock is set here. The fixed
    // moment keeps answers that depend on the day, such as today's poll, the same in every run.
    static void SetUpTestSuite() {
        SharedWorldTest::SetUpTestSuite();
        world().Get<world::RestService>()->clock().Set(date::sys_days(date::year{2026} / 12 / 27) +
                                                       std::chrono::hours(10));
    }
    // A new ApiManager is made for each test, while the world and its records stay. The single
    // step lets the component start before the first request.
    void SetUp() override {
        SharedWorldTest::SetUp();
        auto& root = engine::SceneObject::Create("Api");
        api = &root.AddComponent<ApiManager>();
        Step();
    }
    VelmorClass::User NewUser(const std::string& name) {
        VelmorClass::User user;
        user.name = name;
        user.platform = "Android";
        user.email = name + "@example.test";
        user.appleId = "apple-" + name;
        user.facebookId = "fb-" + name;
        user.active = true;
        user.data = VelmorClass::UserData{};
        user.data->myPairCode = "ZZ99ZZ";
        user.data->interestList = std::vector<int>{1, 4};
        // This is 2^53 + 1, which a double would round, so it shows whether large ids survive the
        // trip to the service and back.
        user.data->quizMessageIdValue = std::vector<int64_t>{9007199254740993LL};
        auto created = Await(api->CreateUser(user));
        // These checks do not stop the test, since the stopping ASSERT forms cannot be used in a
        // function that returns a value. If creation fails, the caller gets its own unsaved record
        // back.
        EXPECT_TRUE(created.Success);
        EXPECT_TRUE(created.Payload);
        return created.Payload.value_or(user);
    }

    ApiManager* api = nullptr;
};

}  // namespace

TEST_F(RestWorld, AccountsAndRelations) {
    auto ana = NewUser("ana");
    EXPECT_GT(ana.id, 0);
    EXPECT_FALSE(ana.date);  // never read, though the service sends one

    auto got = Await(api->GetUser(ana.id));
    ASSERT_TRUE(got.Payload && got.Payload->data);
    EXPECT_EQ(got.Payload->data->lastPollAnswerIndex, -1);
    EXPECT_FALSE(got.Payload->data->partnerId);
    EXPECT_EQ(got.Payload->data->quizMessageIdValue->at(0), 9007199254740993LL);

    // The edit starts from the record the service returned, so the id and the untouched fields go
    // back with the two changes. The second read below shows that they were stored, not just
    // echoed.
    auto edited = *got.Payload;
    edited.name = "Ana B";
    edited.data->xPoints = 12;
    EXPECT_EQ(Await(api->UpdateUser(edited)).Payload->name.value_or(""), "Ana B");
    EXPECT_EQ(Await(api->GetUser(ana.id)).Payload->data->xPoints, 12);

    EXPECT_EQ(Await(api->GetAppleId("apple-ana")).Payload->id, ana.id);
    EXPECT_EQ(Await(api->GetFacebookId("fb-ana")).Payload->id, ana.id);
    EXPECT_EQ(Await(api->GetEmailId("ana@example.test")).Payload->id, ana.id);
    // A search without a match is reported in three ways at once: no success, code 404 and an
    // empty payload. Callers must not dereference the payload here.
    auto nobody = Await(api->GetEmailId("nobody@example.test"));
    EXPECT_FALSE(nobody.Success);
    EXPECT_EQ(nobody.ResponseCode, 404);
    EXPECT_FALSE(nobody.Payload);

    VelmorClass::Relation relation;
    relation.user1 = ana.id;
    relation.active = true;
    auto created = Await(api->CreateRelation(relation));
    ASSERT_TRUE(created.Payload);
    ASSERT_TRUE(created.Payload->code);
    // No code was sent with the relation, so the six characters were made by the service.
    EXPECT_EQ(created.Payload->code->size(), 6u);
    EXPECT_FALSE(created.Payload->user2);

    auto found = Await(api->SearchRelationByCode(*created.Payload->code));
    ASSERT_TRUE(found.Payload);
    EXPECT_EQ(found.Payload->id, created.Payload->id);
    // The slash and the space have a special role in a URL path, so a code like this tests that
    // odd input still ends in an ordinary 404.
    EXPECT_EQ(Await(api->SearchRelationByCode("a/b c")).ResponseCode, 404);

    auto joined = *found.Payload;
    // The second partner is only a number here; the test creates no user for it.
    joined.user2 = ana.id + 1;
    EXPECT_EQ(Await(api->UpdateRelation(joined)).Payload->user2.value_or(0), ana.id + 1);
    EXPECT_EQ(Await(api->GetRelation(joined.id)).Payload->user2.value_or(0), ana.id + 1);
    // CreateUser was the first call on this ApiManager, and it is still at the front after all the
    // later ones, so the list keeps its oldest entry first.
    EXPECT_EQ(api->requestesInRow.front(), "CreateUser");
}

TEST_F(RestWorld, PollsAndBonusAnswers) {
    auto ana = NewUser("ana");
    // The signed-in user must be set before the bonus answer is sent, because AnswerOpenPoll takes
    // the user id from here.
    GameData::myUser = ana;
    auto today = Await(api->GetPoll());
    ASSERT_TRUE(today.Payload);
    EXPECT_GT(today.Payload->id, 0);
    auto poll = Await(api->GetPoll(301));
    ASSERT_TRUE(poll.Payload);
    EXPECT_EQ(poll.Payload->id, 301);
    auto voted = Await(api->AnswerThePoll({2}, 301));
    ASSERT_TRUE(voted.Payload);
    // The vote for option 2 is counted in result2, which holds the count as text.
    EXPECT_EQ(voted.Payload->result2.value_or(""), "1");

    DailyPollManager::AnswerOpenPoll bonus;
    bonus.pole = 301;
    bonus.relation = 55;
    bonus.answer = 1;
    bonus.text = "because";
    // A wrong id is set on purpose. The call replaces it with the signed-in user's id in the
    // caller's own object, as the check after it shows.
    bonus.user = 999;
    EXPECT_TRUE(Await(api->AnswerOpenPoll(bonus)).Success);
    EXPECT_EQ(bonus.user, ana.id);
    bonus.text = "changed my mind";
    EXPECT_TRUE(Await(api->UpdateOpenPoll(bonus)).Success);
    auto answers = Await(api->GetOpenPollAnswer(55, *poll.Payload));
    ASSERT_TRUE(answers.Payload);
    // One entry after an answer and an update means that the update replaced the text instead of
    // adding a second answer.
    ASSERT_EQ(answers.Payload->size(), 1u);
    EXPECT_EQ(answers.Payload->at(0).text.value_or(""), "changed my mind");
    // The user was a number when sent but is text in the answers read back, hence the conversion.
    EXPECT_EQ(answers.Payload->at(0).user.value_or(""), std::to_string(ana.id));
}

TEST_F(RestWorld, CatalogueOperations) {
    auto packs = Await(api->GetPacks());
    ASSERT_TRUE(packs.Payload);
    EXPECT_FALSE(packs.Payload->empty());
    auto topics = Await(api->GetSubCategory());
    ASSERT_TRUE(topics.Payload);
    EXPECT_FALSE(topics.Payload->empty());
    // Topic 21, game 2101 and check-in 20004 come from the content the world serves, so a change
    // to that content must keep these ids or change this test.
    auto inTopic = Await(api->GetGamesInSubCategory(21));
    ASSERT_TRUE(inTopic.Payload);
    EXPECT_FALSE(inTopic.Payload->empty());
    auto game = Await(api->GetGame(2101));
    ASSERT_TRUE(game.Payload);
    EXPECT_EQ(game.Payload->subCategory, 21);
    EXPECT_FALSE(game.Payload->answeredByMe);
    auto week = Await(api->GetDailyCheckIn(20004));
    ASSERT_TRUE(week.Payload && week.Payload->content);
    EXPECT_EQ(week.Payload->content->size(), 7u);
    auto detail = Await(api->SubCategoryDetail(21));
    ASSERT_TRUE(detail.Payload);
    // GetLoc reports a missing language with this text instead of an empty value, so the
    // comparison proves that an English title was found.
    EXPECT_NE(GlobalDataStore::GetLoc(detail.Payload->title_loc, "English"), "Loc not found");
    EXPECT_TRUE(Await(api->GetTopics(VelmorClass::GetGameFilter::all, 1)).Success);
    auto missing = Await(api->GetGame(999999));
    EXPECT_EQ(missing.ResponseCode, 404);
}

TEST_F(RestWorld, GameAndCheckInHistories) {
    VelmorClass::Quizz_history play;
    play.game = 2101;
    play.relation = "77";
    play.didItAgain = true;
    play.user1_answer = std::vector<VelmorClass::QuizAnswer>{{1, 2, std::string("2026-12-27 10:00:00")}};
    auto created = Await(api->CreateQuizHistory(play));
    ASSERT_TRUE(created.Payload);
    EXPECT_GT(created.Payload->id, 0);
    EXPECT_FALSE(created.Payload->didItAgain);  // a new play is never a replay
    EXPECT_EQ(log().Count("create history res: True"), 1);

    auto edited = *created.Payload;
    edited.user2_answer = std::vector<VelmorClass::QuizAnswer>{{1, 1, std::string("2026-12-27 11:00:00")}};
    // The same flag that creation cleared is kept on an edit, together with the old percentage.
    edited.didItAgain = true;
    edited.oldPercentage = 50;
    auto stored = Await(api->EditQuizHistory(edited));
    ASSERT_TRUE(stored.Payload);
    EXPECT_TRUE(stored.Payload->didItAgain);
    EXPECT_EQ(stored.Payload->oldPercentage, 50);

    // The play stores its relation as the text "77", while the look-ups take the number 77; both
    // must lead to the same play.
    EXPECT_EQ(Await(api->GetQuizAnswerList(2101, 77)).Payload->size(), 1u);
    EXPECT_EQ(Await(api->GetGamesHistoryDoneUser(77)).Payload->size(), 1u);
    EXPECT_TRUE(Await(api->CompletedGames(77)).Success);
    EXPECT_TRUE(Await(api->UnCompletedGames(77)).Success);
    // No relation held: the path ends in /relation/-1, an empty list.
    auto none = Await(api->GetQuizAnswerList(2101, 0));
    EXPECT_TRUE(none.Success);
    ASSERT_TRUE(none.Payload);
    EXPECT_TRUE(none.Payload->empty());

    VelmorClass::DailyCheckIn_history week;
    week.game = 20004;
    week.quiz = "20004";
    week.relation = "77";
    week.user1_answer = std::vector<VelmorClass::DailyCheckInAnswer>(7);
    // All seven days are filled in advance, numbered 0 to 6, with -1 in the first field and no
    // time. A later edit then changes an entry in place instead of adding one.
    for (int d = 0; d < 7; ++d) (*week.user1_answer)[d] = {-1, d, std::nullopt, false};
    auto createdWeek = Await(api->CreateDailyCheckInHistory(week));
    ASSERT_TRUE(createdWeek.Payload);
    // The copy comes from the created record and so carries its id. That lets the edit reach the
    // stored week, and the list below still has one entry.
    auto day = *createdWeek.Payload;
    (*day.user1_answer)[0].questionId = 2;
    EXPECT_TRUE(Await(api->EditDailyCheckInHistory(day)).Success);
    auto weeks = Await(api->GetDailyCheckInAnswerList(20004, 77));
    ASSERT_TRUE(weeks.Payload);
    ASSERT_EQ(weeks.Payload->size(), 1u);
    EXPECT_EQ(weeks.Payload->at(0).user1_answer->at(0).questionId, 2);
}

// What the REST client sends: verbs, paths, bodies and counters, against a scripted transport.
#include <functional>
#include <memory>

#include "support/app/core/PhoneTest.h"
#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/PrefKeys.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/UIManager.h"
#include "engine/net/ScriptedHttpClient.h"

using engine::net::HttpMethod;
using engine::net::HttpResult;

namespace {

// Runs an ApiManager against a scripted transport that records requests. The helpers read the
// newest request, so a test must check one call before making the next.
class RestClient : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        http = UseScriptedHttp();
        // Catch-all answers for both verbs, so a test that looks only at requests needn't script
        // replies. A test that cares about replies clears them first.
        http->Always(HttpMethod::Get, "", HttpResult::Answer(200, "{}"));
        http->Always(HttpMethod::Post, "", HttpResult::Answer(200, "{}"));
        auto& root = engine::SceneObject::Create("Api");
        api = &root.AddComponent<ApiManager>();
        Step();
    }
    // Needs at least one recorded request, since back() on an empty container is undefined.
    const engine::net::HttpRequest& Last() const { return http->Requests().back(); }
    // Cuts the base address off by length, leaving for example "/user/get". It doesn't compare the
    // part it cuts.
    std::string Path() const { return Last().url.substr(api->endpoint.size()); }
    std::string Body() const { return std::string(Last().body.begin(), Last().body.end()); }

    std::shared_ptr<engine::net::ScriptedHttpClient> http;
    ApiManager* api = nullptr;
};

}  // namespace

// Runs one table row per operation and checks the request right after the call, without stepping a
// frame, so requests must reach the transport within the call itself.
TEST_F(RestClient, EveryOperationSendsItsVerbPathAndBody) {
    // Some rows depend on this user: the open poll answer takes 31 from it although open.user
    // isn't set, and the check-in list given relation 0 falls back to its data.relation, 12.
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->id = 31;
    GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->relation = 12;
    VelmorClass::User user;
    user.id = 31;
    VelmorClass::Relation relation;
    relation.id = 12;
    VelmorClass::LocalizedPoleClass poll;
    poll.id = 6;
    DailyPollManager::AnswerOpenPoll open;
    open.pole = 6;
    VelmorClass::Quizz_history history;
    history.id = 77;
    VelmorClass::DailyCheckIn_history checkIn;
    checkIn.id = 78;

    // The calls are stored and run later in the loop. They capture the locals above by reference,
    // so those must stay alive and unchanged until it ends.
    struct Case {
        std::function<void()> call;
        HttpMethod method;
        const char* path;
        const char* body;  // nullptr: not checked
    };
    // Where a body is null, only verb, path and headers are checked. GetGame and GetDailyCheckIn
    // share a path, as do the two history creates. GetQuizAnswerList(7, 0) ends in -1 because no
    // relation is held at this point.
    const Case cases[] = {
        {[&] { api->GetPoll(); }, HttpMethod::Get, "/pole/today", nullptr},
        {[&] { api->GetPoll(-3); }, HttpMethod::Get, "/pole/get/-3", nullptr},
        {[&] { api->AnswerThePoll({2}, 6); }, HttpMethod::Post, "/pole/answer/6", R"({"answer":2})"},
        {[&] { api->AnswerOpenPoll(open); }, HttpMethod::Post, "/pole/open/answer/6",
         R"({"pole":6,"relation":0,"user":31,"answer":0,"text":null})"},
        {[&] { api->UpdateOpenPoll(open); }, HttpMethod::Post, "/pole/open/put", nullptr},
        {[&] { api->GetOpenPollAnswer(12, poll); }, HttpMethod::Post, "/pole/open/get/6",
         R"({"relation":12})"},
        {[&] { api->CreateUser(user); }, HttpMethod::Post, "/user/create", nullptr},
        {[&] { api->GetUser(31); }, HttpMethod::Post, "/user/get", R"({"id":31})"},
        {[&] { api->GetAppleId("a1"); }, HttpMethod::Post, "/user/get/apple", R"({"apple":"a1"})"},
        {[&] { api->GetFacebookId("f1"); }, HttpMethod::Post, "/user/get/facebook", R"({"facebook":"f1"})"},
        {[&] { api->GetEmailId("e@x"); }, HttpMethod::Post, "/user/get/email", R"({"email":"e@x"})"},
        {[&] { api->UpdateUser(user); }, HttpMethod::Post, "/user/edit/31", nullptr},
        {[&] { api->CreateRelation(relation); }, HttpMethod::Post, "/relation/create", nullptr},
        {[&] { api->GetRelation(12); }, HttpMethod::Post, "/relation/get", R"({"id":12})"},
        {[&] { api->SearchRelationByCode("AB12CD"); }, HttpMethod::Get, "/relation/search/AB12CD", nullptr},
        {[&] { api->SearchRelationByCode("a/b?c d"); }, HttpMethod::Get, "/relation/search/a%2Fb%3Fc%20d",
         nullptr},
        // Dots too, or "." and ".." would name another path.
        {[&] { api->SearchRelationByCode("."); }, HttpMethod::Get, "/relation/search/%2E", nullptr},
        {[&] { api->SearchRelationByCode(".."); }, HttpMethod::Get, "/relation/search/%2E%2E", nullptr},
        {[&] { api->UpdateRelation(relation); }, HttpMethod::Post, "/relation/put/12", nullptr},
        {[&] { api->GetPacks(); }, HttpMethod::Get, "/game/get/all", nullptr},
        {[&] { api->GetSubCategory(); }, HttpMethod::Get, "/subcategory/get/all", nullptr},
        {[&] { api->GetGamesInSubCategory(4); }, HttpMethod::Get, "/game/get/subcategory/4", nullptr},
        {[&] { api->GetGame(7); }, HttpMethod::Get, "/game/get/7", nullptr},
        {[&] { api->GetDailyCheckIn(7); }, HttpMethod::Get, "/game/get/7", nullptr},
        {[&] { api->SubCategoryDetail(4); }, HttpMethod::Get, "/subcategory/get/4", nullptr},
        {[&] { api->GetTopics(VelmorClass::GetGameFilter::progress, 12); }, HttpMethod::Get,
         "/quizz/get/progress/12", nullptr},
        {[&] { api->CompletedGames(12); }, HttpMethod::Get, "/history/gamecompleted/relation/12", nullptr},
        {[&] { api->UnCompletedGames(12); }, HttpMethod::Get, "/history/gameuncompleted/relation/12",
         nullptr},
        {[&] { api->GetGamesHistoryDoneUser(12); }, HttpMethod::Get, "/history/relation/12", nullptr},
        {[&] { api->GetQuizAnswerList(7, 0); }, HttpMethod::Get, "/history/get/game/7/relation/-1", nullptr},
        {[&] { api->GetQuizAnswerList(7, 40); }, HttpMethod::Get, "/history/get/game/7/relation/40", nullptr},
        {[&] { api->CreateQuizHistory(history); }, HttpMethod::Post, "/history/create", nullptr},
        {[&] { api->EditQuizHistory(history); }, HttpMethod::Post, "/history/put/77", nullptr},
        {[&] { api->GetDailyCheckInAnswerList(9, 0); }, HttpMethod::Get, "/history/get/game/9/relation/12",
         nullptr},
        {[&] { api->CreateDailyCheckInHistory(checkIn); }, HttpMethod::Post, "/history/create",
         R"({"id":78,"game":0,"quiz":null,"relation":null,"user1_answer":null,"user2_answer":null})"},
        {[&] { api->EditDailyCheckInHistory(checkIn); }, HttpMethod::Post, "/history/put/78", nullptr},
    };
    for (const auto& c : cases) {
        // Puts the path into each failure message, as all rows fail on the same source lines.
        SCOPED_TRACE(c.path);
        c.call();
        EXPECT_EQ(Last().method, c.method);
        EXPECT_EQ(Path(), c.path);
        if (c.method == HttpMethod::Get) {
            // A GET must carry nothing extra, while a POST has exactly the one content-type
            // header, so an added header fails either branch.
            EXPECT_TRUE(Last().headers.empty());
            EXPECT_TRUE(Last().body.empty());
        } else {
            EXPECT_EQ(Last().headers, (engine::net::HttpHeaders{{"Content-Type", "application/json"}}));
        }
        if (c.body) {
            EXPECT_EQ(Body(), c.body);
        }
    }
    // The loop doesn't advance time, so the replies get their chance to be handled here, while the
    // objects still exist.
    RunFor(0.2);
    // Path strips the base from each url, so the rows above can't notice a wrong one; its ending
    // is checked separately.
    EXPECT_TRUE(api->endpoint.ends_with("/velmor"));
}

// A relation of zero or less isn't sent as given. The quiz list then uses the held relation's id,
// or -1 when there is none: -5 becomes -1 here, and 0 becomes 9 once a relation is set.
TEST_F(RestClient, RelationSegmentOfTheHistoryLists) {
    api->GetQuizAnswerList(5, -5);
    EXPECT_EQ(Path(), "/history/get/game/5/relation/-1");
    GameData::myRelation = VelmorClass::Relation{};
    GameData::myRelation->id = 9;
    api->GetQuizAnswerList(5, 0);
    EXPECT_EQ(Path(), "/history/get/game/5/relation/9");
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->data = VelmorClass::UserData{};
    api->GetDailyCheckInAnswerList(5, 0);  // the user's data.relation, even 0; not the held relation
    EXPECT_EQ(Path(), "/history/get/game/5/relation/0");
}

TEST_F(RestClient, BodiesLeaveOutDatesAndCopyOnlyTheHistoryFieldsTheyShould) {
    VelmorClass::User user;
    user.id = 3;
    user.date = "2026-03-01";
    api->UpdateUser(user);
    // The date key must be missing altogether, unlike the unset data, which is still written as
    // null.
    EXPECT_EQ(Body().find("\"date\""), std::string::npos);
    EXPECT_NE(Body().find(R"("data":null)"), std::string::npos);

    // Every field gets a value other than its default, so that one left out of the copy shows up
    // in the body.
    VelmorClass::Quizz_history history;
    history.id = 4;
    history.game = 8;
    history.relation = "12";
    history.quiz = "8";
    history.finished = true;
    history.didItAgain = true;
    history.oldPercentage = 60;
    history.user1_answer = std::vector<VelmorClass::QuizAnswer>{{1, 2, std::string("t")}};
    // Creating keeps id, game, relation and the answers but resets the rest: quiz "8" goes out as
    // null, finished and didItAgain as false, and oldPercentage 60 as 0.
    api->CreateQuizHistory(history);
    EXPECT_EQ(Body(),
              R"({"id":4,"game":8,"quiz":null,"relation":"12","finished":false,)"
              R"("user1_answer":[{"questionId":1,"answerId":2,"answerDate":"t"}],"user2_answer":null,)"
              R"("user1_guess":null,"user2_guess":null,"didItAgain":false,"oldPercentage":0})");
    // Editing differs from creating in that didItAgain and oldPercentage go through; finished is
    // still sent as false.
    api->EditQuizHistory(history);
    EXPECT_NE(Body().find(R"("finished":false)"), std::string::npos);
    EXPECT_NE(Body().find(R"("didItAgain":true,"oldPercentage":60)"), std::string::npos);
    RunFor(0.2);
    // The result is logged once the reply has been handled, hence the run before it. The edit must
    // not add a second such line.
    EXPECT_EQ(log().Count("create history res: True"), 1);
}

TEST_F(RestClient, BonusAnswersCarryTheSignedInUser) {
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->id = 55;
    for (bool update : {false, true}) {
        DailyPollManager::AnswerOpenPoll ans;
        // A wrong id, to prove that it is replaced. The answer is made anew in each round, so the
        // second call can't pass on the first one's correction.
        ans.user = 999;
        if (update) {
            api->UpdateOpenPoll(ans);
        } else {
            api->AnswerOpenPoll(ans);
        }
        // The signed-in id is written into the caller's object as well as into the body.
        EXPECT_EQ(ans.user, 55);
        EXPECT_NE(Body().find(R"("user":55)"), std::string::npos) << Last().url;
    }
}

// The three calls are counted differently: CompletedGames not at all, GetAppleId in requestCounter
// alone, and GetUser also in its own counter and by name in requestesInRow.
TEST_F(RestClient, CountersAndTheSingleInstance) {
    api->CompletedGames(1);
    EXPECT_EQ(api->requestCounter, 0);
    api->GetAppleId("x");
    EXPECT_EQ(api->requestCounter, 1);
    EXPECT_TRUE(api->requestesInRow.empty());
    api->GetUser(1);
    EXPECT_EQ(api->getUserRequest, 1);
    EXPECT_EQ(api->requestesInRow, (std::vector<std::string>{"GetUser"}));

    auto& second = engine::SceneObject::Create("Api2");
    // The handle turns empty when its component is destroyed, so it can be tested afterwards where
    // a plain pointer would dangle.
    engine::Handle<ApiManager> other(&second.AddComponent<ApiManager>());
    RunFor(0.1);
    // The first instance stays in charge and the newcomer is the one removed.
    EXPECT_EQ(ApiManager::Instance.Get(), api);
    EXPECT_FALSE(other);
}

TEST_F(RestClient, ResultsComeBackAsTheTransportMadeThem) {
    // Removes the catch-all answers from SetUp; otherwise the GetGame below would get a 200 and
    // not a network failure.
    http->ClearScript();
    // Queued answers for one path are used up in order, so they belong to GetUser(8), GetUser(9)
    // and GetUser(10).
    http->Queue(HttpMethod::Post, "/user/get", HttpResult::Answer(200, R"({"id":8,"name":"Ana"})"));
    http->Queue(HttpMethod::Post, "/user/get", HttpResult::Answer(200, "null"));
    http->Queue(HttpMethod::Post, "/user/get", HttpResult::Answer(404, "no user"));
    auto found = api->GetUser(8);
    auto none = api->GetUser(9);
    auto missing = api->GetUser(10);
    auto failed = api->GetGame(1);  // nothing scripted: a network failure
    // The calls run side by side, and no result is read until all four are done.
    ASSERT_TRUE(
        RunUntil([&] { return found.IsDone() && none.IsDone() && missing.IsDone() && failed.IsDone(); }));
    EXPECT_EQ(found.Result().Payload->name.value_or(""), "Ana");
    // A 200 whose body is null counts as success without a payload, so callers must check Payload
    // as well as Success.
    EXPECT_TRUE(none.Result().Success);
    EXPECT_FALSE(none.Result().Payload);
    EXPECT_EQ(missing.Result().ResponseCode, 404);
    // A network failure has no HTTP status of its own and is reported as 599, apart from the
    // server's real 404 above.
    EXPECT_EQ(failed.Result().ResponseCode, 599);
}

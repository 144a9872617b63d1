/*
 * Sends the app's REST requests for polls, accounts, relations, the game catalogue and play
 * histories. A typical method counts the call, builds the address and any request body, and
 * returns a task from Get or Post, which go through HttpUtility and yield a typed HttpResponse.
 * Awake takes the base address from the settings, and Start keeps one instance across scenes.
 * Bonus answers take the signed-in user from GameData, and the answer lists take the relation from
 * there when the caller gives none, so it should be filled before they are called.
 */
#include "app/core/ApiManager.h"

#include <fmt/format.h>

#include "app/core/GameData.h"
#include "app/core/HttpUtility.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/Settings.h"

namespace {

// A coroutine that takes the address by value, so the text lives in its own frame while the
// request is waiting.
template <class T>
engine::Task<HttpResponse<T>> Get(std::string url) {
    auto response = co_await HttpUtility::GetAsync<T>(std::move(url));
    co_return response;
}

template <class T>
engine::Task<HttpResponse<T>> PostBody(std::string url, std::string json) {
    auto response = co_await HttpUtility::PostAsync<T>(std::move(url), engine::net::ToBytes(json),
                                                       HttpUtility::GetHeadersContentTypeJson());
    co_return response;
}

// Not a coroutine: the body is turned into JSON before the call returns, so callers may pass a
// temporary such as RequestBodies::UserID{id}. As a coroutine it could be left holding a dangling
// reference.
template <class T, class B>
engine::Task<HttpResponse<T>> Post(std::string url, const B& body) {
    return PostBody<T>(std::move(url), engine::json::ToJson(body));
}

// Awaits the answer itself so that the outcome can be logged before the caller gets the response.
engine::Task<HttpResponse<VelmorClass::Quizz_history>> PostHistoryLogged(std::string url, std::string json) {
    auto response = co_await PostBody<VelmorClass::Quizz_history>(std::move(url), std::move(json));
    engine::Log::Info("create history res: {}", response.Success ? "True" : "False");
    co_return response;
}

// Narrows a history to the fields a create request carries. didItAgain and oldPercentage keep
// their defaults here, and EditQuizHistory adds them.
VelmorClass::Quizz_history_Submit SubmitOf(const VelmorClass::Quizz_history& h) {
    VelmorClass::Quizz_history_Submit s;
    s.relation = h.relation;
    s.id = h.id;
    s.user1_answer = h.user1_answer;
    s.user2_answer = h.user2_answer;
    s.game = h.game;
    return s;
}

}  // namespace

const char* VelmorClass::GetGameFilterName(GetGameFilter filter) {
    switch (filter) {
        case GetGameFilter::unplayed:
            return "unplayed";
        case GetGameFilter::progress:
            return "progress";
        case GetGameFilter::finished:
            return "finished";
        case GetGameFilter::all:
            return "all";
    }
    // Reached only by a number outside the named values, for example one cast from an int; it is
    // treated as all.
    return "all";
}

void ApiManager::Awake() { endpoint = engine::Settings::RestBaseUrl(); }

void ApiManager::Start() {
    // A second ApiManager destroys its own object and returns before it can take over Instance.
    // The comparison with this keeps the live one from removing itself.
    if (auto* live = Instance.Get(); live && live != this) {
        engine::Destroy(&object());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&object());
}

// The total rises on every call, while a null counter or label leaves that part out. Labels are
// appended in call order, so a repeated request appears repeatedly.
void ApiManager::Count(int* counter, const char* label) {
    ++requestCounter;
    if (counter) ++*counter;
    if (label) requestesInRow.emplace_back(label);
}

// Polls

ApiManager::ResponseTask<VelmorClass::LocalizedPoleClass> ApiManager::GetPoll() {
    Count(&getPollRequest, "GetPoll");
    return Get<VelmorClass::LocalizedPoleClass>(Url("/pole/today"));
}

ApiManager::ResponseTask<VelmorClass::LocalizedPoleClass> ApiManager::GetPoll(int index) {
    // Shares its counter with the call for today's poll; only the label tells the two apart.
    Count(&getPollRequest, "GetPoll with index");
    return Get<VelmorClass::LocalizedPoleClass>(Url(fmt::format("/pole/get/{}", index)));
}

ApiManager::ResponseTask<VelmorClass::LocalizedPoleClass> ApiManager::AnswerThePoll(
    RequestBodies::AnswerPole ans, int pollId) {
    Count(&answerPollRequest, "AnswerThePoll");
    return Post<VelmorClass::LocalizedPoleClass>(Url(fmt::format("/pole/answer/{}", pollId)), ans);
}

namespace {

// Writes the user id into the caller's object. Without a signed-in user the field stays as it was
// and the answer is still sent, with a warning in the log.
void SetSignedInUser(RequestBodies::AnswerOpenPoll& ans) {
    if (GameData::myUser) {
        ans.user = GameData::myUser->id;
    } else {
        engine::Log::Warning("a bonus answer is sent with no signed-in user");
    }
}

}  // namespace

ApiManager::ResponseTask<VelmorClass::LocalizedPoleClass> ApiManager::AnswerOpenPoll(
    RequestBodies::AnswerOpenPoll& ans) {
    Count(&answerOpenPollRequest, "AnswerOpenPoll");
    // Has to come before Post, which serialises ans at once.
    SetSignedInUser(ans);
    return Post<VelmorClass::LocalizedPoleClass>(Url(fmt::format("/pole/open/answer/{}", ans.pole)), ans);
}

ApiManager::ResponseTask<VelmorClass::LocalizedPoleClass> ApiManager::UpdateOpenPoll(
    RequestBodies::AnswerOpenPoll& ans) {
    // Uses the counter and label of AnswerOpenPoll, so first answers and updates are counted
    // together.
    Count(&answerOpenPollRequest, "AnswerOpenPoll");
    SetSignedInUser(ans);
    return Post<VelmorClass::LocalizedPoleClass>(Url("/pole/open/put"), ans);
}

// Of the poll only the id is used, in the address; the relation goes in the body.
ApiManager::ResponseTask<ApiManager::List<VelmorClass::OpenPole>> ApiManager::GetOpenPollAnswer(
    int relationId, const VelmorClass::LocalizedPoleClass& poll) {
    Count(&getOpenPollAnswerRequest, "GetOpenPoll");
    RequestBodies::RelationForGetOpenPoll body{relationId};
    return Post<List<VelmorClass::OpenPole>>(Url(fmt::format("/pole/open/get/{}", poll.id)), body);
}

// Accounts

ApiManager::ResponseTask<VelmorClass::User> ApiManager::CreateUser(const VelmorClass::User& user) {
    Count(&createUserRequest, "CreateUser");
    return Post<VelmorClass::User>(Url("/user/create"), user);
}

ApiManager::ResponseTask<VelmorClass::User> ApiManager::GetUser(int id) {
    Count(&getUserRequest, "GetUser");
    // The id travels in the body of a POST, as in GetRelation, not in the address.
    return Post<VelmorClass::User>(Url("/user/get"), RequestBodies::UserID{id});
}

ApiManager::ResponseTask<VelmorClass::User> ApiManager::GetAppleId(std::string id) {
    // The Apple, Facebook and email lookups raise only the total, without a counter or label of
    // their own.
    Count(nullptr, nullptr);
    return Post<VelmorClass::User>(Url("/user/get/apple"), RequestBodies::AppleId{std::move(id)});
}

ApiManager::ResponseTask<VelmorClass::User> ApiManager::GetFacebookId(std::string id) {
    Count(nullptr, nullptr);
    return Post<VelmorClass::User>(Url("/user/get/facebook"), RequestBodies::FacebookId{std::move(id)});
}

ApiManager::ResponseTask<VelmorClass::User> ApiManager::GetEmailId(std::string id) {
    Count(nullptr, nullptr);
    return Post<VelmorClass::User>(Url("/user/get/email"), RequestBodies::Email{std::move(id)});
}

ApiManager::ResponseTask<VelmorClass::User> ApiManager::UpdateUser(const VelmorClass::User& user) {
    Count(&updateUserRequest, "UpdateUser");
    return Post<VelmorClass::User>(Url(fmt::format("/user/edit/{}", user.id)), user);
}

// Relations

ApiManager::ResponseTask<VelmorClass::Relation> ApiManager::CreateRelation(
    const VelmorClass::Relation& relation) {
    Count(&createRelationRequest, "CreateRelation");
    return Post<VelmorClass::Relation>(Url("/relation/create"), relation);
}

ApiManager::ResponseTask<VelmorClass::Relation> ApiManager::GetRelation(int id) {
    Count(&getRelationRequest, "GetRelation");
    return Post<VelmorClass::Relation>(Url("/relation/get"), RequestBodies::RelationID{id});
}

ApiManager::ResponseTask<VelmorClass::Relation> ApiManager::SearchRelationByCode(std::string code) {
    Count(&searchRelationByCodeRequset, "GetRelationByCode");
    // The code is free text, so PathSegment prepares it for the address; a slash in it would
    // otherwise start another path part. Numeric ids need no such step.
    return Get<VelmorClass::Relation>(Url("/relation/search/" + engine::net::PathSegment(code)));
}

ApiManager::ResponseTask<VelmorClass::Relation> ApiManager::UpdateRelation(
    const VelmorClass::Relation& relation) {
    Count(&updateRelationRequest, "UpdateRelation");
    return Post<VelmorClass::Relation>(Url(fmt::format("/relation/put/{}", relation.id)), relation);
}

// Catalogue

ApiManager::ResponseTask<ApiManager::List<VelmorClass::Vl_Game>> ApiManager::GetPacks() {
    Count(nullptr, nullptr);
    return Get<List<VelmorClass::Vl_Game>>(Url("/game/get/all"));
}

ApiManager::ResponseTask<ApiManager::List<VelmorClass::VL_SUB_category>> ApiManager::GetSubCategory() {
    Count(&getSubCategoryRequest, "GetSub");
    return Get<List<VelmorClass::VL_SUB_category>>(Url("/subcategory/get/all"));
}

ApiManager::ResponseTask<ApiManager::List<VelmorClass::Vl_Game>> ApiManager::GetGamesInSubCategory(int id) {
    Count(&getGamesInSubCategoryRequest, "GetGamesInSubCategory");
    return Get<List<VelmorClass::Vl_Game>>(Url(fmt::format("/game/get/subcategory/{}", id)));
}

ApiManager::ResponseTask<VelmorClass::Vl_Game> ApiManager::GetGame(int id) {
    Count(&getGameRequest, "GetGame");
    return Get<VelmorClass::Vl_Game>(Url(fmt::format("/game/get/{}", id)));
}

ApiManager::ResponseTask<VelmorClass::Vl_DailyCheckIn> ApiManager::GetDailyCheckIn(int id) {
    Count(&getDailyCheckInRequest, "GetDailyCheckIn");
    // Same address as GetGame; only the type the answer is read into differs.
    return Get<VelmorClass::Vl_DailyCheckIn>(Url(fmt::format("/game/get/{}", id)));
}

ApiManager::ResponseTask<VelmorClass::Vl_SubCategoryDetail> ApiManager::SubCategoryDetail(int id) {
    Count(&getSubCategoryDetailRequest, "SubCategoryDetail");
    return Get<VelmorClass::Vl_SubCategoryDetail>(Url(fmt::format("/subcategory/get/{}", id)));
}

ApiManager::ResponseTask<ApiManager::List<VelmorClass::LocalizedQuizz_main>> ApiManager::GetTopics(
    VelmorClass::GetGameFilter filter, int relationshipId) {
    Count(nullptr, nullptr);
    // The filter becomes a path part: unplayed with relation 12 gives /quizz/get/unplayed/12.
    return Get<List<VelmorClass::LocalizedQuizz_main>>(
        Url(fmt::format("/quizz/get/{}/{}", VelmorClass::GetGameFilterName(filter), relationshipId)));
}

// Histories

ApiManager::ResponseTask<ApiManager::List<int>> ApiManager::CompletedGames(int relationId) {
    // Neither this call nor UnCompletedGames goes through Count, so requestCounter does not
    // include them.
    return Get<List<int>>(Url(fmt::format("/history/gamecompleted/relation/{}", relationId)));
}

ApiManager::ResponseTask<ApiManager::List<int>> ApiManager::UnCompletedGames(int relationId) {
    return Get<List<int>>(Url(fmt::format("/history/gameuncompleted/relation/{}", relationId)));
}

ApiManager::ResponseTask<ApiManager::List<VelmorClass::Quizz_history>> ApiManager::GetGamesHistoryDoneUser(
    int userRelation) {
    // GetQuizAnswerList uses the same counter and label, so the numbers cover both.
    Count(&getQuizAnswerListRequest, "GetQuizAnswer");
    return Get<List<VelmorClass::Quizz_history>>(Url(fmt::format("/history/relation/{}", userRelation)));
}

ApiManager::ResponseTask<ApiManager::List<VelmorClass::Quizz_history>> ApiManager::GetQuizAnswerList(
    int gameId, int partnerRelation) {
    Count(&getQuizAnswerListRequest, "GetQuizAnswer");
    // A positive partnerRelation wins: 7 gives 7. For 0 or below the stored relation is used, so
    // id 12 gives 12, and without one the address ends in -1.
    std::string r = partnerRelation > 0    ? std::to_string(partnerRelation)
                    : GameData::myRelation ? std::to_string(GameData::myRelation->id)
                                           : "-1";
    return Get<List<VelmorClass::Quizz_history>>(
        Url(fmt::format("/history/get/game/{}/relation/{}", gameId, r)));
}

ApiManager::ResponseTask<VelmorClass::Quizz_history> ApiManager::CreateQuizHistory(
    const VelmorClass::Quizz_history& quizzHistory) {
    Count(&createQuizHistoryRequest, "CreateQuizHistory");
    // Serialised here rather than in Post, so the logged text is exactly the text that is sent.
    std::string json = engine::json::ToJson(SubmitOf(quizzHistory));
    engine::Log::Info(json);
    return PostHistoryLogged(Url("/history/create"), std::move(json));
}

ApiManager::ResponseTask<VelmorClass::Quizz_history> ApiManager::EditQuizHistory(
    const VelmorClass::Quizz_history& quizzHistory) {
    Count(&editQuizHistoryRequest, "EditQuizHistory");
    // Starts from the fields of a create request and adds the two that SubmitOf leaves out. The id
    // goes into the address as well as the body.
    auto submit = SubmitOf(quizzHistory);
    submit.didItAgain = quizzHistory.didItAgain;
    submit.oldPercentage = quizzHistory.oldPercentage;
    return Post<VelmorClass::Quizz_history>(Url(fmt::format("/history/put/{}", quizzHistory.id)), submit);
}

ApiManager::ResponseTask<ApiManager::List<VelmorClass::DailyCheckIn_history>>
ApiManager::GetDailyCheckInAnswerList(int gameId, int partnerRelation) {
    Count(&getDailyCheckInAnswerListRequest, "GetDailyCheckInAnswerList");
    // Falls back differently from GetQuizAnswerList: the relation comes from the user's data
    // instead of myRelation, and the last resort is 0 instead of -1. With partnerRelation -1 and a
    // relation of 12 in the data, r becomes 12.
    int r = partnerRelation;
    if (r <= 0) {
        // Cleared first so that a negative argument cannot reach the address when there is no user
        // data.
        r = 0;
        if (GameData::myUser && GameData::myUser->data) {
            r = GameData::myUser->data->relation;
        } else {
            engine::Log::Warning("check-in answers asked for with no signed-in user; using relation 0");
        }
    }
    return Get<List<VelmorClass::DailyCheckIn_history>>(
        Url(fmt::format("/history/get/game/{}/relation/{}", gameId, r)));
}

ApiManager::ResponseTask<VelmorClass::DailyCheckIn_history> ApiManager::CreateDailyCheckInHistory(
    const VelmorClass::DailyCheckIn_history& h) {
    Count(&createDailyCheckInHistoryRequest, "CreateDailyyCheckInHistory");
    engine::Log::Info("Create history");
    // Posts to the same address as CreateQuizHistory but serialises the history itself, without a
    // reduced copy like the one SubmitOf makes.
    return Post<VelmorClass::DailyCheckIn_history>(Url("/history/create"), h);
}

ApiManager::ResponseTask<VelmorClass::DailyCheckIn_history> ApiManager::EditDailyCheckInHistory(
    const VelmorClass::DailyCheckIn_history& h) {
    Count(&editDailyCheckInHistoryRequest, "EditDailyCheckInHistory");
    // The address is shared with EditQuizHistory, and h.id selects the entry to change.
    return Post<VelmorClass::DailyCheckIn_history>(Url(fmt::format("/history/put/{}", h.id)), h);
}

// The address is passed on as given, without going through Url. It is logged first because the
// call then moves it away.
ApiManager::ResponseTask<engine::media::Texture> ApiManager::GetImage(std::string url) {
    Count(nullptr, nullptr);
    engine::Log::Info(url);
    return HttpUtility::GetTextureAsync(std::move(url));
}

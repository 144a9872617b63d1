#pragma once
// The REST client of the maker's service: one asynchronous operation per service call, each
// completing with the transport's HttpResponse<T> unchanged. No login state, no cache, no retry.
// It also carries the senders of result cards into the chat (app/chat/ApiManagerChat.cpp: they
// open the chat page).
#include <optional>
#include <string>
#include <vector>

#include "app/core/ChatCards.h"
#include "app/core/HttpResponse.h"
#include "app/core/RequestBodies.h"
#include "app/core/VelmorClass.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

class ApiManager : public engine::Behaviour {
  public:
    template <class T>
    using ResponseTask = engine::Task<HttpResponse<T>>;
    template <class T>
    using List = std::vector<T>;

    static inline engine::Handle<ApiManager> Instance;

    // The service's base URL, ending in "/velmor" (a setting).
    std::string endpoint;
    int requestCounter = 0;
    int createUserRequest = 0;
    int createRelationRequest = 0;
    int updateUserRequest = 0;
    int getUserRequest = 0;
    int getRelationRequest = 0;
    int updateRelationRequest = 0;
    int searchRelationByCodeRequset = 0;
    int getPollRequest = 0;
    int answerPollRequest = 0;
    int answerOpenPollRequest = 0;
    int getOpenPollAnswerRequest = 0;
    int getSubCategoryRequest = 0;
    int getGamesInSubCategoryRequest = 0;
    int getGameRequest = 0;
    int getDailyCheckInRequest = 0;
    int getSubCategoryDetailRequest = 0;
    int createQuizHistoryRequest = 0;
    int createDailyCheckInHistoryRequest = 0;
    int getDailyCheckInAnswerListRequest = 0;
    int editDailyCheckInHistoryRequest = 0;
    int getQuizAnswerListRequest = 0;
    int editQuizHistoryRequest = 0;
    std::vector<std::string> requestesInRow;

    void Awake() override;
    // The first instance stays for the whole run; a later one (a reloaded scene) removes itself.
    void Start() override;

    // Polls
    ResponseTask<VelmorClass::LocalizedPoleClass> GetPoll();
    ResponseTask<VelmorClass::LocalizedPoleClass> GetPoll(int index);
    ResponseTask<VelmorClass::LocalizedPoleClass> AnswerThePoll(RequestBodies::AnswerPole ans, int pollId);
    // Both set ans.user to the signed-in user's id first; the caller's record keeps it.
    ResponseTask<VelmorClass::LocalizedPoleClass> AnswerOpenPoll(RequestBodies::AnswerOpenPoll& ans);
    ResponseTask<VelmorClass::LocalizedPoleClass> UpdateOpenPoll(RequestBodies::AnswerOpenPoll& ans);
    ResponseTask<List<VelmorClass::OpenPole>> GetOpenPollAnswer(int relationId,
                                                                const VelmorClass::LocalizedPoleClass& poll);

    // Accounts
    ResponseTask<VelmorClass::User> CreateUser(const VelmorClass::User& user);
    ResponseTask<VelmorClass::User> GetUser(int id);
    ResponseTask<VelmorClass::User> GetAppleId(std::string id);
    ResponseTask<VelmorClass::User> GetFacebookId(std::string id);
    ResponseTask<VelmorClass::User> GetEmailId(std::string id);
    ResponseTask<VelmorClass::User> UpdateUser(const VelmorClass::User& user);

    // Relations
    ResponseTask<VelmorClass::Relation> CreateRelation(const VelmorClass::Relation& relation);
    ResponseTask<VelmorClass::Relation> GetRelation(int id);
    // The code goes into the path as one percent-encoded segment.
    ResponseTask<VelmorClass::Relation> SearchRelationByCode(std::string code);
    ResponseTask<VelmorClass::Relation> UpdateRelation(const VelmorClass::Relation& relation);

    // Catalogue
    ResponseTask<List<VelmorClass::Vl_Game>> GetPacks();
    ResponseTask<List<VelmorClass::VL_SUB_category>> GetSubCategory();
    ResponseTask<List<VelmorClass::Vl_Game>> GetGamesInSubCategory(int id);
    ResponseTask<VelmorClass::Vl_Game> GetGame(int id);
    ResponseTask<VelmorClass::Vl_DailyCheckIn> GetDailyCheckIn(int id);
    ResponseTask<VelmorClass::Vl_SubCategoryDetail> SubCategoryDetail(int id);
    ResponseTask<List<VelmorClass::LocalizedQuizz_main>> GetTopics(VelmorClass::GetGameFilter filter,
                                                                   int relationshipId);

    // Histories
    ResponseTask<List<int>> CompletedGames(int relationId);
    ResponseTask<List<int>> UnCompletedGames(int relationId);
    ResponseTask<List<VelmorClass::Quizz_history>> GetGamesHistoryDoneUser(int userRelation);
    ResponseTask<List<VelmorClass::Quizz_history>> GetQuizAnswerList(int gameId, int partnerRelation);
    ResponseTask<VelmorClass::Quizz_history> CreateQuizHistory(
        const VelmorClass::Quizz_history& quizzHistory);
    ResponseTask<VelmorClass::Quizz_history> EditQuizHistory(const VelmorClass::Quizz_history& quizzHistory);
    ResponseTask<List<VelmorClass::DailyCheckIn_history>> GetDailyCheckInAnswerList(int gameId,
                                                                                    int partnerRelation);
    ResponseTask<VelmorClass::DailyCheckIn_history> CreateDailyCheckInHistory(
        const VelmorClass::DailyCheckIn_history& h);
    ResponseTask<VelmorClass::DailyCheckIn_history> EditDailyCheckInHistory(
        const VelmorClass::DailyCheckIn_history& h);

    // A picture download (no service call).
    ResponseTask<engine::media::Texture> GetImage(std::string url);

    // Result cards (app/chat/ApiManagerChat.cpp): build the card and hand it to the chat at once.
    void SendJsonToChat(int senderId, std::string type, std::string title, std::string bonus,
                        std::string body, std::string myAnswer, std::string partnerAnswer, int myAnswerIndex,
                        int partnerAnswerIndex, std::string myBonus, std::string partnerBonus,
                        std::string currentPollDate, std::string toDayPoleJson,
                        std::optional<ChatCards::TopicData> currentTopic = std::nullopt);
    void SendGameToChat(int senderId, std::string type, ChatCards::TopicData currentTopic, std::string title,
                        bool iDid, bool partnerDid, int topicId, int myAnswer, int partnerAnswer);
    void SendDailyPollToChat(int senderId, std::string type, ChatCards::TopicData currentTopic,
                             std::string title, bool iDid, bool partnerDid, int topicId, int myAnswer,
                             int partnerAnswer);

  private:
    void Count(int* counter, const char* label);
    std::string Url(const std::string& path) const { return endpoint + path; }
    // Makes sure the chat page exists; false when there is still no chat controller.
    bool EnsureChatPage();
    void HandCardToChat(const ChatCards::ChatShareData& card, bool logIt);
};

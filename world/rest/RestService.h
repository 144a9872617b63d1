#pragma once
// The maker's REST service under "/velmor": accounts, relations, daily polls with their votes and
// bonus answers, the game catalogue with its topics, and the couples' game and check-in histories.
// Each record is stored as the JSON document it arrived as; the ids and codes it is looked up by
// sit in indexed columns beside it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "world/Service.h"
#include "world/WorldClock.h"
#include "world/rest/HistoryLists.h"
#include "world/rest/JsonBody.h"

namespace world {

class Database;
using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

class RestService : public Service {
  public:
    static constexpr const char* kPrefix = "/velmor";
    // The code a retired relation carries; no search ever matches it.
    static constexpr const char* kRetiredCode = "xxxxxx";

    std::string Name() const override { return "rest"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;

    // The service's calendar ("pole/today", the dates it stamps on records).
    WorldClock& clock() { return clock_; }

    // Stored documents of one table ("users", "relations", "polls", "poll_votes", "open_answers",
    // "games", "subcategories", "histories"), in id order; nothing for an unknown table.
    std::vector<rest::Json> Records(const std::string& table);
    std::optional<rest::Json> Record(const std::string& table, int64_t id);

  private:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    void CreateSchema();
    void SeedIfEmpty();
    void RegisterAccounts(httplib::Server& server);
    void RegisterRelations(httplib::Server& server);
    void RegisterPolls(httplib::Server& server);
    void RegisterCatalogue(httplib::Server& server);
    void RegisterHistories(httplib::Server& server);
    void RegisterAdmin(httplib::Server& server);

    // A fresh pairing code no live relation holds; called inside the creating transaction.
    std::string NewPairCode();
    // Inserts a row of `table` ("users", "relations") through `insertSql` (its indexed columns,
    // the document '{}'), then stores `body` as its document with the new id first, the creation
    // date and `extra`'s members; returns the stored text. Inside the caller's transaction.
    std::string InsertDocument(const char* table, const char* insertSql, const std::vector<Value>& columns,
                               const rest::Json& body, const rest::Json& extra = rest::Json::object());
    std::optional<std::string> UserProblem(const rest::Json& body) const;
    std::optional<rest::Json> FindUserBy(const char* column, const std::string& value);
    std::optional<rest::Json> PollById(int64_t id);
    std::optional<rest::Json> TodayPoll();
    std::string AllGames();
    // A playable game's entry in the topic list, as answered, by game id.
    struct QuizEntry {
        int64_t id;
        std::string text;
    };
    std::shared_ptr<const std::vector<QuizEntry>> QuizEntries();

    Database& db() { return *db_; }

    Database* db_ = nullptr;
    std::string contentDir_;
    bool admin_ = false;
    WorldClock clock_;
    // The whole game list, the largest answer; no request writes the catalogue, so it is built
    // once per seeding.
    std::mutex catalogueMutex_;
    std::optional<std::string> allGames_;
    std::shared_ptr<const std::vector<QuizEntry>> quizEntries_;
    // Each relation's game histories as last answered, mended after a write.
    HistoryLists historyLists_;
    std::mutex rngMutex_;
    std::mt19937_64 rng_{std::random_device{}()};
};

namespace rest {

// "[doc,doc,...]" from stored document texts, without reparsing them.
std::string JoinDocuments(const std::vector<std::string>& docs);
// A copy of `doc` with "id" first, set to `id`.
Json WithIdFirst(const Json& doc, int64_t id);

}  // namespace rest

}  // namespace world

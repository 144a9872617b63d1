#pragma once
// A thin SQLite wrapper: prepared statements only (values are always bound, never spliced into
// SQL), one transaction per request's writes, and the database file given by the caller
// (":memory:" for tests). Each distinct SQL text is prepared once on the connection and reused.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace world {

using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

struct Row {
    std::vector<Value> columns;
    int64_t Int(size_t i) const;
    std::string Text(size_t i) const;
    bool IsNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(columns.at(i)); }
};

class Database {
  public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a statement with bound parameters; returns the rows it produced.
    std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params = {});
    // Runs a statement with bound parameters; returns the number of rows changed.
    int Execute(std::string_view sql, const std::vector<Value>& params = {});
    // Runs a statement whose first column holds JSON texts; returns them as one JSON list
    // "[text,text,...]", read straight from the rows.
    std::string QueryJsonList(std::string_view sql, const std::vector<Value>& params = {});
    std::optional<Row> QueryOne(std::string_view sql, const std::vector<Value>& params = {});
    int64_t LastInsertId() const;
    // Runs schema text (several statements, no parameters): only for the services' own DDL.
    void ExecScript(const std::string& sql);

    // Everything done through the database while it lives is one transaction; it commits in
    // Commit() and rolls back when dropped uncommitted. Holds the database's lock meanwhile.
    class Transaction {
      public:
        explicit Transaction(Database& db);
        ~Transaction();
        void Commit();

      private:
        Database& db_;
        std::unique_lock<std::recursive_mutex> lock_;
        bool done_ = false;
    };

    const std::string& path() const { return path_; }
    std::recursive_mutex& mutex() { return mutex_; }

  private:
    // The connection's prepared statement for this SQL text, prepared on first use.
    sqlite3_stmt* Prepared(std::string_view sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::string path_;
    std::recursive_mutex mutex_;
};

// Raised for SQLite failures; services turn it into a 500 answer.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace world

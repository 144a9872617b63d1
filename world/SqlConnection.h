#pragma once
// One SQLite connection and the statements prepared on it: each distinct SQL text is prepared
// once and reused. Not thread-safe: one thread uses a connection at a time (world::Database
// hands them out).
#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace world {

// Raised for SQLite failures; services turn it into a 500 answer.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlConnection {
  public:
    // Opens (or creates) the database file; throws DatabaseError when it cannot.
    explicit SqlConnection(const std::string& file);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // The connection's prepared statement for this SQL text, prepared on first use.
    sqlite3_stmt* Prepared(std::string_view sql);
    // Runs schema or control text (several statements, no parameters).
    void Exec(const std::string& sql);
    sqlite3* handle() const { return db_; }

  private:
    // Looked up by the caller's text as it is, without copying it into a string first.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

}  // namespace world

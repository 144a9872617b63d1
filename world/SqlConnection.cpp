/*
 * Opens a SQLite file and keeps one compiled statement per SQL text until the connection is
 * destroyed. Failures to open, prepare or run a script are thrown as DatabaseError.
 */
#include "world/SqlConnection.h"

namespace world {

SqlConnection::SqlConnection(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message, so the text is copied
        // before the close. The destructor does not run when a constructor throws, hence the close
        // by hand.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + file + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    // Pages are read through a mapping of the file, shared by every connection, rather than
    // copied into each connection's own cache.
    Exec("PRAGMA mmap_size=268435456;");
}

SqlConnection::~SqlConnection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    if (db_) sqlite3_close_v2(db_);
}

sqlite3_stmt* SqlConnection::Prepared(std::string_view sql) {
    // The map keeps ownership, so callers must not finalize the statement. It comes back as its
    // last user left it: nothing is reset or unbound here.
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
}

void SqlConnection::Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw DatabaseError("script failed: " + msg);
    }
}

}  // namespace world

#include "world/Database.h"

#include <stdexcept>

namespace world {

int64_t Row::Int(size_t i) const {
    const auto& v = columns.at(i);
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) return std::stoll(*s);
    return 0;
}

std::string Row::Text(size_t i) const {
    const auto& v = columns.at(i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

Database::Database(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

Database::~Database() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    if (db_) sqlite3_close_v2(db_);
}

namespace {

// Leaves a reused statement ready for its next use: reset, and no value kept bound.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Value>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        int idx = static_cast<int>(i + 1);
        int rc = std::visit(
            [&](auto&& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    return sqlite3_bind_null(stmt, idx);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return sqlite3_bind_int64(stmt, idx, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(stmt, idx, v);
                } else {
                    return sqlite3_bind_text(stmt, idx, v.data(), static_cast<int>(v.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            params[i]);
        if (rc != SQLITE_OK) throw DatabaseError(std::string("bind failed: ") + sqlite3_errmsg(db));
    }
}

}  // namespace

sqlite3_stmt* Database::Prepared(std::string_view sql) {
    auto it = statements_.find(std::string(sql));
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
}

std::vector<Row> Database::Query(std::string_view sql, const std::vector<Value>& params) {
    std::lock_guard lock(mutex_);
    Statement s{Prepared(sql)};
    Bind(db_, s.stmt, params);
    std::vector<Row> rows;
    while (true) {
        int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(db_));
        Row row;
        int n = sqlite3_column_count(s.stmt);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s.stmt, i)) {
                case SQLITE_INTEGER:
                    row.columns.emplace_back(static_cast<int64_t>(sqlite3_column_int64(s.stmt, i)));
                    break;
                case SQLITE_FLOAT:
                    row.columns.emplace_back(sqlite3_column_double(s.stmt, i));
                    break;
                case SQLITE_NULL:
                    row.columns.emplace_back(nullptr);
                    break;
                default: {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i));
                    int len = sqlite3_column_bytes(s.stmt, i);
                    row.columns.emplace_back(std::string(t ? t : "", static_cast<size_t>(len)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Database::QueryJsonList(std::string_view sql, const std::vector<Value>& params) {
    std::lock_guard lock(mutex_);
    Statement s{Prepared(sql)};
    Bind(db_, s.stmt, params);
    std::string out = "[";
    while (true) {
        int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(db_));
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        int len = sqlite3_column_bytes(s.stmt, 0);
        if (out.size() > 1) out += ',';
        out.append(t ? t : "", static_cast<size_t>(len));
    }
    out += ']';
    return out;
}

int Database::Execute(std::string_view sql, const std::vector<Value>& params) {
    std::lock_guard lock(mutex_);
    Query(sql, params);
    return sqlite3_changes(db_);
}

std::optional<Row> Database::QueryOne(std::string_view sql, const std::vector<Value>& params) {
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void Database::ExecScript(const std::string& sql) {
    std::lock_guard lock(mutex_);
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw DatabaseError("script failed: " + msg);
    }
}

Database::Transaction::Transaction(Database& db) : db_(db), lock_(db.mutex_) {
    db_.ExecScript("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.ExecScript("ROLLBACK");
        } catch (...) {
        }
    }
}

void Database::Transaction::Commit() {
    db_.ExecScript("COMMIT");
    done_ = true;
}

}  // namespace world

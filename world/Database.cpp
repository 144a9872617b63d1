/*
 * Runs SQL over one writing connection and a pool of read-only ones. Run picks the connection: a
 * reading statement takes a pooled reader unless this thread already holds the writer, and
 * anything else waits for the WriterLock. On the writer, each statement is wrapped in a Journaled
 * guard so the journal learns which rows changed, and generation_ is moved so that cached answers
 * can be seen to be old. Transaction holds the same re-entrant lock from BEGIN to COMMIT or
 * ROLLBACK, which is why calls made inside it see their own writes.
 */
#include "world/Database.h"

#include <atomic>
#include <filesystem>
#include <random>

#include <unistd.h>

namespace world {

// Null reads as 0 and a double loses its fraction, so 2.9 gives 2. Text is parsed, and std::stoll
// throws when it does not start with a number or does not fit; an index past the last column
// throws too.
int64_t Row::Int(size_t i) const {
    const auto& v = columns.at(i);
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) return std::stoll(*s);
    return 0;
}

// Null reads as empty text, and a double always gets six decimals: 1.5 becomes "1.500000".
std::string Row::Text(size_t i) const {
    const auto& v = columns.at(i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

namespace {

// Idle reader connections kept for the next reads; more are closed when they come back.
constexpr size_t kIdleReaders = 16;

// A fresh file for a database that lives only as long as its process: in-memory databases cannot
// be shared between connections without giving up reading while a write is under way.
std::string TemporaryFile() {
    // The process id keeps processes apart and the counter keeps databases within one process
    // apart; the random number helps when an earlier process with the same id left its file
    // behind.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto name = "velmor-world-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(rd()) + ".db";
    return (std::filesystem::temp_directory_path() / name).string();
}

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
        // SQLite numbers parameters from 1, the vector from 0.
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
                    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so params
                    // must stay alive and unchanged until the statement has been stepped and its
                    // bindings cleared.
                    return sqlite3_bind_text(stmt, idx, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
                }
            },
            params[i]);
        if (rc != SQLITE_OK) throw DatabaseError(std::string("bind failed: ") + sqlite3_errmsg(db));
    }
}

// Steps a statement to its next row: true for a row, false when done.
bool Step(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(db));
}

std::vector<Row> ReadRows(sqlite3* db, sqlite3_stmt* stmt) {
    std::vector<Row> rows;
    while (Step(db, stmt)) {
        Row row;
        int n = sqlite3_column_count(stmt);
        row.columns.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    row.columns.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
                    break;
                case SQLITE_FLOAT:
                    row.columns.emplace_back(sqlite3_column_double(stmt, i));
                    break;
                case SQLITE_NULL:
                    row.columns.emplace_back(nullptr);
                    break;
                default: {
                    // Blobs come this way as well as text. The length is asked for after the text,
                    // since fetching it may convert the value, and it keeps zero bytes inside the
                    // value. The copy is needed because the pointer dies at the next step.
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    int len = sqlite3_column_bytes(stmt, i);
                    row.columns.emplace_back(std::string(t ? t : "", static_cast<size_t>(len)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Around a statement or script on the writing connection: the journal hears what ran once it is
// done (its statement reset, so a commit it made has happened), even when it failed half-way.
struct Journaled {
    ChangeJournal& journal;
    sqlite3* db;
    std::string_view sql;
    Journaled(ChangeJournal& j, sqlite3* d, std::string_view s) : journal(j), db(d), sql(s) {
        journal.BeforeWrite(db);
    }
    ~Journaled() { journal.AfterWrite(db, sql); }
    Journaled(const Journaled&) = delete;
    Journaled& operator=(const Journaled&) = delete;
};

}  // namespace

Database::Database(const std::string& path) : path_(path), file_(path) {
    if (path.empty() || path == ":memory:") {
        file_ = TemporaryFile();
        temporary_ = true;
    }
    writer_ = std::make_unique<SqlConnection>(file_);
    // A temporary database is gone with the process, so waiting for the disk buys nothing.
    writer_->Exec(temporary_ ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA foreign_keys=ON;"
                             : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    journal_.Attach(writer_->handle());
}

Database::~Database() {
    // All connections close before the files are removed. The writer is closed here, while
    // journal_ still exists, because its hooks hold a pointer to the journal.
    idleReaders_.clear();
    writer_.reset();
    if (temporary_) {
        // With an error code, a file that is not there, such as a -wal already cleaned up, does
        // not throw out of the destructor.
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_ + suffix, ec);
    }
}

Database::WriterLock::WriterLock(Database& db) : db_(db) {
    db_.writerMutex_.lock();
    // Only the outermost lock sets the owner. An Execute inside a Transaction takes depth_ from 1
    // to 2 and back to 1, and the thread stays the owner throughout.
    if (db_.depth_++ == 0) db_.owner_.store(std::this_thread::get_id(), std::memory_order_release);
}

Database::WriterLock::~WriterLock() {
    // Cleared before the unlock; afterwards it could wipe out the id of the thread that got the
    // writer next.
    if (--db_.depth_ == 0) db_.owner_.store(std::thread::id(), std::memory_order_release);
    db_.writerMutex_.unlock();
}

std::unique_ptr<SqlConnection> Database::TakeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
    }
    // Opened outside the mutex, so a slow open does not hold up threads that could take an idle
    // reader.
    auto reader = std::make_unique<SqlConnection>(file_);
    // A reader never writes: a statement that would is sent to the writer instead.
    reader->Exec("PRAGMA query_only=1;");
    return reader;
}

void Database::ReturnReader(std::unique_ptr<SqlConnection> reader) {
    std::lock_guard lock(readersMutex_);
    if (idleReaders_.size() < kIdleReaders) idleReaders_.push_back(std::move(reader));
}

template <class F>
auto Database::Run(std::string_view sql, const std::vector<Value>& params, F&& read) {
    // Reliable without the mutex: only this thread ever stores its own id or clears it, so another
    // thread's change cannot alter the answer.
    if (!HoldsWriter()) {
        // Gives the reader back on every way out, exceptions included. It is declared before the
        // Statement, so the statement is reset before another thread can be handed the connection.
        struct Lease {
            Database& db;
            std::unique_ptr<SqlConnection> reader;
            ~Lease() {
                if (reader) db.ReturnReader(std::move(reader));
            }
        } lease{*this, TakeReader()};
        sqlite3_stmt* stmt = lease.reader->Prepared(sql);
        // A statement that writes, such as an INSERT with RETURNING, falls through: the lease ends
        // with this block, so no reader is held while waiting for the writer.
        if (sqlite3_stmt_readonly(stmt)) {
            Statement s{stmt};
            Bind(lease.reader->handle(), stmt, params);
            return read(lease.reader->handle(), stmt);
        }
    }
    WriterLock lock(*this);
    // The order of these locals matters. They are destroyed in reverse, so the statement is reset
    // first, then the journal hears of it, and the lock is let go last.
    Journaled journaled(journal_, writer_->handle(), sql);
    Statement s{writer_->Prepared(sql)};
    Bind(writer_->handle(), s.stmt, params);
    // Moves the count even when read throws or the statement changed nothing; a needless move
    // merely makes a kept answer look old.
    struct Moved {
        std::atomic<uint64_t>& generation;
        ~Moved() { generation.fetch_add(1, std::memory_order_acq_rel); }
    } moved{generation_};
    return read(writer_->handle(), s.stmt);
}

std::vector<Row> Database::Query(std::string_view sql, const std::vector<Value>& params) {
    return Run(sql, params, ReadRows);
}

std::string Database::QueryJsonList(std::string_view sql, const std::vector<Value>& params) {
    return Run(sql, params, [](sqlite3* db, sqlite3_stmt* stmt) {
        // The list is built in the answer itself, sized from this thread's last long list so it
        // seldom grows, and handed out without a copy.
        thread_local size_t lastSize = 0;
        std::string out;
        // The cap of 64 MiB keeps one huge list from making later calls on this thread reserve as
        // much.
        out.reserve(std::min<size_t>(lastSize, 64u << 20));
        out += '[';
        while (Step(db, stmt)) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            int len = sqlite3_column_bytes(stmt, 0);
            if (out.size() > 1) out += ',';
            out.append(t ? t : "", static_cast<size_t>(len));
        }
        out += ']';
        lastSize = out.size();
        return out;
    });
}

std::string Database::QueryJsonList(std::string_view sql, const std::vector<Value>& params,
                                    std::vector<ListItem>& items) {
    items.clear();
    return Run(sql, params, [&items](sqlite3* db, sqlite3_stmt* stmt) {
        std::string out = "[";
        while (Step(db, stmt)) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const size_t len = static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
            if (out.size() > 1) out += ',';
            // Noted after the comma and before the text. Rows (7, "{}") and (9, "[1]") give
            // "[{},[1]]" with offsets 1 and 4 and lengths 2 and 3.
            items.push_back({sqlite3_column_int64(stmt, 0), out.size(), len});
            out.append(t ? t : "", len);
        }
        out += ']';
        return out;
    });
}

int Database::Execute(std::string_view sql, const std::vector<Value>& params) {
    WriterLock lock(*this);
    Journaled journaled(journal_, writer_->handle(), sql);
    Statement s{writer_->Prepared(sql)};
    Bind(writer_->handle(), s.stmt, params);
    // Any rows the statement returns are stepped over, because it has to reach its end to be
    // complete.
    while (Step(writer_->handle(), s.stmt)) {
    }
    // Read while the lock is held, before another write can replace it. SQLite sets this count for
    // INSERT, UPDATE and DELETE only; after other statements it still shows the last of those.
    const int changed = sqlite3_changes(writer_->handle());
    generation_.fetch_add(1, std::memory_order_acq_rel);
    return changed;
}

std::optional<Row> Database::QueryOne(std::string_view sql, const std::vector<Value>& params) {
    // All the rows are read and the rest dropped, so a query that may match many should carry its
    // own LIMIT.
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// The value belongs to the shared writing connection, so ask for it inside the Transaction that
// made the insert.
int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(writer_->handle()); }

void Database::ExecScript(const std::string& sql) {
    WriterLock lock(*this);
    Journaled journaled(journal_, writer_->handle(), sql);
    writer_->Exec(sql);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

// The lock is taken before BEGIN runs and is released again if BEGIN throws. IMMEDIATE claims
// SQLite's write lock at once rather than at the first write.
Database::Transaction::Transaction(Database& db) : db_(db), lock_(db) { db_.ExecScript("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    if (!done_) {
        try {
            // lock_ is a member and outlives this body, so the rollback still runs under the lock.
            // A destructor must not throw, hence the empty catch.
            db_.ExecScript("ROLLBACK");
        } catch (...) {
        }
    }
}

void Database::Transaction::Commit() {
    db_.ExecScript("COMMIT");
    // Reached only if COMMIT succeeded; when it throws, the destructor still tries to roll back.
    done_ = true;
}

}  // namespace world

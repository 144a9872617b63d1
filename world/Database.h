#pragma once
// A thin SQLite wrapper: prepared statements only (values are always bound, never spliced into
// SQL), one transaction per request's writes, and the database file given by the caller
// (":memory:" for tests: a temporary file that lives as long as the database).
//
// Writes go through one connection, one writer at a time. Reads run in parallel, each on a
// connection of its own from a pool (the WAL journal lets them read the last committed state
// while a write is under way), except on a thread that is inside a transaction or a write: its
// reads go through the writing connection, so they see what it has written so far.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "world/ChangeJournal.h"
#include "world/SqlConnection.h"

namespace world {

using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

struct Row {
    std::vector<Value> columns;
    int64_t Int(size_t i) const;
    std::string Text(size_t i) const;
    bool IsNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(columns.at(i)); }
};

class Database {
  private:
    // Holds the writing connection for the calling thread (re-entrant on that thread).
    class WriterLock {
      public:
        explicit WriterLock(Database& db);
        ~WriterLock();
        WriterLock(const WriterLock&) = delete;
        WriterLock& operator=(const WriterLock&) = delete;

      private:
        Database& db_;
    };

  public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a statement with bound parameters; returns the rows it produced.
    std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params = {});
    // Runs a statement with bound parameters on the writing connection; returns the number of
    // rows changed.
    int Execute(std::string_view sql, const std::vector<Value>& params = {});
    // Runs a statement whose first column holds JSON texts; returns them as one JSON list
    // "[text,text,...]", read straight from the rows.
    std::string QueryJsonList(std::string_view sql, const std::vector<Value>& params = {});
    // A list as QueryJsonList makes it, from a statement whose first column is a row id and second
    // a JSON text, and where each row's text lies in it.
    struct ListItem {
        int64_t id = 0;
        size_t offset = 0, length = 0;
    };
    std::string QueryJsonList(std::string_view sql, const std::vector<Value>& params,
                              std::vector<ListItem>& items);
    std::optional<Row> QueryOne(std::string_view sql, const std::vector<Value>& params = {});
    int64_t LastInsertId() const;
    // Runs schema text (several statements, no parameters): only for the services' own DDL.
    void ExecScript(const std::string& sql);

    // Everything done through the database on this thread while it lives is one transaction; it
    // commits in Commit() and rolls back when dropped uncommitted. Holds the writing connection
    // meanwhile; other threads go on reading what was committed before it.
    class Transaction {
      public:
        explicit Transaction(Database& db);
        ~Transaction();
        void Commit();

      private:
        Database& db_;
        WriterLock lock_;
        bool done_ = false;
    };

    const std::string& path() const { return path_; }

    // Moves after every write outside a transaction and after every commit, once readers can see
    // it: an answer read while the count stood where it stands now is still what the rows hold.
    uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }

    // Rows written since a mark, for answers kept in memory that are mended rather than read
    // again (see ChangeJournal): read the mark before reading the rows an answer is made of.
    uint64_t ChangeMark() const { return journal_.Mark(); }
    uint64_t ChangeEnd() const { return journal_.End(); }
    std::optional<ChangeJournal::Changes> ChangedRows(std::string_view table, uint64_t mark) const {
        return journal_.Since(table, mark);
    }

  private:
    // Runs `sql` with `params` and hands the stepped statement to `read`: on a reader connection
    // when the statement only reads and this thread holds no write, else on the writer.
    template <class F>
    auto Run(std::string_view sql, const std::vector<Value>& params, F&& read);
    bool HoldsWriter() const { return owner_.load(std::memory_order_acquire) == std::this_thread::get_id(); }
    std::unique_ptr<SqlConnection> TakeReader();
    void ReturnReader(std::unique_ptr<SqlConnection> reader);

    std::string path_;
    std::string file_;        // what is opened: path_, or the temporary file standing for ":memory:"
    bool temporary_ = false;  // file_ is removed with the database
    std::unique_ptr<SqlConnection> writer_;
    std::recursive_mutex writerMutex_;
    std::atomic<std::thread::id> owner_{};  // the thread holding the writer
    int depth_ = 0;                         // its WriterLocks, under writerMutex_
    std::atomic<uint64_t> generation_{0};
    ChangeJournal journal_;  // of the writer's changes
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqlConnection>> idleReaders_;
};

}  // namespace world

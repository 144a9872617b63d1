#pragma once
// Which rows the writing connection changed, in the order their writes were committed, so that an
// answer kept in memory can be mended row by row instead of read again whole.
//
// Positions count what was recorded. A change is recorded as its transaction commits (just before
// readers can see it) and the mark moves past it once the write is done, so every change before
// the mark is visible to a reader that starts after reading it, and a change a reader can see is
// recorded by the time that reader looks. Where the journal cannot name the rows a write changed
// (a table emptied at once, rows replaced by a conflict, schema text) it records that it does not
// know, and a reader asking across that point is told so.
#include <sqlite3.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace world {

class ChangeJournal {
  public:
    // The rows of one table changed from a position on, and the position the journal had reached.
    struct Changes {
        std::vector<int64_t> rows;
        uint64_t end = 0;
    };

    // Listens to the writing connection's changes, commits and rollbacks.
    void Attach(sqlite3* writer);

    // Around each statement or script run on the writing connection, on the thread that runs it.
    void BeforeWrite(sqlite3* writer);
    // `sql` is what ran; the journal notes a loss when it cannot vouch for the rows it changed.
    void AfterWrite(sqlite3* writer, std::string_view sql);

    // A position before which every recorded change is visible to readers.
    uint64_t Mark() const;
    // How far the journal has recorded.
    uint64_t End() const;
    // The rows of `table` changed at or after `mark` (some perhaps not committed yet); nullopt when
    // the journal cannot tell: it has let go of that part, or rows changed that it cannot name.
    std::optional<Changes> Since(std::string_view table, uint64_t mark) const;

  private:
    // A changed row; an empty table stands for changes the journal cannot name, and kWholeTable
    // for a table whose changed rows it cannot name.
    struct Entry {
        std::string table;
        int64_t row = 0;
    };
    static constexpr int64_t kWholeTable = INT64_MIN;

    static void OnUpdate(void* self, int op, const char* database, const char* table, sqlite3_int64 row);
    static int OnCommit(void* self);
    static void OnRollback(void* self);
    void Record(std::vector<Entry>& entries);

    // The writing thread's own state (the writer is held by one thread at a time).
    std::vector<Entry> pending_;        // changes of the transaction under way
    std::vector<std::string> touched_;  // tables the statement under way changed
    uint64_t reported_ = 0;             // rows the connection has named so far
    uint64_t reportedBefore_ = 0, totalBefore_ = 0;

    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    uint64_t first_ = 0;    // position of entries_.front()
    uint64_t settled_ = 0;  // the mark
};

}  // namespace world

/*
 * Keeps a bounded log of the rows the writing connection changed, in commit order. SQLite's hooks
 * gather rows in pending_ on the writing thread, and the commit hook moves them under the mutex
 * into entries_, which readers search through Since. BeforeWrite and AfterWrite must bracket each
 * statement: they compare SQLite's own change count with the rows the hooks named, and log a loss
 * where the two disagree.
 */
#include "world/ChangeJournal.h"

#include <algorithm>
#include <cctype>

namespace world {

namespace {

// Changes kept for readers that are behind; one further back is told the journal cannot say.
constexpr size_t kEntriesKept = 8192;

// Skips leading white space only: "  insert into t" gives "INSERT", while text that opens with a
// comment gives an empty word and so counts as an unknown kind.
std::string FirstWord(std::string_view sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word;
}

// Finds the word anywhere, regardless of case, even inside a column name or a literal. A false hit
// costs readers a full read, never a missed change.
bool Mentions(std::string_view sql, std::string_view word) {
    auto it = std::search(sql.begin(), sql.end(), word.begin(), word.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
    return it != sql.end();
}

}  // namespace

void ChangeJournal::Attach(sqlite3* writer) {
    sqlite3_update_hook(writer, &ChangeJournal::OnUpdate, this);
    sqlite3_commit_hook(writer, &ChangeJournal::OnCommit, this);
    sqlite3_rollback_hook(writer, &ChangeJournal::OnRollback, this);
}

void ChangeJournal::OnUpdate(void* self, int, const char*, const char* table, sqlite3_int64 row) {
    auto& j = *static_cast<ChangeJournal*>(self);
    j.pending_.push_back({table, row});
    ++j.reported_;
    if (std::find(j.touched_.begin(), j.touched_.end(), table) == j.touched_.end())
        j.touched_.emplace_back(table);
}

int ChangeJournal::OnCommit(void* self) {
    auto& j = *static_cast<ChangeJournal*>(self);
    j.Record(j.pending_);
    // Any other value would make SQLite turn the commit into a rollback.
    return 0;  // the commit goes ahead
}

void ChangeJournal::OnRollback(void* self) { static_cast<ChangeJournal*>(self)->pending_.clear(); }

void ChangeJournal::Record(std::vector<Entry>& entries) {
    std::lock_guard lock(mutex_);
    for (auto& e : entries) entries_.push_back(std::move(e));
    entries.clear();
    // Moving first_ with each dropped entry keeps positions stable: after 8200 entries first_ is 8
    // and the 8192 kept ones hold positions 8 to 8199.
    while (entries_.size() > kEntriesKept) {
        entries_.pop_front();
        ++first_;
    }
}

void ChangeJournal::BeforeWrite(sqlite3* writer) {
    reportedBefore_ = reported_;
    totalBefore_ = static_cast<uint64_t>(sqlite3_total_changes64(writer));
    touched_.clear();
}

void ChangeJournal::AfterWrite(sqlite3* writer, std::string_view sql) {
    const uint64_t total = static_cast<uint64_t>(sqlite3_total_changes64(writer)) - totalBefore_;
    // If a DELETE empties a table of 500 rows at once, total is 500 and named is 0, so the rows
    // are logged as lost.
    const uint64_t named = reported_ - reportedBefore_;
    static const char* const kNamed[] = {"INSERT", "UPDATE", "DELETE", "REPLACE", "SELECT",
                                         "WITH",   "BEGIN",  "COMMIT", "END",     "ROLLBACK"};
    const std::string word = FirstWord(sql);
    const bool knownKind = std::find(std::begin(kNamed), std::end(kNamed), word) != std::end(kNamed);
    std::vector<Entry> lost;
    // A table emptied at once counts its rows without naming them; schema and other text may
    // change rows in ways no count shows.
    if (!knownKind || total > named) lost.push_back({"", 0});
    // Rows a conflict replaces go unnamed; they lie in the tables the statement wrote.
    if (Mentions(sql, "REPLACE"))
        for (const auto& t : touched_) lost.push_back({t, kWholeTable});
    touched_.clear();
    if (!lost.empty()) {
        if (sqlite3_get_autocommit(writer)) {
            Record(lost);  // already visible: recorded before the mark moves past it
        } else {
            pending_.insert(pending_.end(), lost.begin(), lost.end());  // recorded when it commits
        }
    }
    std::lock_guard lock(mutex_);
    // Rows of a transaction still open are in pending_, not in entries_, so the mark cannot pass
    // them.
    settled_ = first_ + entries_.size();
}

uint64_t ChangeJournal::Mark() const {
    std::lock_guard lock(mutex_);
    return settled_;
}

uint64_t ChangeJournal::End() const {
    std::lock_guard lock(mutex_);
    return first_ + entries_.size();
}

std::optional<ChangeJournal::Changes> ChangeJournal::Since(std::string_view table, uint64_t mark) const {
    std::lock_guard lock(mutex_);
    if (mark < first_) return std::nullopt;
    Changes out;
    out.end = first_ + entries_.size();
    // With first_ at 8, a mark of 10 starts at index 2; a mark equal to the end yields no rows. A
    // row changed twice is listed twice.
    for (size_t i = static_cast<size_t>(mark - first_); i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // An unnamed loss may concern any table, so it spoils the answer for all of them.
        if (e.table.empty()) return std::nullopt;
        if (e.table != table) continue;
        if (e.row == kWholeTable) return std::nullopt;
        out.rows.push_back(e.row);
    }
    return out;
}

}  // namespace world

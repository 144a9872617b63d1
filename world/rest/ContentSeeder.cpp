/*
 * Loads the catalogue's JSON files into the subcategories, games and polls tables in one
 * transaction. Each file is read as an array, and each record passes through a shared insert step
 * that checks its id, refuses duplicates and then calls the table's own store function. The full
 * record is kept as JSON text beside the few columns taken out of it. One sequence counter runs
 * across all the tables and records the order in which rows were accepted.
 */
#include "world/rest/ContentSeeder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "world/Database.h"
#include "world/WorldClock.h"
#include "world/rest/JsonBody.h"

namespace world::rest {

namespace {

// Failures come back as an empty array, so the loops in Seed simply do nothing for that file. An
// empty file is not valid JSON and ends that way too.
Json ReadArray(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Warning("[world] no content file {}", path.string());
        return Json::array();
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = Json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        engine::Log::Error("[world] content file {} is not a JSON array; skipped", path.string());
        return Json::array();
    }
    return parsed;
}

// The id may be a number or decimal text: 7 and "7" both give 7, while 0, -3, "x" and 2147483648
// give none.
std::optional<int64_t> IdOf(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find("id");
    if (it == record.end()) return std::nullopt;
    auto id = IntOf(*it);
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

// Rewrites the day as YYYY-MM-DD, so that stored days compare as text in date order; an absent or
// unreadable day becomes empty.
std::string DayText(const Json& poll, const char* key) {
    auto text = TextOf(poll, key);
    if (!text) return {};
    auto day = WorldClock::ParseDay(*text);
    return day ? date::format("%F", *day) : std::string();
}

Value OptionalText(const std::string& s) { return s.empty() ? Value(nullptr) : Value(s); }

Value IntColumn(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return nullptr;
    auto n = IntOf(*it);
    return n ? Value(*n) : Value(nullptr);
}

}  // namespace

SeedCounts ContentSeeder::Seed(Database& db, const std::string& contentDir) {
    namespace fs = std::filesystem;
    fs::path catalogue = fs::path(contentDir) / "catalogue";
    SeedCounts counts;
    Database::Transaction tx(db);
    // Raised only inside the store functions, so skipped records leave no gap: after three topics
    // numbered 0 to 2, the first game gets 3.
    int seq = 0;
    auto insert = [&](const char* what, const Json& record, auto&& store) {
        auto id = IdOf(record);
        if (!id) {
            engine::Log::Warning("[world] {} record without a usable id skipped", what);
            return false;
        }
        std::string table = what;
        // The query also sees rows inserted earlier in this transaction, and rows that were in the
        // table before the run, which are therefore kept.
        if (db.QueryOne(table == "poll"    ? "SELECT 1 FROM polls WHERE id = ?"
                        : table == "topic" ? "SELECT 1 FROM subcategories WHERE id = ?"
                                           : "SELECT 1 FROM games WHERE id = ?",
                        {*id})) {
            engine::Log::Warning("[world] {} {} appears twice in the content; the first is kept", what, *id);
            return false;
        }
        store(*id, record.dump());
        return true;
    };
    for (const auto& record : ReadArray(catalogue / "subcategories.json")) {
        counts.subcategories += insert("topic", record, [&](int64_t id, const std::string& doc) {
            db.Execute("INSERT INTO subcategories (id, seq, doc) VALUES (?, ?, ?)",
                       {id, int64_t{seq++}, doc});
        });
    }
    // Both files share the games table and its ids, so a check-in with the id of an earlier game
    // is skipped.
    for (const char* file : {"games.json", "checkins.json"}) {
        for (const auto& record : ReadArray(catalogue / file)) {
            counts.games += insert("game", record, [&](int64_t id, const std::string& doc) {
                db.Execute(
                    "INSERT INTO games (id, seq, sub_category, type, doc) VALUES (?, ?, ?, ?, ?)",
                    {id, int64_t{seq++}, IntColumn(record, "subCategory"), IntColumn(record, "type"), doc});
            });
        }
    }
    for (const auto& record : ReadArray(catalogue / "polls.json")) {
        counts.polls += insert("poll", record, [&](int64_t id, const std::string& doc) {
            auto start = DayText(record, "dateStart");
            auto end = DayText(record, "dateEnd");
            // A poll with only a start day lasts that one day; with neither day, both columns are
            // null.
            if (end.empty()) end = start;
            db.Execute("INSERT INTO polls (id, seq, day_start, day_end, doc) VALUES (?, ?, ?, ?, ?)",
                       {id, int64_t{seq++}, OptionalText(start), OptionalText(end), doc});
        });
    }
    tx.Commit();
    engine::Log::Info("[world] catalogue seeded: {} topics, {} games, {} polls", counts.subcategories,
                      counts.games, counts.polls);
    return counts;
}

}  // namespace world::rest

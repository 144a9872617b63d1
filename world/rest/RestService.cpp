/*
 * Opens, seeds, resets and routes the REST service, and holds the storage helpers its operations
 * share. Open stores the database and content folder first, then creates the schema and seeds an
 * empty catalogue; Reset empties the tables and seeds again. Records live as JSON text in a doc
 * column, with the values used for look-ups copied into columns beside it, so a write has to keep
 * both in step. Register adds the operations before the catch-all, since the HTTP library takes
 * the first pattern that matches.
 */
#include "world/rest/RestService.h"

#include <array>

#include "engine/core/Log.h"
#include "world/Database.h"
#include "world/World.h"
#include "world/rest/ContentSeeder.h"

namespace world {

namespace {

// The stored tables; admin reads go through this fixed list, never through a spliced name.
struct TableSql {
    // The name doubles as the look-up key and as SQL text in Reset and InsertDocument. Both
    // queries return doc as column 0, which the readers rely on.
    const char* name;
    const char* all;
    const char* one;
};
// Reset empties exactly the tables listed here, so a new table must be added to be cleared and to
// be readable by name. Tables with a seq column are listed by it, with the id settling ties.
constexpr std::array<TableSql, 8> kTables{{
    {"users", "SELECT doc FROM users ORDER BY id", "SELECT doc FROM users WHERE id = ?"},
    {"relations", "SELECT doc FROM relations ORDER BY id", "SELECT doc FROM relations WHERE id = ?"},
    {"polls", "SELECT doc FROM polls ORDER BY seq, id", "SELECT doc FROM polls WHERE id = ?"},
    {"poll_votes", "SELECT doc FROM poll_votes ORDER BY id", "SELECT doc FROM poll_votes WHERE id = ?"},
    {"open_answers", "SELECT doc FROM open_answers ORDER BY id", "SELECT doc FROM open_answers WHERE id = ?"},
    {"games", "SELECT doc FROM games ORDER BY seq, id", "SELECT doc FROM games WHERE id = ?"},
    {"subcategories", "SELECT doc FROM subcategories ORDER BY seq, id",
     "SELECT doc FROM subcategories WHERE id = ?"},
    {"histories", "SELECT doc FROM histories ORDER BY id", "SELECT doc FROM histories WHERE id = ?"},
}};

// The result points into the constant array, so it stays valid for the whole run. Names match
// exactly, and an unknown one gives null, which callers must test.
const TableSql* FindTable(const std::string& name) {
    for (const auto& t : kTables) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

// The script can run at each opening because its statements tolerate what already exists.
// AUTOINCREMENT tables never reuse the id of a deleted row; polls, subcategories and games have
// plain keys instead. The unique index on open_answers permits one row for each pole, relation and
// user.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT, apple TEXT, facebook TEXT,
    active INTEGER NOT NULL DEFAULT 0, doc TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS users_email ON users(email);
CREATE INDEX IF NOT EXISTS users_apple ON users(apple);
CREATE INDEX IF NOT EXISTS users_facebook ON users(facebook);
CREATE TABLE IF NOT EXISTS relations (
    id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT, active INTEGER NOT NULL DEFAULT 0, doc TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS relations_code ON relations(code);
CREATE TABLE IF NOT EXISTS polls (
    id INTEGER PRIMARY KEY, seq INTEGER NOT NULL, day_start TEXT, day_end TEXT, doc TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS polls_days ON polls(day_start, day_end);
CREATE TABLE IF NOT EXISTS poll_votes (
    id INTEGER PRIMARY KEY AUTOINCREMENT, pole INTEGER NOT NULL, answer INTEGER NOT NULL, doc TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS open_answers (
    id INTEGER PRIMARY KEY AUTOINCREMENT, pole INTEGER NOT NULL, relation INTEGER NOT NULL,
    user INTEGER NOT NULL, doc TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS open_answers_key ON open_answers(pole, relation, user);
CREATE TABLE IF NOT EXISTS subcategories (id INTEGER PRIMARY KEY, seq INTEGER NOT NULL, doc TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS games (
    id INTEGER PRIMARY KEY, seq INTEGER NOT NULL, sub_category INTEGER, type INTEGER, doc TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS games_sub_category ON games(sub_category, seq);
CREATE TABLE IF NOT EXISTS histories (
    id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, game INTEGER, relation INTEGER,
    finished INTEGER NOT NULL DEFAULT 0, doc TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS histories_relation_game ON histories(relation, game);
-- A relation's histories of one kind in id order, documents included, read in one pass without a
-- sort or a look-up of each row.
DROP INDEX IF EXISTS histories_relation_kind;
CREATE INDEX IF NOT EXISTS histories_relation_kind_doc ON histories(relation, kind, id, doc);
)SQL";

}  // namespace

namespace rest {

std::string JoinDocuments(const std::vector<std::string>& docs) {
    // Two bytes for the brackets and one for a comma after each document, so the string grows
    // without reallocating. Two documents "{}" reserve 2 + 3 + 3 = 8 bytes for the 7 of "[{},{}]";
    // an empty list gives "[]".
    size_t size = 2;
    for (const auto& d : docs) size += d.size() + 1;
    std::string out;
    out.reserve(size);
    out += '[';
    for (size_t i = 0; i < docs.size(); ++i) {
        if (i) out += ',';
        out += docs[i];
    }
    out += ']';
    return out;
}

Json WithIdFirst(const Json& doc, int64_t id) {
    Json out = Json::object();
    // Set before the copy to claim the first position. The loop then skips the source's own id,
    // which would otherwise overwrite this one.
    out["id"] = id;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "id") out[it.key()] = it.value();
    }
    return out;
}

}  // namespace rest

void RestService::Open(World& world) {
    // Must come before CreateSchema and SeedIfEmpty, since db() dereferences this pointer
    // unchecked. The World has to outlive the service, which keeps only the address.
    db_ = &world.db();
    contentDir_ = world.ContentDir();
    admin_ = world.options().admin;
    CreateSchema();
    SeedIfEmpty();
}

void RestService::CreateSchema() { db().ExecScript(kSchema); }

void RestService::SeedIfEmpty() {
    // Whatever a request cached while the tables were being emptied or filled is dropped after.
    struct DropCache {
        RestService* self;
        // Being a destructor, this runs on the early return, after seeding and when seeding
        // throws. The lock is taken only here, so it is not held while the seeder works.
        ~DropCache() {
            std::lock_guard lock(self->catalogueMutex_);
            self->allGames_.reset();
            self->quizEntries_.reset();
        }
    } drop{this};
    auto count = [&](const char* sql) { return db().QueryOne(sql)->Int(0); };
    // One row in any of the three tables is enough to skip seeding, so a partly filled catalogue
    // is left as it is.
    if (count("SELECT COUNT(*) FROM games") || count("SELECT COUNT(*) FROM subcategories") ||
        count("SELECT COUNT(*) FROM polls")) {
        return;
    }
    rest::ContentSeeder::Seed(db(), contentDir_);
}

void RestService::Reset() {
    {
        Database::Transaction tx(db());
        // Names are spliced into the SQL here, which works because they come from the constant
        // table list and not from a request.
        for (const auto& t : kTables) db().Execute(std::string("DELETE FROM ") + t.name);
        // SQLite keeps the last id of AUTOINCREMENT tables in sqlite_sequence. Removing those rows
        // makes ids start at 1 again, so a reset service numbers its records like a new one.
        db().Execute(
            "DELETE FROM sqlite_sequence WHERE name IN ('users', 'relations', 'poll_votes', 'open_answers', "
            "'histories')");
        tx.Commit();
    }
    clock_.UseSystem();
    // Runs once the block above has ended its transaction, and finds the three catalogue tables
    // empty, so the content is loaded afresh.
    SeedIfEmpty();
}

void RestService::Register(httplib::Server& server) {
    RegisterAccounts(server);
    RegisterRelations(server);
    RegisterPolls(server);
    RegisterCatalogue(server);
    RegisterHistories(server);
    // Anything else under the prefix is an operation the service does not have.
    auto unknown = [](const httplib::Request& req, httplib::Response& res) {
        SendError(res, 404, "no such operation: " + req.method + " " + req.path);
    };
    // Matches "/velmor" and "/velmor/x" but not "/velmorx", because the rest must be absent or
    // begin with a slash.
    std::string any = std::string(kPrefix) + "(/.*)?";
    server.Get(any, unknown);
    server.Post(any, unknown);
    server.Put(any, unknown);
    server.Delete(any, unknown);
    // The admin paths lie outside the prefix, so the catch-all does not shadow them although it is
    // registered earlier.
    if (admin_) RegisterAdmin(server);
}

std::vector<rest::Json> RestService::Records(const std::string& table) {
    std::vector<rest::Json> out;
    auto* t = FindTable(table);
    if (!t) return out;
    // Every document is parsed, unlike in the admin listing, which joins the stored texts as they
    // are.
    for (const auto& row : db().Query(t->all)) out.push_back(rest::Json::parse(row.Text(0)));
    return out;
}

std::optional<rest::Json> RestService::Record(const std::string& table, int64_t id) {
    auto* t = FindTable(table);
    if (!t) return std::nullopt;
    auto row = db().QueryOne(t->one, {id});
    if (!row) return std::nullopt;
    return rest::Json::parse(row->Text(0));
}

void RestService::RegisterAdmin(httplib::Server& server) {
    // The pattern only admits lower-case letters and underscores, and FindTable then decides
    // whether the name exists.
    server.Get(R"(/admin/records/([a-z_]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto* t = FindTable(req.matches[1]);
        if (!t) return SendError(res, 404, "no table " + std::string(req.matches[1]));
        std::vector<std::string> docs;
        for (const auto& row : db().Query(t->all)) docs.push_back(row.Text(0));
        SendJson(res, rest::JoinDocuments(docs));
    });
    server.Get(R"(/admin/records/([a-z_]+)/(-?\d+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   auto* t = FindTable(req.matches[1]);
                   if (!t) return SendError(res, 404, "no table " + std::string(req.matches[1]));
                   auto id = rest::PathId(req.matches[2], res);
                   if (!id) return;
                   auto row = db().QueryOne(t->one, {*id});
                   if (!row)
                       return SendError(res, 404, "no record " + std::to_string(*id) + " in " + t->name);
                   SendJson(res, row->Text(0));
               });
    // {"now": "2026-12-28T09:30:00Z"} or {"date": "2026-12-28"} sets the calendar; {"system": true}
    // returns it to the machine's clock.
    server.Post("/admin/clock", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        using rest::Kind;
        if (auto problem = rest::CheckFields(*body, {{"system", Kind::Bool}, {"now", Kind::String}, {"date", Kind::String}}))
            return SendError(res, 400, *problem);
        // A true "system" wins over the other two members. {"system": false} alone falls through
        // to the 400, as it names no time.
        if (body->value("system", false)) {
            clock_.UseSystem();
        } else {
            auto text = rest::TextOf(*body, "now");
            // The date is used only when "now" is absent. A "now" that cannot be parsed is refused
            // even if a valid date stands beside it.
            if (!text) text = rest::TextOf(*body, "date");
            auto when = text ? WorldClock::ParseUtc(*text) : std::nullopt;
            if (!when)
                return SendError(res, 400,
                                 R"(expected {"now": "YYYY-MM-DDTHH:MM:SSZ"} or {"date": "YYYY-MM-DD"})");
            clock_.Set(*when);
        }
        SendJson(res, rest::Json{{"now", clock_.NowText()}}.dump());
    });
    server.Get("/admin/clock", [this](const httplib::Request&, httplib::Response& res) {
        SendJson(res, rest::Json{{"now", clock_.NowText()}}.dump());
    });
}

std::string RestService::InsertDocument(const char* table, const char* insertSql,
                                        const std::vector<Value>& columns, const rest::Json& body,
                                        const rest::Json& extra) {
    // Checked before anything is written, so a wrong table name throws without leaving a row
    // behind.
    auto* t = FindTable(table);
    if (!t) throw DatabaseError(std::string("no table ") + table);
    db().Execute(insertSql, columns);
    // The id exists only after the insert, which is why the row starts with a placeholder document
    // and is updated below. It must be read before another insert changes it.
    int64_t id = db().LastInsertId();
    rest::Json doc = rest::WithIdFirst(body, id);
    // Later assignments win: the clock's time replaces a date from the body, and the extra members
    // replace both.
    doc["date"] = clock_.NowText();
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    std::string text = doc.dump();
    db().Execute(std::string("UPDATE ") + t->name + " SET doc = ? WHERE id = ?", {text, id});
    return text;
}

std::string RestService::NewPairCode() {
    // The alphabet has 32 characters, without I, O, 0 and 1, giving 32^6 = 1,073,741,824 codes.
    // Being upper case, none can equal the retired marker "xxxxxx".
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string code(6, ' ');
        {
            // The generator is shared by all requests and changes with each draw. The lock covers
            // only the drawing and is released before the database is asked.
            std::lock_guard lock(rngMutex_);
            // The distribution includes both ends, so the upper bound is the last index, 31.
            std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
            for (auto& c : code) c = kAlphabet[pick(rng_)];
        }
        // Inactive relations count as well, so a code stays taken until its row gives it up.
        if (!db().QueryOne("SELECT 1 FROM relations WHERE code = ?", {code})) return code;
    }
    // Reached after 64 taken codes in a row; throwing ends the search instead of looping forever.
    throw DatabaseError("no free pairing code found");
}

}  // namespace world

// The catalogue: games (check-in weeks among them), topics, and the topic list by play state.
#include <unordered_map>

#include "world/Database.h"
#include "world/rest/RestService.h"

namespace world {

using rest::Json;

namespace {

// Takes the text in column 0, so a query passed through here must select the document first. The
// texts stay unparsed and go to JoinDocuments as they were stored.
std::vector<std::string> Docs(const std::vector<Row>& rows) {
    std::vector<std::string> docs;
    docs.reserve(rows.size());
    for (const auto& row : rows) docs.push_back(row.Text(0));
    return docs;
}

}  // namespace

// The joined list is built on first use and kept. It is returned as a copy, made while the lock is
// still held, so the caller's text does not depend on the member afterwards.
std::string RestService::AllGames() {
    std::lock_guard lock(catalogueMutex_);
    if (!allGames_) allGames_ = rest::JoinDocuments(Docs(db().Query("SELECT doc FROM games ORDER BY id")));
    return *allGames_;
}

// Built from the stored games and topics once per seeding (no request writes the catalogue) and
// shared with the requests already answering from it when the catalogue is reseeded.
std::shared_ptr<const std::vector<RestService::QuizEntry>> RestService::QuizEntries() {
    // The lock is held for the whole build, so requests that arrive together wait for one result
    // and do not each run the query. AllGames uses the same mutex, so it waits as well.
    std::lock_guard lock(catalogueMutex_);
    if (quizEntries_) return quizEntries_;
    // The left join keeps games whose topic is missing; their topic columns come back NULL.
    // COALESCE is needed for games without a type: NULL <> 4 is not true in SQL and would drop the
    // row, whereas 0 <> 4 keeps it.
    auto rows = db().Query(
        "SELECT g.id, g.type, g.doc, s.doc FROM games g LEFT JOIN subcategories s ON s.id = g.sub_category "
        "WHERE COALESCE(g.type, 0) <> 4 ORDER BY g.id");
    auto entries = std::make_shared<std::vector<QuizEntry>>();
    entries->reserve(rows.size());
    for (const auto& row : rows) {
        auto game = Json::parse(row.Text(2));
        // An empty object stands in for a missing topic, so the contains() tests below fail in the
        // ordinary way and the topic's fields become null.
        auto topic = row.IsNull(3) ? Json::object() : Json::parse(row.Text(3));
        Json title = topic.contains("title_loc") ? topic["title_loc"] : Json();
        // Stays null unless "content" is a non-empty array that starts with an object. The tests
        // run in that order because element 0 may be read only once the array is known to have
        // one.
        Json text = Json();
        if (game.contains("content") && game["content"].is_array() && !game["content"].empty() &&
            game["content"][0].is_object()) {
            text = game["content"][0];
        }
        // "category" and "type" are sent as text, so a type of 2 becomes "2". The category is the
        // dump of the topic's value: a number 3 gives "3", while a string value would keep its
        // JSON quotes inside the text.
        Json entry{{"id", row.Int(0)},
                   {"title_loc", title},
                   {"text_loc", text},
                   {"category", topic.contains("mainCategory") ? Json(topic["mainCategory"].dump()) : Json()},
                   {"icon", topic.contains("iconName") ? topic["iconName"] : Json()},
                   {"type", row.IsNull(1) ? Json() : Json(std::to_string(row.Int(1)))},
                   {"topic", title.is_object() && title.contains("English") ? title["English"] : Json()}};
        // Each entry is serialised once here; the id is kept beside the text so that the filter
        // can match games without parsing it again.
        entries->push_back({row.Int(0), entry.dump()});
    }
    // The member is set only after the whole list is built. If a query or a parse throws, nothing
    // is cached and the next request tries again.
    quizEntries_ = std::move(entries);
    return quizEntries_;
}

void RestService::RegisterCatalogue(httplib::Server& server) {
    const std::string p = kPrefix;

    // This route must be registered before the one that takes an id: the server tries patterns in
    // the order they were added, and "all" would also match a single path segment and be refused
    // as a non-integer id.
    server.Get(p + "/game/get/all",
               [this](const httplib::Request&, httplib::Response& res) { SendJson(res, AllGames()); });

    // A topic that holds no games, or does not exist, lists none.
    server.Get(p + R"(/game/get/subcategory/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   auto id = rest::PathId(req.matches[1], res);
                   if (!id) return;
                   SendJson(res, rest::JoinDocuments(Docs(db().Query(
                                     "SELECT doc FROM games WHERE sub_category = ? ORDER BY id", {*id}))));
               });

    server.Get(p + R"(/game/get/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto row = db().QueryOne("SELECT doc FROM games WHERE id = ?", {*id});
        if (!row) return SendError(res, 404, "no game with id " + std::to_string(*id));
        SendJson(res, row->Text(0));
    });

    // The fixed path again comes before the pattern with an id. Topics are listed by their own
    // sequence number, with the id settling ties.
    server.Get(p + "/subcategory/get/all", [this](const httplib::Request&, httplib::Response& res) {
        SendJson(res,
                 rest::JoinDocuments(Docs(db().Query("SELECT doc FROM subcategories ORDER BY seq, id"))));
    });

    server.Get(
        p + R"(/subcategory/get/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            auto id = rest::PathId(req.matches[1], res);
            if (!id) return;
            auto row = db().QueryOne("SELECT doc FROM subcategories WHERE id = ?", {*id});
            if (!row) return SendError(res, 404, "no topic with id " + std::to_string(*id));
            auto topic = Json::parse(row->Text(0));
            Json detail = Json::object();
            // The detail view has the same six members for any topic, in this order, and null
            // where the stored document lacks one. Other members of the document are not sent.
            for (const char* key : {"id", "title_loc", "mainCategory", "iconName", "order", "active"}) {
                detail[key] = topic.contains(key) ? topic[key] : Json();
            }
            SendJson(res, detail.dump());
        });

    // The playable games (not check-in weeks) of the catalogue as topic entries, filtered by
    // what the relation has done with them: "unplayed" (no history), "progress" (started, not
    // finished), "finished", or "all".
    server.Get(p + R"(/quizz/get/([^/]+)/([^/]+))", [this](const httplib::Request& req,
                                                           httplib::Response& res) {
        std::string filter = req.matches[1];
        if (filter != "unplayed" && filter != "progress" && filter != "finished" && filter != "all") {
            return SendError(res, 400, "filter must be unplayed, progress, finished or all");
        }
        auto relation = rest::PathId(req.matches[2], res);
        if (!relation) return;
        // What the relation has done with each game: absent unplayed, false started, true finished.
        std::unordered_map<int64_t, bool> finished;
        // One finished play is enough to count the game as finished: plays with 0, 1 and 0 have a
        // maximum of 1. Restricting the kind keeps check-in weeks out.
        for (const auto& row : db().Query("SELECT game, MAX(finished) FROM histories WHERE relation = ? AND "
                                          "kind = 'game' AND game IS NOT NULL GROUP BY game",
                                          {*relation})) {
            finished[row.Int(0)] = row.Int(1) != 0;
        }
        // This local pointer keeps the list alive through the loop, even if the service drops its
        // own in the meantime.
        auto entries = QuizEntries();
        std::string out = "[";
        for (const auto& entry : *entries) {
            auto it = finished.find(entry.id);
            bool played = it != finished.end();
            bool done = played && it->second;
            // Each test names the games its filter leaves out; "all" matches none of them and so
            // keeps everything. A game with two unfinished plays has played true and done false:
            // "unplayed" and "finished" skip it, "progress" keeps it.
            if ((filter == "unplayed" && played) || (filter == "progress" && (!played || done)) ||
                (filter == "finished" && !done)) {
                continue;
            }
            // The text is longer than the opening bracket once an entry has been added, so a comma
            // precedes each entry but the first. With no matches the answer is "[]".
            if (out.size() > 1) out += ',';
            out += entry.text;
        }
        out += ']';
        SendJson(res, out);
    });
}

}  // namespace world

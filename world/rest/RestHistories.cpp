// The couples' histories. Game plays and check-in weeks share the create and put operations; the
// body tells them apart: a game play carries the play's flags ("finished", "didItAgain",
// "oldPercentage", the guess lists), a check-in week does not.
#include "world/Database.h"
#include "world/rest/RestService.h"

namespace world {

using rest::Json;
using rest::Kind;

namespace {

// Only the presence of a key counts, not its value, so a body with "finished": null is still a
// game play. A play sent with none of these keys is handled as a check-in week, which decides both
// the rules it is checked against and the kind it is stored as.
bool IsGameBody(const Json& body) {
    for (const char* key : {"finished", "didItAgain", "oldPercentage", "user1_guess", "user2_guess"}) {
        if (body.contains(key)) return true;
    }
    return false;
}

// Checks the members of the body first and then each answer inside the lists, returning the first
// problem. "game" and "relation" are required for both kinds because the handlers and HistoryDoc
// read them without a test afterwards. The relation may be a number or decimal text.
std::optional<std::string> HistoryProblem(const Json& body, bool game) {
    std::optional<std::string> problem = game ? rest::CheckFields(body, {{"id", Kind::Int},
                                                                         {"game", Kind::Int, true},
                                                                         {"quiz", Kind::String},
                                                                         {"relation", Kind::IntText, true},
                                                                         {"finished", Kind::Bool},
                                                                         {"user1_answer", Kind::ObjectList},
                                                                         {"user2_answer", Kind::ObjectList},
                                                                         {"user1_guess", Kind::ObjectList},
                                                                         {"user2_guess", Kind::ObjectList},
                                                                         {"didItAgain", Kind::Bool},
                                                                         {"oldPercentage", Kind::Int}})
                                              : rest::CheckFields(body, {{"id", Kind::Int},
                                                                         {"game", Kind::Int, true},
                                                                         {"quiz", Kind::String},
                                                                         {"relation", Kind::IntText, true},
                                                                         {"user1_answer", Kind::ObjectList},
                                                                         {"user2_answer", Kind::ObjectList}});
    if (problem) return problem;
    // Both kinds go through the same four names. A check-in body cannot contain the guess lists,
    // since either of them would have made it a game play, so those two are simply not found.
    for (const char* list : {"user1_answer", "user2_answer", "user1_guess", "user2_guess"}) {
        auto it = body.find(list);
        // An absent or null list has no answers to check. Whatever passes this line was accepted
        // as an object list by the rules above, so the loop below visits its elements.
        if (it == body.end() || it->is_null()) continue;
        for (const auto& answer : *it) {
            // The answers differ by kind: a play's may carry a date, a check-in's a "tellMe" text
            // and a "showMe" flag. None of these fields is required, and the list's name is passed
            // along as the place of the problem.
            problem =
                game ? rest::CheckFields(
                           answer,
                           {{"questionId", Kind::Int}, {"answerId", Kind::Int}, {"answerDate", Kind::String}},
                           list)
                     : rest::CheckFields(answer,
                                         {{"questionId", Kind::Int},
                                          {"answerId", Kind::Int},
                                          {"tellMe", Kind::String},
                                          {"showMe", Kind::Bool}},
                                         list);
            if (problem) return problem;
        }
    }
    return std::nullopt;
}

// Absent, null and empty lists all count as no answers. The type is tested before the size because
// empty() is also false for plain values such as a number.
bool HasAnswers(const Json& body, const char* list) {
    auto it = body.find(list);
    return it != body.end() && it->is_array() && !it->empty();
}

// The stored form: the body as sent, with the service's id and date, the game id as text in
// "quiz", and, for a game play, "finished" once both members have answered.
Json HistoryDoc(const Json& body, int64_t id, const std::string& date, bool game) {
    // The body must have passed HistoryProblem, because reading "game" from a constant object
    // requires the member to exist. The assignments below come after the copy so that the
    // service's values replace what the client sent.
    Json doc = rest::WithIdFirst(body, id);
    doc["date"] = date;
    // Written from the game id whatever the body had in "quiz": game 12 gives "12".
    doc["quiz"] = std::to_string(body["game"].get<int64_t>());
    // A "finished" flag in the body does not decide the result; the answer lists do. One answer in
    // "user1_answer" and an empty "user2_answer" give false, and one answer in each gives true.
    if (game) doc["finished"] = HasAnswers(body, "user1_answer") && HasAnswers(body, "user2_answer");
    return doc;
}

// Starts from an explicit array so that no rows give "[]"; a default JSON value would be written
// as "null".
std::string IdList(const std::vector<Row>& rows) {
    Json ids = Json::array();
    for (const auto& row : rows) ids.push_back(row.Int(0));
    return ids.dump();
}

}  // namespace

void RestService::RegisterHistories(httplib::Server& server) {
    const std::string p = kPrefix;

    server.Get(p + R"(/history/gamecompleted/relation/([^/]+))", [this](const httplib::Request& req,
                                                                        httplib::Response& res) {
        auto relation = rest::PathId(req.matches[1], res);
        if (!relation) return;
        // The rows are grouped by game, so a game counts as completed once one of its plays is
        // finished, even if a later play is still open. The order is that of first plays: with
        // game 7 in rows 3 and 9 and game 4 in row 5, game 7 comes first.
        SendJson(res, IdList(db().Query("SELECT game FROM histories WHERE relation = ? AND kind = 'game' "
                                        "GROUP BY game HAVING MAX(finished) = 1 ORDER BY MIN(id)",
                                        {*relation})));
    });

    // Games the relation has started and not finished.
    server.Get(p + R"(/history/gameuncompleted/relation/([^/]+))", [this](const httplib::Request& req,
                                                                          httplib::Response& res) {
        auto relation = rest::PathId(req.matches[1], res);
        if (!relation) return;
        // The counterpart of the completed list: a maximum of 0 means that no play of the game was
        // finished. A game with one finished and one open play therefore appears only in the
        // completed list.
        SendJson(res, IdList(db().Query("SELECT game FROM histories WHERE relation = ? AND kind = 'game' "
                                        "GROUP BY game HAVING MAX(finished) = 0 ORDER BY MIN(id)",
                                        {*relation})));
    });

    server.Get(
        p + R"(/history/relation/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            auto relation = rest::PathId(req.matches[1], res);
            if (!relation) return;
            SendJson(res, *historyLists_.Answer(db(), *relation));
        });

    server.Get(p + R"(/history/get/game/([^/]+)/relation/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   auto game = rest::PathId(req.matches[1], res);
                   if (!game) return;
                   auto relation = rest::PathId(req.matches[2], res);
                   if (!relation) return;
                   // The values are bound as relation, then game, the reverse of their order in
                   // the path. Both are integers, so swapping them would give wrong results
                   // without an error.
                   SendJson(res, db().QueryJsonList(
                                     "SELECT doc FROM histories WHERE relation = ? AND game = ? ORDER BY id",
                                     {*relation, *game}));
               });

    server.Post(p + "/history/create", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        // The kind has to be settled before the check because it selects the rules, and it stays
        // the same for the stored kind, the document and the finished column.
        bool game = IsGameBody(*body);
        if (auto problem = HistoryProblem(*body, game)) return SendError(res, 400, *problem);
        Database::Transaction tx(db());
        // The row goes in first with an empty document because the document contains its own id,
        // which exists only after the insert. The update below fills it in, and the shared
        // transaction keeps the placeholder from being committed alone.
        db().Execute("INSERT INTO histories (kind, game, relation, finished, doc) VALUES (?, ?, ?, 0, '{}')",
                     {std::string(game ? "game" : "checkin"), (*body)["game"].get<int64_t>(),
                      *rest::IntOf((*body)["relation"])});
        int64_t id = db().LastInsertId();
        Json doc = HistoryDoc(*body, id, clock_.NowText(), game);
        std::string text = doc.dump();
        // The kind is tested first because a check-in document need not have "finished": reading
        // it would add a null member, and converting null to bool throws. The column repeats the
        // document's flag for the lists that group by game.
        db().Execute("UPDATE histories SET finished = ?, doc = ? WHERE id = ?",
                     {int64_t{game && doc["finished"].get<bool>()}, text, id});
        tx.Commit();
        SendJson(res, text);
    });

    server.Post(p + R"(/history/put/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        bool game = IsGameBody(*body);
        if (auto problem = HistoryProblem(*body, game)) return SendError(res, 400, *problem);
        Database::Transaction tx(db());
        // The stored kind and document are read before the update: the first decides whether the
        // body may replace the row, the second supplies the date to keep.
        auto row = db().QueryOne("SELECT kind, doc FROM histories WHERE id = ?", {*id});
        if (!row) return SendError(res, 404, "no history with id " + std::to_string(*id));
        // A put can't turn one kind into the other. Since the kind is inferred from the keys, a
        // game play sent back without any of its flags is taken for a check-in week and gets this
        // 409.
        if (row->Text(0) != (game ? "game" : "checkin")) {
            return SendError(res, 409,
                             "history " + std::to_string(*id) + " is a " +
                                 (row->Text(0) == "game" ? "game play" : "check-in week") +
                                 "; the body is the other kind");
        }
        auto created = rest::TextOf(Json::parse(row->Text(1)), "date");
        // The creation date survives the put; the current time is used only when the stored
        // document has no text date. Everything else comes from the new body, so members it omits
        // are lost.
        Json doc = HistoryDoc(*body, *id, created.value_or(clock_.NowText()), game);
        std::string text = doc.dump();
        // The game and the relation may change with the body, so their columns are written
        // together with the document. Otherwise the routes that select by these columns would
        // return a document that says something else.
        db().Execute("UPDATE histories SET game = ?, relation = ?, finished = ?, doc = ? WHERE id = ?",
                     {(*body)["game"].get<int64_t>(), *rest::IntOf((*body)["relation"]),
                      int64_t{game && doc["finished"].get<bool>()}, text, *id});
        tx.Commit();
        SendJson(res, text);
    });
}

}  // namespace world

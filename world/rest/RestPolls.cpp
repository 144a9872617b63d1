// Daily polls: today's poll by the service's calendar, a poll by id, votes, and the couples'
// bonus answers (one per poll, relation and user).
#include "world/Database.h"
#include "world/rest/RestService.h"

namespace world {

using rest::Json;
using rest::Kind;

namespace {

// Used by both routes that write a bonus answer, before KeyOf reads the ids. The ids are checked
// as integers here, although the stored document writes them as text.
std::optional<std::string> OpenAnswerProblem(const Json& body) {
    return rest::CheckFields(body, {{"pole", Kind::Int, true},
                                    {"relation", Kind::Int, true},
                                    {"user", Kind::Int, true},
                                    {"answer", Kind::Int, true},
                                    {"text", Kind::String}});
}

// These three values together identify one bonus answer. Both writing routes look for a row with
// the same three before they store anything.
struct OpenAnswerKey {
    int64_t pole, relation, user;
};

// Call it only after OpenAnswerProblem has found nothing, because each read needs an existing
// integer member. The braces fill the struct by position, and as all three have the same type, a
// changed order would compile and mix up the ids.
OpenAnswerKey KeyOf(const Json& body) {
    return {body["pole"].get<int64_t>(), body["relation"].get<int64_t>(), body["user"].get<int64_t>()};
}

// The stored form of a bonus answer: ids as text, as the app reads them.
Json OpenPoleDoc(int64_t id, const std::string& date, const OpenAnswerKey& key, const Json& body) {
    // A poll id of 7 is stored as "7", whereas the record's own id and the answer remain numbers.
    // "text" is present in the document even when the body has none, with null as its value.
    return Json{{"id", id},
                {"date", date},
                {"pole", std::to_string(key.pole)},
                {"relation", std::to_string(key.relation)},
                {"user", std::to_string(key.user)},
                {"answer", body["answer"]},
                {"text", body.contains("text") ? body["text"] : Json()}};
}

}  // namespace

// Returns a parsed copy, so changing it has no effect on the stored poll until the caller writes
// it back, as the vote route does.
std::optional<Json> RestService::PollById(int64_t id) {
    auto row = db().QueryOne("SELECT doc FROM polls WHERE id = ?", {id});
    if (!row) return std::nullopt;
    return Json::parse(row->Text(0));
}

std::optional<Json> RestService::TodayPoll() {
    // The day is written as year, month and day with leading zeros, a form in which text order
    // equals date order. That lets the query compare the columns as text, provided they hold the
    // same form. Both ends are inclusive, and "seq" decides between polls that start on the same
    // day.
    std::string today = date::format("%F", clock_.Today());
    // Polls may overlap; the one that started last is today's.
    auto row = db().QueryOne(
        "SELECT doc FROM polls WHERE day_start <= ? AND day_end >= ? ORDER BY day_start DESC, seq LIMIT 1",
        {today, today});
    if (!row) return std::nullopt;
    return Json::parse(row->Text(0));
}

void RestService::RegisterPolls(httplib::Server& server) {
    const std::string p = kPrefix;

    server.Get(p + "/pole/today", [this](const httplib::Request&, httplib::Response& res) {
        auto poll = TodayPoll();
        if (!poll) return SendError(res, 404, "no poll for " + date::format("%F", clock_.Today()));
        SendJson(res, poll->dump());
    });

    server.Get(p + R"(/pole/get/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto poll = PollById(*id);
        if (!poll) return SendError(res, 404, "no poll with id " + std::to_string(*id));
        SendJson(res, poll->dump());
    });

    server.Post(p + R"(/pole/answer/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = rest::CheckFields(*body, {{"answer", Kind::Int, true}}))
            return SendError(res, 400, *problem);
        int64_t answer = (*body)["answer"].get<int64_t>();
        // The range is checked before the number becomes part of a member name, so a vote can
        // touch only "result1" to "result5" and never adds a stray member to the poll.
        if (answer < 1 || answer > 5) return SendError(res, 400, "\"answer\" must be an option from 1 to 5");
        // The poll is read inside the transaction that writes it back, and the vote's own row is
        // added there too, so the count and the record of the vote are committed together.
        Database::Transaction tx(db());
        auto poll = PollById(*id);
        if (!poll) return SendError(res, 404, "no poll with id " + std::to_string(*id));
        std::string key = "result" + std::to_string(answer);
        int64_t votes = 0;
        // A missing count, or one that can't be read as an integer, starts at 0. Counts are stored
        // as text: for answer 3 with "result3" at "4", votes is 4 and the member becomes "5".
        if (auto current = poll->find(key); current != poll->end()) votes = rest::IntOf(*current).value_or(0);
        (*poll)[key] = std::to_string(votes + 1);
        std::string text = poll->dump();
        db().Execute("UPDATE polls SET doc = ? WHERE id = ?", {text, *id});
        // The vote's document includes its own id, so the row is inserted with a placeholder and
        // completed once the id is known.
        db().Execute("INSERT INTO poll_votes (pole, answer, doc) VALUES (?, ?, '{}')", {*id, answer});
        int64_t voteId = db().LastInsertId();
        Json vote{{"id", voteId}, {"pole", *id}, {"answer", answer}, {"date", clock_.NowText()}};
        db().Execute("UPDATE poll_votes SET doc = ? WHERE id = ?", {vote.dump(), voteId});
        tx.Commit();
        // The client gets the poll with its own vote already counted, in the same text that was
        // stored.
        SendJson(res, text);
    });

    // A bonus answer: creates the couple member's record for the poll, or replaces it when one
    // is there already (one record per poll, relation and user).
    server.Post(
        p + R"(/pole/open/answer/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            auto id = rest::PathId(req.matches[1], res);
            if (!id) return;
            auto body = rest::ReadObject(req, res);
            if (!body) return;
            if (auto problem = OpenAnswerProblem(*body)) return SendError(res, 400, *problem);
            auto key = KeyOf(*body);
            // The poll is named in both the path and the body. Once they are known to agree, the
            // code below can use either for the same poll; without this test the answer could be
            // filed under a different poll than the one looked up.
            if (key.pole != *id) return SendError(res, 400, "\"pole\" does not match the poll of the path");
            Database::Transaction tx(db());
            auto poll = PollById(*id);
            if (!poll) return SendError(res, 404, "no poll with id " + std::to_string(*id));
            auto existing =
                db().QueryOne("SELECT id FROM open_answers WHERE pole = ? AND relation = ? AND user = ?",
                              {key.pole, key.relation, key.user});
            // Both branches end with the id of the row to fill. Answering again reuses the
            // existing row, so the record keeps its id and the member doesn't get a second one for
            // the same poll.
            int64_t answerId = 0;
            if (existing) {
                answerId = existing->Int(0);
            } else {
                db().Execute("INSERT INTO open_answers (pole, relation, user, doc) VALUES (?, ?, ?, '{}')",
                             {key.pole, key.relation, key.user});
                answerId = db().LastInsertId();
            }
            // One update serves the new and the existing row. The date is the time of this write,
            // so a replaced answer shows when it was last given, not when it was first created.
            db().Execute("UPDATE open_answers SET doc = ? WHERE id = ?",
                         {OpenPoleDoc(answerId, clock_.NowText(), key, *body).dump(), answerId});
            tx.Commit();
            // The reply is the poll, not the bonus answer that was just saved.
            SendJson(res, poll->dump());
        });

    // Changes an existing bonus answer; 404 when the member has none for that poll yet (the app
    // then creates it with the answer operation).
    server.Post(p + "/pole/open/put", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = OpenAnswerProblem(*body)) return SendError(res, 400, *problem);
        auto key = KeyOf(*body);
        Database::Transaction tx(db());
        // The path has no id here, so the poll comes from the body's key. It is looked up first so
        // that an unknown poll and a missing answer give different messages.
        auto poll = PollById(key.pole);
        if (!poll) return SendError(res, 404, "no poll with id " + std::to_string(key.pole));
        auto existing =
            db().QueryOne("SELECT id FROM open_answers WHERE pole = ? AND relation = ? AND user = ?",
                          {key.pole, key.relation, key.user});
        if (!existing)
            return SendError(res, 404, "no bonus answer of that user in that relation for this poll");
        int64_t answerId = existing->Int(0);
        // Only the document is rewritten: the row was found by its poll, relation and user, so
        // those columns already hold the right values.
        db().Execute("UPDATE open_answers SET doc = ? WHERE id = ?",
                     {OpenPoleDoc(answerId, clock_.NowText(), key, *body).dump(), answerId});
        tx.Commit();
        SendJson(res, poll->dump());
    });

    // A read that uses POST because the relation is sent in the body.
    server.Post(p + R"(/pole/open/get/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = rest::CheckFields(*body, {{"relation", Kind::Int, true}})) {
            return SendError(res, 400, *problem);
        }
        // Only existence matters here, so no document is fetched. The test separates an unknown
        // poll, which gives 404, from a poll that the couple has not answered yet, which gives an
        // empty list.
        if (!db().QueryOne("SELECT 1 FROM polls WHERE id = ?", {*id})) {
            return SendError(res, 404, "no poll with id " + std::to_string(*id));
        }
        std::vector<std::string> docs;
        // Selects by poll and relation but not by user, so the answers of both members come back,
        // the first created one first.
        for (const auto& row :
             db().Query("SELECT doc FROM open_answers WHERE pole = ? AND relation = ? ORDER BY id",
                        {*id, (*body)["relation"].get<int64_t>()})) {
            docs.push_back(row.Text(0));
        }
        SendJson(res, rest::JoinDocuments(docs));
    });
}

}  // namespace world

// Relations: create (the service picks the pairing code), read, search by code, and replace.
#include "world/Database.h"
#include "world/rest/RestService.h"

namespace world {

using rest::Json;
using rest::Kind;

namespace {

// Create and put share this check, and its result becomes the message of a 400. The entries lack
// the third value that get adds for its id, so the handlers still deal with an absent code, user2
// or active themselves.
std::optional<std::string> RelationProblem(const Json& body) {
    return rest::CheckFields(body, {{"id", Kind::Int},
                                    {"code", Kind::String},
                                    {"user1", Kind::Int},
                                    {"user2", Kind::Int},
                                    {"chatId", Kind::String},
                                    {"active", Kind::Bool}});
}

// An absent, non-boolean or false "active" becomes 0, so the NOT NULL column always gets a number
// and search ranks such a relation behind the active ones.
int64_t ActiveColumn(const Json& body) {
    auto it = body.find("active");
    return it != body.end() && it->is_boolean() && it->get<bool>() ? 1 : 0;
}

// Letters of both cases count, so 'f' and 'F' give 15. The -1 for any other character is what lets
// CodeSegment refuse a malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code as the request's raw path carries it: everything after the operation's path up to
// the query, as one segment, percent-decoded. A raw "/" makes it more than one segment.
std::optional<std::string> CodeSegment(const httplib::Request& req, const std::string& operation) {
    // Without a query, find returns npos and substr keeps the whole target.
    std::string raw = req.target.substr(0, req.target.find('?'));
    if (raw.rfind(operation, 0) != 0) return std::nullopt;
    raw = raw.substr(operation.size());
    // This runs before decoding, so "A/B" is refused while "A%2FB" passes and becomes the code
    // "A/B".
    if (raw.find('/') != std::string::npos) return std::nullopt;
    std::string code;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%') {
            // Both digits must lie inside the string: in "AB%4" the escape starts at 2 and 2 + 2
            // reaches the size 4, so it is refused, while "%41" fits.
            if (i + 2 >= raw.size()) return std::nullopt;
            int hi = HexValue(raw[i + 1]), lo = HexValue(raw[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The extra step of 2 skips the digits, and
            // the loop's own increment skips the percent sign.
            code += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            code += raw[i];
        }
    }
    return code;
}

}  // namespace

void RestService::RegisterRelations(httplib::Server& server) {
    const std::string p = kPrefix;

    server.Post(p + "/relation/create", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = RelationProblem(*body)) return SendError(res, 400, *problem);
        // Opened before NewPairCode so that the look-up for a free code and the insert that takes
        // it belong to one transaction.
        Database::Transaction tx(db());
        // The service makes the id and the code, whatever the body holds.
        std::string code = NewPairCode();
        // The code goes in twice, as the indexed column that search reads and as a member of the
        // document that clients see. Passing it as the extra member makes it replace a code sent
        // in the body.
        std::string text = InsertDocument("relations", "INSERT INTO relations (code, active, doc) VALUES (?, ?, '{}')",
                                          {code, ActiveColumn(*body)}, *body, Json{{"code", code}});
        tx.Commit();
        SendJson(res, text);
    });

    server.Post(p + "/relation/get", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = rest::CheckFields(*body, {{"id", Kind::Int, true}}))
            return SendError(res, 400, *problem);
        int64_t id = (*body)["id"].get<int64_t>();
        auto row = db().QueryOne("SELECT doc FROM relations WHERE id = ?", {id});
        if (!row) return SendError(res, 404, "no relation with id " + std::to_string(id));
        SendJson(res, row->Text(0));
    });

    const std::string search = p + "/relation/search/";
    // The pattern also accepts slashes and an empty rest, so those requests reach this handler and
    // get its own 404 messages instead of the general one for unknown operations.
    server.Get(search + "(.*)", [this, search](const httplib::Request& req, httplib::Response& res) {
        // Several rows may share a code, since the index on it is not unique. An active row wins,
        // then the highest id: with 3 active and 5 inactive, the answer is 3.
        auto code = CodeSegment(req, search);
        if (!code) return SendError(res, 404, "a pairing code is one path segment");
        // A retired relation keeps the retired marker as its code, so it is never found.
        auto row =
            code->empty() || *code == kRetiredCode
                ? std::nullopt
                : db().QueryOne(
                      "SELECT doc FROM relations WHERE code = ? AND code <> ? ORDER BY active DESC, id DESC "
                      "LIMIT 1",
                      {*code, std::string(kRetiredCode)});
        if (!row) return SendError(res, 404, "no relation owns that code");
        SendJson(res, row->Text(0));
    });

    server.Post(p + R"(/relation/put/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = RelationProblem(*body)) return SendError(res, 400, *problem);
        // The row is read, checked and updated within one transaction; the refusals below return
        // before Commit.
        Database::Transaction tx(db());
        auto row = db().QueryOne("SELECT doc FROM relations WHERE id = ?", {*id});
        if (!row) return SendError(res, 404, "no relation with id " + std::to_string(*id));
        auto code = rest::TextOf(*body, "code");
        // The row itself is left out, so putting back an unchanged code passes. The retired marker
        // skips the test because many retired relations carry it at once.
        if (code && *code != kRetiredCode &&
            db().QueryOne("SELECT 1 FROM relations WHERE code = ? AND id <> ?", {*code, *id})) {
            return SendError(res, 409, "another relation owns that code");
        }
        // A relation has one second place: a joiner may not take it from another account. Taking
        // an empty place, keeping the same account and emptying it (retirement) all pass.
        Json stored = Json::parse(row->Text(0));
        auto storedUser2 = stored.find("user2");
        auto newUser2 = body->find("user2");
        // The refusal needs an integer on both sides: stored 7 against new 9 is a 409, while
        // stored 7 against null, or null against 9, goes through.
        if (storedUser2 != stored.end() && storedUser2->is_number_integer() && newUser2 != body->end() &&
            newUser2->is_number_integer() && *storedUser2 != *newUser2) {
            return SendError(res, 409, "another account holds the relation's second place");
        }
        // The body replaces the whole document, so stored members it omits are lost, apart from
        // the date below. The id from the path overrides one in the body.
        Json doc = rest::WithIdFirst(*body, *id);
        if (auto created = rest::TextOf(stored, "date");
            created && !doc.contains("date")) {
            doc["date"] = *created;
        }
        std::string text = doc.dump();
        // The columns are rewritten together with the document, because search finds rows by the
        // columns but answers with the document. A body without a code stores NULL, which no
        // search can equal.
        db().Execute("UPDATE relations SET code = ?, active = ?, doc = ? WHERE id = ?",
                     {code ? Value(*code) : Value(nullptr), ActiveColumn(*body), text, *id});
        tx.Commit();
        SendJson(res, text);
    });
}

}  // namespace world

// Accounts: create, read by id or by a sign-in id, and edit.
#include "world/Database.h"
#include "world/rest/RestService.h"

namespace world {

using rest::FieldRule;
using rest::Json;
using rest::Kind;

namespace {

// An absent, null or non-string member becomes SQL NULL, while an empty string is kept as empty
// text. The lookup routes below depend on that difference, since a NULL column never equals a
// searched value but an empty text could.
Value TextColumn(const Json& body, const char* key) {
    auto text = rest::TextOf(body, key);
    return text ? Value(*text) : Value(nullptr);
}

// The tests run in this order because the iterator can't be read when the member is absent and
// get<bool>() throws on null. Absent and null both give 0, so an account saved without "active":
// true ranks behind a live one in FindUserBy.
int64_t ActiveColumn(const Json& body) {
    auto it = body.find("active");
    return it != body.end() && it->is_boolean() && it->get<bool>() ? 1 : 0;
}

}  // namespace

// Returns the first problem found, or nothing when the body may be stored; create and edit both
// call it before they touch the database. No field is required here, so an empty object passes and
// its searchable columns become NULL.
std::optional<std::string> RestService::UserProblem(const Json& body) const {
    if (auto p = rest::CheckFields(body, {{"id", Kind::Int},
                                          {"name", Kind::String},
                                          {"country", Kind::String},
                                          {"platform", Kind::String},
                                          {"email", Kind::String},
                                          {"facebookId", Kind::String},
                                          {"appleId", Kind::String},
                                          {"active", Kind::Bool},
                                          {"data", Kind::Object},
                                          {"OneSignalID", Kind::String}})) {
        return p;
    }
    // The nested object is looked at only after the first pass, which has already established that
    // "data" is an object, null or absent. Null and absent end the check, so CheckFields below
    // receives a real object.
    auto data = body.find("data");
    if (data == body.end() || data->is_null()) return std::nullopt;
    return rest::CheckFields(*data,
                             {{"myPairCode", Kind::String},
                              {"gender", Kind::String},
                              {"relationshipAge", Kind::String},
                              {"relationshopStatus", Kind::String},
                              {"relation", Kind::Int},
                              {"partnerId", Kind::Int},
                              {"sendbirdId", Kind::String},
                              {"oneSignalId", Kind::String},
                              {"myCoupleNickName", Kind::String},
                              {"donePolls", Kind::IntList},
                              {"doneQuizes", Kind::IntList},
                              {"interestList", Kind::IntList},
                              {"lastPollAnswerIndex", Kind::Int},
                              {"lastPollId", Kind::Int},
                              {"stageOfRelationship", Kind::Int},
                              {"dailyPollMessageId", Kind::Long},
                              {"quizMessageIdIndex", Kind::IntList},
                              {"quizMessageIdValue", Kind::LongList},
                              {"deleteMyProfileImage", Kind::Bool},
                              {"xPoints", Kind::Int}},
                             "data");
}

// The column name is joined into the SQL because a placeholder can stand for a value but not for a
// name. It must therefore be a fixed name from the code, as in the lookup table below, and never
// request text; the value itself is bound. With id 5 active and id 9 inactive on the same address,
// the answer is id 5.
std::optional<Json> RestService::FindUserBy(const char* column, const std::string& value) {
    // An address or sign-in id may have been used by a deleted account too: the live one wins,
    // then the newest.
    std::string sql =
        std::string("SELECT doc FROM users WHERE ") + column + " = ? ORDER BY active DESC, id DESC LIMIT 1";
    auto row = db().QueryOne(sql, {value});
    if (!row) return std::nullopt;
    return Json::parse(row->Text(0));
}

void RestService::RegisterAccounts(httplib::Server& server) {
    const std::string p = kPrefix;

    server.Post(p + "/user/create", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = UserProblem(*body)) return SendError(res, 400, *problem);
        // The transaction opens once the body has passed its checks, and the commit comes before
        // the answer, so a client that receives the document can count on it being stored. The
        // four columns repeat parts of the body because the lookups search columns, not the
        // document text.
        Database::Transaction tx(db());
        std::string text = InsertDocument(
            "users", "INSERT INTO users (email, apple, facebook, active, doc) VALUES (?, ?, ?, ?, '{}')",
            {TextColumn(*body, "email"), TextColumn(*body, "appleId"), TextColumn(*body, "facebookId"),
             ActiveColumn(*body)},
            *body);
        tx.Commit();
        SendJson(res, text);
    });

    server.Post(p + "/user/get", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = rest::CheckFields(*body, {{"id", Kind::Int, true}}))
            return SendError(res, 400, *problem);
        // This read needs no guard because the rule above made "id" required, which excludes both
        // absent and null.
        int64_t id = (*body)["id"].get<int64_t>();
        auto row = db().QueryOne("SELECT doc FROM users WHERE id = ?", {id});
        if (!row) return SendError(res, 404, "no user with id " + std::to_string(id));
        SendJson(res, row->Text(0));
    });

    struct Lookup {
        const char* path;
        const char* field;
        const char* column;
    };
    // The three sign-in lookups differ only in path, body field and column, so one handler serves
    // them all. A new lookup needs a row here and a column of that name in the users table.
    for (auto lookup :
         {Lookup{"/user/get/apple", "apple", "apple"}, Lookup{"/user/get/facebook", "facebook", "facebook"},
          Lookup{"/user/get/email", "email", "email"}}) {
        // The lookup is captured by value because the loop variable is gone by the time a request
        // arrives. Its pointers stay valid since they refer to string literals.
        server.Post(p + lookup.path, [this, lookup](const httplib::Request& req, httplib::Response& res) {
            auto body = rest::ReadObject(req, res);
            if (!body) return;
            if (auto problem = rest::CheckFields(*body, {{lookup.field, Kind::String, true}})) {
                return SendError(res, 400, *problem);
            }
            auto value = (*body)[lookup.field].get<std::string>();
            // An empty value goes straight to the 404 without a query. TextColumn stores empty
            // strings as they are, so a search for one could return an unrelated account that was
            // saved with an empty field.
            auto user = value.empty() ? std::nullopt : FindUserBy(lookup.column, value);
            if (!user) return SendError(res, 404, std::string("no user with that ") + lookup.field + " id");
            SendJson(res, user->dump());
        });
    }

    server.Post(p + R"(/user/edit/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto id = rest::PathId(req.matches[1], res);
        if (!id) return;
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        if (auto problem = UserProblem(*body)) return SendError(res, 400, *problem);
        Database::Transaction tx(db());
        // The stored document is read within the same transaction as the update, because its
        // creation date is carried into the new one. When the id is unknown the handler leaves
        // here before anything has been written.
        auto row = db().QueryOne("SELECT doc FROM users WHERE id = ?", {*id});
        if (!row) return SendError(res, 404, "no user with id " + std::to_string(*id));
        // An edit replaces the document and does not merge into it: members the body leaves out
        // are dropped, apart from the date restored below. The id comes from the path.
        Json doc = rest::WithIdFirst(*body, *id);
        // The app never sends the creation date back; the stored one is kept.
        if (auto created = rest::TextOf(Json::parse(row->Text(0)), "date");
            created && !doc.contains("date")) {
            doc["date"] = *created;
        }
        std::string text = doc.dump();
        // The columns are derived again from the same body as the document, so that searches keep
        // finding what the document says. Leaving "email" out of an edit sets its column to NULL,
        // and the account can then no longer be found by that address.
        db().Execute("UPDATE users SET email = ?, apple = ?, facebook = ?, active = ?, doc = ? WHERE id = ?",
                     {TextColumn(*body, "email"), TextColumn(*body, "appleId"),
                      TextColumn(*body, "facebookId"), ActiveColumn(*body), text, *id});
        tx.Commit();
        SendJson(res, text);
    });
}

}  // namespace world

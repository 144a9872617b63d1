/*
 * Issues access tokens for posted profiles and answers profile requests made with those tokens.
 * Login stores an account under a new token, and "/facebook/me" looks the account up by it and
 * returns the requested fields. The token map and the read counter are shared between request
 * threads, so the code takes the mutex around each use of them. Errors sent from here go through
 * GraphError, which gives them one JSON shape.
 */
#include "world/services/FacebookGraph.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "world/Tokens.h"
#include "world/rest/JsonBody.h"

namespace world {

using Json = nlohmann::ordered_json;

namespace {

void GraphError(httplib::Response& res, int status, const std::string& message, int code) {
    res.status = status;
    res.set_content(Json{{"error", {{"message", message}, {"type", "OAuthException"}, {"code", code}}}}.dump(),
                    "application/json");
}

// Passed to rest::ReadObject so that a body it refuses is answered in the graph's error shape,
// with code 100.
void RefuseBody(httplib::Response& res, int status, const std::string& message) {
    GraphError(res, status, message, 100);
}

// The header wins over the query parameter: "Bearer abc" yields "abc". A header with another
// scheme, or none, falls back to "access_token", and the result is empty when that is missing too.
std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) == 0) return header.substr(prefix.size());
    return req.get_param_value("access_token");
}

}  // namespace

void FacebookGraph::Reset() {
    std::lock_guard lock(mutex_);
    tokens_.clear();
    profileReads_ = 0;
}

// The token is made before the lock is taken, which keeps the locked section down to the map
// insert.
std::string FacebookGraph::Login(FacebookAccount account) {
    std::string token = RandomHex(24);
    std::lock_guard lock(mutex_);
    tokens_[token] = std::move(account);
    return token;
}

int FacebookGraph::profileReads() const {
    std::lock_guard lock(mutex_);
    return profileReads_;
}

void FacebookGraph::Register(httplib::Server& server) {
    server.Post("/facebook/login", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res, RefuseBody);
        if (!body) return;
        using rest::Kind;
        // This check has to come before the account is built, because the "id" text is
        // dereferenced there without a test. The other three fields may be absent and then stay
        // unset.
        if (auto problem = rest::CheckFields(*body, {{"id", Kind::String, true},
                                                     {"first_name", Kind::String},
                                                     {"last_name", Kind::String},
                                                     {"email", Kind::String}}))
            return GraphError(res, 400, *problem, 100);
        FacebookAccount account{*rest::TextOf(*body, "id"), rest::TextOf(*body, "first_name"),
                                rest::TextOf(*body, "last_name"), rest::TextOf(*body, "email")};
        if (account.id.empty()) return GraphError(res, 400, "\"id\" must not be empty", 100);
        SendJson(res, Json{{"access_token", Login(std::move(account))}}.dump());
    });

    server.Get("/facebook/me", [this](const httplib::Request& req, httplib::Response& res) {
        // The account is copied out under the lock, so a Reset during the rest of the request
        // cannot pull it away.
        std::optional<FacebookAccount> account;
        {
            std::lock_guard lock(mutex_);
            const std::string token = BearerToken(req);
            if (auto it = tokens_.find(token); !token.empty() && it != tokens_.end()) account = it->second;
        }
        if (!account) return GraphError(res, 401, "Invalid OAuth access token.", 190);
        std::string fields = req.has_param("fields") ? req.get_param_value("fields") : "id";
        Json answer = Json::object();
        std::stringstream list(fields);
        // Splits at commas: "id,email" gives two fields. An empty value gives none and so answers
        // {}, whereas the empty part in "id,,email" counts as an unknown field and answers 400.
        for (std::string field; std::getline(list, field, ',');) {
            // Pointing at an optional keeps two cases apart: an unknown name ends the request,
            // while a known field the profile lacks is just left out of the answer.
            const std::optional<std::string>* value = nullptr;
            std::optional<std::string> id = account->id;
            if (field == "id") value = &id;
            else if (field == "first_name") value = &account->firstName;
            else if (field == "last_name") value = &account->lastName;
            else if (field == "email") value = &account->email;
            else {
                return GraphError(res, 400, "(#100) Tried accessing nonexisting field (" + field + ")", 100);
            }
            if (*value) answer[field] = **value;
        }
        {
            // Counted after the field loop, so requests refused with 401 or 400 do not raise the
            // number.
            std::lock_guard lock(mutex_);
            ++profileReads_;
        }
        SendJson(res, answer.dump());
    });
}

}  // namespace world

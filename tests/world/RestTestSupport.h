#pragma once
// An in-process world on a free loopback port with the small test catalogue, and the request
// bodies exactly as the app's object mapper writes them (every field, in declaration order,
// absent values as null).
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "support/WorldTest.h"
#include "world/World.h"

namespace rest_test {

using Json = nlohmann::ordered_json;

inline std::string FixtureContent() { return std::string(VELMOR_SOURCE_DIR) + "/tests/world/content"; }

struct Answer {
    int status = 0;  // 0: no answer at all
    Json body;       // null when the body is not JSON
    std::string raw;
};

inline Answer ToAnswer(const httplib::Result& r) {
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.raw = r->body;
    a.body = Json::parse(r->body, nullptr, false);
    if (a.body.is_discarded()) a.body = nullptr;
    return a;
}

class Endpoint {
  public:
    explicit Endpoint(int port) : client_("127.0.0.1", port) {
        client_.set_url_encode(false);
        client_.set_read_timeout(10, 0);
        client_.set_tcp_nodelay(true);
    }
    Answer Post(const std::string& path, const Json& body) { return PostRaw(path, body.dump()); }
    Answer PostRaw(const std::string& path, const std::string& body) {
        return ToAnswer(client_.Post(path.c_str(), body, "application/json"));
    }
    Answer Get(const std::string& path) { return ToAnswer(client_.Get(path.c_str())); }
    httplib::Client& client() { return client_; }

  private:
    httplib::Client client_;
};

// The world with the admin interface and the test catalogue, and an endpoint on it.
class WorldTest : public testing_support::WorldTest<::testing::Test> {
  protected:
    world::WorldOptions Options() const override {
        world::WorldOptions options;
        options.admin = true;
        options.db = ":memory:";
        options.contentDir = FixtureContent();
        return options;
    }
    void SetUp() override {
        testing_support::WorldTest<::testing::Test>::SetUp();
        api_ = std::make_unique<Endpoint>(port());
    }

    // Starts a fresh world with other options (a file database, another content folder).
    void Restart(world::WorldOptions options) { api_ = std::make_unique<Endpoint>(StartWorld(std::move(options))); }

    Endpoint& api() { return *api_; }
    // The REST path of an operation, as the client builds it from its base URL.
    static std::string V(const std::string& path) { return "/velmor/" + path; }

  private:
    std::unique_ptr<Endpoint> api_;
};

// A new account as onboarding fills it before "user/create".
inline Json NewUser(const std::string& name, const std::string& email = "") {
    Json data = {{"myPairCode", nullptr},
                 {"gender", "Prefer not to tell"},
                 {"relationshipAge", "1 year"},
                 {"relationshopStatus", "Dating"},
                 {"relation", 0},
                 {"partnerId", nullptr},
                 {"sendbirdId", nullptr},
                 {"oneSignalId", nullptr},
                 {"myCoupleNickName", nullptr},
                 {"donePolls", nullptr},
                 {"doneQuizes", nullptr},
                 {"interestList", {1}},
                 {"lastPollAnswerIndex", -1},
                 {"lastPollId", 0},
                 {"stageOfRelationship", 0},
                 {"dailyPollMessageId", 0},
                 {"quizMessageIdIndex", Json::array()},
                 {"quizMessageIdValue", Json::array()},
                 {"deleteMyProfileImage", false},
                 {"xPoints", 0}};
    return {{"id", 0},
            {"name", name},
            {"country", "NL"},
            {"platform", "Android"},
            {"email", email.empty() ? Json() : Json(email)},
            {"facebookId", nullptr},
            {"appleId", nullptr},
            {"active", true},
            {"data", data},
            {"OneSignalID", nullptr}};
}

inline Json NewRelation(int64_t user1, const std::string& chatId) {
    return {{"id", 0},          {"code", nullptr},  {"user1", user1},
            {"user2", nullptr}, {"chatId", chatId}, {"active", true}};
}

// One path segment, RFC 3986: unreserved characters as they are, every other byte as %XX.
inline std::string EscapeSegment(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace rest_test

// Accounts and relations through real HTTP, driven the way the app's sign-up, pairing and
// unpairing flows drive them.
#include <cctype>

#include "RestTestSupport.h"

namespace {

using rest_test::EscapeSegment;
using rest_test::Json;
using rest_test::NewRelation;
using rest_test::NewUser;

// Plays the account flows as chains of requests: sign-up, pairing by code, unpairing, and the
// refusals around codes and the second place. Records travel whole: a test reads a user or
// relation, changes some fields and posts it back, so it must start from a current copy. SignUp
// gives each test an account with its own relation and code. GetUser, GetRelation and Search then
// read the stored state, so a test does not rest on the answer of a put alone.
class RestPairing : public rest_test::WorldTest {
  protected:
    // Sign-up: "user/create", "relation/create", then the user saved with its relation and code.
    Json SignUp(const std::string& name) {
        auto created = api().Post(V("user/create"), NewUser(name, name + "@example.com"));
        EXPECT_EQ(created.status, 200) << created.raw;
        Json user = created.body;
        auto relation = api().Post(V("relation/create"), NewRelation(user["id"], "New Relation"));
        EXPECT_EQ(relation.status, 200) << relation.raw;
        // The relation needs the user's id and the user needs the relation's id and code, so the
        // user is saved a second time once both exist.
        user["data"]["relation"] = relation.body["id"];
        user["data"]["myPairCode"] = relation.body["code"];
        user.erase("date");  // never sent by the app
        auto saved = api().Post(V("user/edit/" + user["id"].dump()), user);
        EXPECT_EQ(saved.status, 200) << saved.raw;
        return saved.body;
    }
    Json GetUser(const Json& id) { return api().Post(V("user/get"), {{"id", id}}).body; }
    Json GetRelation(const Json& id) { return api().Post(V("relation/get"), {{"id", id}}).body; }
    // The code is escaped so that a "/" or "?" in it stays inside one path segment.
    rest_test::Answer Search(const std::string& code) {
        return api().Get(V("relation/search/" + EscapeSegment(code)));
    }
    // Works on a copy, so the caller's record keeps its date.
    static Json Sendable(Json record) {
        record.erase("date");
        return record;
    }
};

TEST_F(RestPairing, SignUpAssignsIdsAndAFreshSixCharacterCode) {
    auto ann = SignUp("Ann");
    auto bob = SignUp("Bob");
    EXPECT_NE(ann["id"], bob["id"]);
    for (const auto& user : {ann, bob}) {
        std::string code = user["data"]["myPairCode"];
        ASSERT_EQ(code.size(), 6u);
        // The cast matters because isalnum is undefined for a negative char.
        for (char c : code) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << code;
        // A new code leads to its owner's relation, with the owner as user1 and the second place
        // still empty.
        auto found = Search(code);
        ASSERT_EQ(found.status, 200);
        EXPECT_EQ(found.body["id"], user["data"]["relation"]);
        EXPECT_EQ(found.body["user1"], user["id"]);
        EXPECT_TRUE(found.body["user2"].is_null());
    }
    EXPECT_NE(ann["data"]["myPairCode"], bob["data"]["myPairCode"]);
    // Every field the app sent comes back unchanged, the ones it never touches included.
    auto read = GetUser(ann["id"]);
    EXPECT_EQ(read["data"]["relationshopStatus"], "Dating");
    EXPECT_EQ(read["data"]["lastPollAnswerIndex"], -1);
    EXPECT_EQ(read["email"], "Ann@example.com");
    EXPECT_EQ(api().Post(V("user/get/email"), {{"email", "Ann@example.com"}}).body["id"], ann["id"]);
}

TEST_F(RestPairing, PairingAndUnpairingLeaveBothAccountsConsistent) {
    Json owner = SignUp("Ann");
    Json joiner = SignUp("Bob");
    std::string ownerCode = owner["data"]["myPairCode"], joinerCode = joiner["data"]["myPairCode"];

    // The joiner types the owner's code, joins the owner's relation as user2 and links both accounts.
    auto found = Search(ownerCode);
    ASSERT_EQ(found.status, 200);
    Json shared = found.body;
    shared["user2"] = joiner["id"];
    auto put = api().Post(V("relation/put/" + shared["id"].dump()), Sendable(shared));
    ASSERT_EQ(put.status, 200) << put.raw;
    EXPECT_EQ(put.body["code"], ownerCode);
    // The joiner's side edits both accounts. The owner's record is read now, through user1 of the
    // shared relation, so the save below keeps its other fields.
    Json partner = Sendable(GetUser(put.body["user1"]));
    joiner["data"]["relation"] = put.body["id"];
    joiner["data"]["partnerId"] = partner["id"];
    partner["data"]["relation"] = put.body["id"];
    partner["data"]["partnerId"] = joiner["id"];
    ASSERT_EQ(api().Post(V("user/edit/" + partner["id"].dump()), partner).status, 200);
    ASSERT_EQ(api().Post(V("user/edit/" + joiner["id"].dump()), Sendable(joiner)).status, 200);

    // The owner's poll sees user2 and runs its side with the joiner's code: it joins the joiner's
    // former relation, then retires it.
    EXPECT_EQ(GetRelation(owner["data"]["relation"])["user2"], joiner["id"]);
    // Linking changed only the joiner's relation and partnerId. Its myPairCode is still the one
    // from sign-up, and that leads to its former relation.
    Json joinerRecord = GetUser(joiner["id"]);
    auto former = Search(joinerRecord["data"]["myPairCode"]);
    ASSERT_EQ(former.status, 200);
    Json retired = Sendable(former.body);
    // Two puts follow. The first takes the empty second place for the owner; the second also makes
    // the owner user1, replaces the code and clears active. That is why both places hold the
    // owner's id at the end.
    retired["user2"] = owner["id"];
    ASSERT_EQ(api().Post(V("relation/put/" + retired["id"].dump()), retired).status, 200);
    retired["user1"] = owner["id"];
    retired["code"] = "xxxxxx";
    retired["chatId"] = "deleted relation after pairing";
    retired["active"] = false;
    ASSERT_EQ(api().Post(V("relation/put/" + retired["id"].dump()), retired).status, 200);

    // The owner's closing refresh lands on the shared relation.
    Json ownerNow = GetUser(owner["id"]);
    EXPECT_EQ(ownerNow["data"]["relation"], shared["id"]);
    EXPECT_EQ(ownerNow["data"]["partnerId"], joiner["id"]);
    EXPECT_EQ(GetUser(joiner["id"])["data"]["partnerId"], owner["id"]);
    Json sharedNow = GetRelation(ownerNow["data"]["relation"]);
    EXPECT_EQ(sharedNow["user1"], owner["id"]);
    EXPECT_EQ(sharedNow["user2"], joiner["id"]);
    Json formerNow = GetRelation(retired["id"]);
    EXPECT_EQ(formerNow["code"], "xxxxxx");
    EXPECT_EQ(formerNow["active"], false);
    EXPECT_EQ(formerNow["user1"], owner["id"]);
    EXPECT_EQ(formerNow["user2"], owner["id"]);
    // The joiner's old code went with the retired relation, while the owner's code still finds the
    // shared one.
    EXPECT_EQ(Search(joinerCode).status, 404);
    EXPECT_EQ(Search(ownerCode).body["id"], shared["id"]);

    // Unpairing: each phone retires the shared relation and creates its own new one.
    std::vector<std::string> newCodes;
    for (Json* who : {&owner, &joiner}) {
        // The record is read again because the owner and joiner variables are stale: the owner's
        // copy still dates from sign-up and has no partner.
        Json user = Sendable(GetUser((*who)["id"]));
        // Both accounts point at the same shared relation, so the second pass retires one that is
        // already retired, this time with the joiner as user1. That must be accepted as well.
        Json retirement = {{"id", user["data"]["relation"]},
                           {"code", "xxxxxx"},
                           {"user1", user["id"]},
                           {"user2", nullptr},
                           {"chatId", "deleted Relation after unpair"},
                           {"active", false}};
        ASSERT_EQ(api().Post(V("relation/put/" + retirement["id"].dump()), retirement).status, 200);
        auto fresh = api().Post(V("relation/create"), NewRelation(user["id"], "New Relation after unpair"));
        ASSERT_EQ(fresh.status, 200);
        // The account leaves the shared relation only with this save; until then it still points
        // at the retired one.
        user["data"]["relation"] = fresh.body["id"];
        user["data"]["partnerId"] = nullptr;
        user["data"]["myPairCode"] = fresh.body["code"];
        user["data"]["xPoints"] = 0;
        ASSERT_EQ(api().Post(V("user/edit/" + user["id"].dump()), user).status, 200);
        newCodes.push_back(fresh.body["code"]);
    }
    EXPECT_NE(newCodes[0], newCodes[1]);
    EXPECT_EQ(Search(ownerCode).status, 404);
    EXPECT_EQ(GetRelation(shared["id"])["active"], false);
    for (size_t i = 0; i < newCodes.size(); ++i) {
        auto mine = Search(newCodes[i]);
        ASSERT_EQ(mine.status, 200);
        // The codes were collected in loop order, so index 0 is the owner's and index 1 the
        // joiner's.
        EXPECT_EQ(mine.body["user1"], (i == 0 ? owner : joiner)["id"]);
        EXPECT_TRUE(mine.body["user2"].is_null());
        EXPECT_TRUE(GetUser(mine.body["user1"])["data"]["partnerId"].is_null());
    }
}

TEST_F(RestPairing, SearchTreatsTheCodeAsOneEscapedSegment) {
    Json ann = SignUp("Ann");
    // A relation whose code holds the characters a typed code may hold.
    Json odd = Sendable(GetRelation(ann["data"]["relation"]));
    // Search escapes this into one segment, so the whole code is compared and found.
    odd["code"] = "a/b?c d";
    ASSERT_EQ(api().Post(V("relation/put/" + odd["id"].dump()), odd).status, 200);
    EXPECT_EQ(Search("a/b?c d").body["id"], odd["id"]);

    struct Case {
        const char* path;
        int status;
    };
    // Typed with a bare "/", the same code splits into two segments and is 404. The shorter codes,
    // such as "a%2Fb" for "a/b", show that part of a code does not match. An empty code is 404
    // too, and each of these answers carries an error object.
    for (auto [path, status] : {Case{"relation/search/xxxxxx", 404}, Case{"relation/search/QQQQQQ", 404},
                                Case{"relation/search/a/b%3Fc%20d", 404}, Case{"relation/search/a%2Fb", 404},
                                Case{"relation/search/a%3Fb", 404}, Case{"relation/search/a%20b", 404},
                                Case{"relation/search/", 404}}) {
        SCOPED_TRACE(path);
        auto answer = api().Get(V(path));
        EXPECT_EQ(answer.status, status);
        EXPECT_TRUE(answer.body.is_object() && answer.body.contains("error")) << answer.raw;
    }
    // Retired relations all carry "xxxxxx", and none is ever found by it.
    odd["code"] = "xxxxxx";
    odd["active"] = false;
    ASSERT_EQ(api().Post(V("relation/put/" + odd["id"].dump()), odd).status, 200);
    EXPECT_EQ(Search("xxxxxx").status, 404);
}

TEST_F(RestPairing, ACodeAnotherRelationOwnsIsRefused) {
    Json ann = SignUp("Ann");
    Json bob = SignUp("Bob");
    Json mine = Sendable(GetRelation(bob["data"]["relation"]));
    mine["code"] = ann["data"]["myPairCode"];
    EXPECT_EQ(api().Post(V("relation/put/" + mine["id"].dump()), mine).status, 409);
    // A refused put stores nothing: Bob's relation keeps the code it had.
    EXPECT_EQ(GetRelation(bob["data"]["relation"])["code"], bob["data"]["myPairCode"]);
}

TEST_F(RestPairing, TheSecondPlaceIsTakenOnlyOnce) {
    Json owner = SignUp("Ann");
    Json joiner = SignUp("Bob");
    Json other = SignUp("Cid");
    Json shared = Sendable(GetRelation(owner["data"]["relation"]));
    shared["user2"] = joiner["id"];
    ASSERT_EQ(api().Post(V("relation/put/" + shared["id"].dump()), shared).status, 200);

    struct Case {
        const char* what;
        Json user2;
        int status;
    };
    // The rows build on each other, starting with the joiner in the second place. Another account
    // gets 409, the same account may repeat its put, null empties the place, and only then can the
    // other account take it.
    for (const auto& [what, user2, status] : {Case{"another account", other["id"], 409},
                                              Case{"the same account again", joiner["id"], 200},
                                              Case{"emptied by a retirement", nullptr, 200},
                                              Case{"an empty place taken", other["id"], 200}}) {
        SCOPED_TRACE(what);
        // Each put starts from the same shared record, so only user2 differs between rows.
        Json put = shared;
        put["user2"] = user2;
        auto answer = api().Post(V("relation/put/" + shared["id"].dump()), put);
        EXPECT_EQ(answer.status, status) << answer.raw;
        // After a 200 the stored user2 is what the row sent; after the 409 it is still the joiner.
        EXPECT_EQ(GetRelation(shared["id"])["user2"], status == 200 ? user2 : joiner["id"]);
    }
}

}  // namespace

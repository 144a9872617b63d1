/*
 * Checks how records turn into JSON text and back, in two forms. Each record lists its members in
 * a static Fields() tuple, and that one list drives writing, reading and the order in which errors
 * are found. ToJson and FromJson form the fuller pair: absent optionals are written as null, and
 * lists or null may stand at the top level. ToPlainJson and FromPlainJson drop maps and optional
 * numbers, and the reader accepts objects only. Reads return a result with Ok(), a value and an
 * error; a test looks at the value as well as Ok(), because a top-level null succeeds without a
 * value.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace {

using engine::json::FromJson;
using engine::json::FromPlainJson;
using engine::json::ToJson;
using engine::json::ToPlainJson;

// Travels as its number, so Quiz is 1 in the text; changing a number changes the format.
enum class Kind { Game = 0, Quiz = 1 };

struct Picture {};  // stands for a decoded picture: never serialisable

// The nested record. Its optionals can tell null from a real value, while the plain members keep
// their initialisers when the text gives null or nothing.
struct Data {
    // The spelling is part of the format: the key comes from the member's name, and a member
    // spelled relationshipStatus in the text is ignored as unknown.
    std::optional<std::string> relationshopStatus;
    std::optional<int> partnerId;
    std::optional<std::vector<int>> donePolls;
    int lastPollAnswerIndex = -1;
    std::int64_t dailyPollMessageId = 0;
    std::optional<std::vector<std::int64_t>> quizMessageIdValue;
    // The order here is the order of the written members, and also the order in which fields are
    // tried when reading, so moving an entry changes both the text and which error is reported
    // first.
    static auto Fields() {
        return std::tuple{
            VELMOR_JSON_FIELD(Data, relationshopStatus), VELMOR_JSON_FIELD(Data, partnerId),
            VELMOR_JSON_FIELD(Data, donePolls),          VELMOR_JSON_FIELD(Data, lastPollAnswerIndex),
            VELMOR_JSON_FIELD(Data, dailyPollMessageId), VELMOR_JSON_FIELD(Data, quizMessageIdValue)};
    }
};

struct Account {
    int id = 0;
    std::optional<std::string> date;
    std::optional<std::string> name;
    bool active = false;
    std::optional<Data> data;
    std::shared_ptr<Picture> profileImg;
    std::optional<engine::json::OrderedMap<std::string>> title_loc;  // keeps the service's order
    Kind kind = Kind::Game;
    float scale = 0;
    // Fields marked NeverSerialised are skipped both ways: they are missing from the output, not
    // written as null, and a matching key in the input is passed over.
    static auto Fields() {
        using engine::json::NeverSerialised;
        return std::tuple{
            VELMOR_JSON_FIELD(Account, id),        VELMOR_JSON_FIELD(Account, date, NeverSerialised),
            VELMOR_JSON_FIELD(Account, name),      VELMOR_JSON_FIELD(Account, active),
            VELMOR_JSON_FIELD(Account, data),      VELMOR_JSON_FIELD(Account, profileImg, NeverSerialised),
            VELMOR_JSON_FIELD(Account, title_loc), VELMOR_JSON_FIELD(Account, kind),
            VELMOR_JSON_FIELD(Account, scale)};
    }
};

template <class T>
struct Wrapper {
    // The member's name is the JSON key, so the list sits under "array". The wrapper gives a list
    // the enclosing object that the plain reader demands.
    std::vector<T> array;
    static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(Wrapper, array)}; }
};

TEST(ObjectMapper, WritesEveryFieldInOrderWithAbsentValuesAsNull) {
    Account a;
    a.id = 7;
    // Set on purpose: the expected text has no date at all, which shows that even a present value
    // is left out.
    a.date = "2026-01-01";
    a.data = Data{};
    // An empty list must come out as [], while quizMessageIdValue, left unset, comes out as null.
    a.data->donePolls = std::vector<int>{};
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
    // would turn the final 3 into a 2.
    a.data->dailyPollMessageId = 9007199254740993;
    a.kind = Kind::Quiz;
    // The float must be written in its short form, 0.1. Widened to double and printed in full it
    // would read 0.10000000149011612.
    a.scale = 0.1f;
    EXPECT_EQ(ToJson(a),
              R"({"id":7,"name":null,"active":false,"data":{"relationshopStatus":null,"partnerId":null,)"
              R"("donePolls":[],"lastPollAnswerIndex":-1,"dailyPollMessageId":9007199254740993,)"
              R"("quizMessageIdValue":null},"title_loc":null,"kind":1,"scale":0.1})");
}

TEST(ObjectMapper, ReadsTheServiceForms) {
    struct Case {
        const char* name;
        const char* json;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each
        // check sees just the account it is given.
        void (*check)(const Account&);
    };
    const Case cases[] = {
        {"null member keeps the constructor default", R"({"data":{"lastPollAnswerIndex":null}})",
         [](const Account& a) {
             ASSERT_TRUE(a.data);
             // -1 is the member's initialiser. A null that overwrote it with 0 would look like a
             // real answer index.
             EXPECT_EQ(a.data->lastPollAnswerIndex, -1);
         }},
        {"absent record stays absent", R"({"id":3})",
         [](const Account& a) {
             EXPECT_EQ(a.id, 3);
             EXPECT_FALSE(a.data);
         }},
        {"null and empty lists differ", R"({"data":{"donePolls":null,"quizMessageIdValue":[]}})",
         [](const Account& a) {
             EXPECT_FALSE(a.data->donePolls);
             ASSERT_TRUE(a.data->quizMessageIdValue);
             EXPECT_TRUE(a.data->quizMessageIdValue->empty());
         }},
        {"null optional number reads as absent, not 0", R"({"data":{"partnerId":null}})",
         [](const Account& a) { EXPECT_FALSE(a.data->partnerId); }},
        {"64-bit ids exact",
         R"({"data":{"dailyPollMessageId":9007199254740993,"quizMessageIdValue":[9007199254740993]}})",
         [](const Account& a) {
             EXPECT_EQ(a.data->dailyPollMessageId, 9007199254740993);
             EXPECT_EQ(a.data->quizMessageIdValue->at(0), 9007199254740993);
         }},
        {"misspelled key as written", R"({"data":{"relationshopStatus":"Married","relationshipStatus":"x"}})",
         [](const Account& a) { EXPECT_EQ(a.data->relationshopStatus, "Married"); }},
        {"never-serialised field is not read", R"({"date":"2026-01-01","profileImg":"x"})",
         [](const Account& a) {
             // The text holds a valid string for date, so an absent value here means the key was
             // passed over, not that reading it failed.
             EXPECT_FALSE(a.date);
             EXPECT_FALSE(a.profileImg);
         }},
        {"unknown members skipped", R"({"extra":{"deep":[1,{"x":null}]},"name":"Ana","active":true})",
         [](const Account& a) {
             EXPECT_EQ(a.name, "Ana");
             EXPECT_TRUE(a.active);
         }},
        {"map and enum", R"({"title_loc":{"English":"Hi","French":"Salut"},"kind":1,"scale":2.5})",
         [](const Account& a) {
             EXPECT_EQ(a.title_loc->at("French"), "Salut");
             EXPECT_EQ(a.kind, Kind::Quiz);
             EXPECT_FLOAT_EQ(a.scale, 2.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = FromJson<Account>(c.json);
        ASSERT_TRUE(r.Ok()) << r.error;
        // Ok() alone does not promise a value, so this must hold before the dereference below.
        ASSERT_TRUE(r.value);
        c.check(*r.value);
    }
}

// Compares whole texts, so a change in member order, spacing or number form fails. The numbers
// include the largest 64-bit integer and a negative one beyond a double's exact range, and Swedish
// before English shows that map entries are not sorted.
TEST(ObjectMapper, WritesBackEveryFieldItReadInTheSameForm) {
    const char* json =
        R"({"id":12,"name":"Bo","active":true,"data":{"relationshopStatus":"Dating","partnerId":4,)"
        R"("donePolls":[1,2],"lastPollAnswerIndex":2,"dailyPollMessageId":-9007199254740993,)"
        R"("quizMessageIdValue":[1,9223372036854775807]},"title_loc":{"Swedish":"Hej","English":"Hi"},)"
        R"("kind":0,"scale":0.25})";
    auto r = FromJson<Account>(json);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(ToJson(*r.value), json);
}

// Documents are read in memory that the next read reuses: what was read must not live there.
TEST(ObjectMapper, WhatIsReadStaysIntactWhenLaterDocumentsAreRead) {
    // The long texts matter: common string implementations keep short ones inside the string
    // object itself, where a pointer into reused memory would go unnoticed. The map has one long
    // key and one short key to cover both.
    const std::string json =
        R"({"id":7,"name":"a name longer than any short text","active":true,"data":{"relationshopStatus":)"
        R"("In a relationship for a long while","partnerId":4,"donePolls":[3,4],"lastPollAnswerIndex":2,)"
        R"("dailyPollMessageId":5,"quizMessageIdValue":[1]},"title_loc":{"a key longer than sixteen":)"
        R"("a value longer than sixteen too","English":"Hi"},"kind":1,"scale":0.5})";
    auto first = FromJson<Account>(json);
    auto plain = FromPlainJson<Wrapper<std::string>>(R"({"array":["one text longer than sixteen","two"]})");
    ASSERT_TRUE(first.Ok() && plain.Ok()) << first.error << plain.error;
    // Names grow from 200 to 249 characters, so the later documents differ in size and write over
    // the reused memory with other content.
    for (int i = 0; i < 50; ++i) {
        std::string other = R"({"id":1,"name":")" + std::string(200 + i, 'x') + R"(","title_loc":{")" +
                            std::string(40, 'k') + R"(":")" + std::string(300, 'v') + R"("}})";
        ASSERT_TRUE(FromJson<Account>(other).Ok());
    }
    // The first result is compared only after all the later reads; an earlier comparison would
    // pass even if its texts still pointed into the reader's memory.
    EXPECT_EQ(ToJson(*first.value), json);
    EXPECT_EQ(plain.value->array, (std::vector<std::string>{"one text longer than sixteen", "two"}));
}

TEST(ObjectMapper, TopLevelNullIsNoValueAndListsReadAtTheTopLevel) {
    auto none = FromJson<Account>("null");
    // Null is a successful read of nothing: Ok() is true and value is empty, unlike bad input,
    // where both are false.
    EXPECT_TRUE(none.Ok());
    EXPECT_FALSE(none.value);

    auto list = FromJson<std::vector<Account>>(R"([{"id":1},{"id":2,"data":{}}])");
    ASSERT_TRUE(list.Ok()) << list.error;
    ASSERT_EQ(list.value->size(), 2u);
    // An empty object still creates the record, so data is present with its defaults; leaving the
    // member out would leave data absent.
    EXPECT_EQ(list.value->at(1).data->lastPollAnswerIndex, -1);

    auto numbers = FromJson<std::vector<int>>("[3,4]");
    EXPECT_EQ(*numbers.value, (std::vector<int>{3, 4}));
    EXPECT_EQ(ToJson(std::vector<int>{3, 4}), "[3,4]");
}

TEST(ObjectMapper, BadInputIsAnErrorWithTheReadersMessage) {
    struct Case {
        const char* json;
        const char* part;
    };
    // The first four texts are malformed: cut short, empty, not JSON, or followed by extra text.
    // The rest parse but do not fit the fields: 3000000000 exceeds the int maximum of 2147483647,
    // and 1.5 is refused instead of being cut to 1.
    for (auto c : {Case{R"({"id":)", "parse_error"}, Case{"", "parse_error"}, Case{"<html>", "parse_error"},
                   Case{R"({"id":1} trailing)", "parse_error"},
                   Case{R"({"data":{"donePolls":{"a":1}}})",
                        "at \"data.donePolls\": type must be array, but is object"},
                   Case{R"({"id":3000000000})", "out of range"}, Case{R"({"id":1.5})", "out of range"},
                   Case{R"({"active":"yes"})", "type must be boolean, but is string"}}) {
        SCOPED_TRACE(c.json);
        auto r = FromJson<Account>(c.json);
        EXPECT_FALSE(r.Ok());
        // A failed read hands back no partly filled record, even when earlier fields were read
        // without trouble.
        EXPECT_FALSE(r.value);
        EXPECT_NE(r.error.find(c.part), std::string::npos) << r.error;
    }
}

// A path is built from list indexes in brackets and member or map keys joined by dots. For a bad
// second id in the second account it reads [1].data.quizMessageIdValue[1]. In the third case
// active stands first in the text, yet id is reported, because Fields() lists id first.
TEST(ObjectMapper, ErrorsNameThePathOfTheMemberAtFaultInFieldOrder) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Members in any order: the first field in declared order that fails is the one reported.
    for (auto c :
         {Case{R"([{"id":1},{"data":{"quizMessageIdValue":[1,"x"]}}])",
               "at \"[1].data.quizMessageIdValue[1]\": type must be number, but is string"},
          Case{R"([{"title_loc":{"Swedish":"Hej","English":true}}])",
               "at \"[0].title_loc.English\": type must be string, but is boolean"},
          Case{R"([{"active":"yes","id":"x"}])", "at \"[0].id\": type must be number, but is string"},
          Case{R"([{"scale":"x","data":{"donePolls":[true]}}])",
               "at \"[0].data.donePolls[0]\": type must be number, but is boolean"},
          Case{R"(["x"])", "at \"[0]\": type must be object, but is string"}}) {
        SCOPED_TRACE(c.json);
        auto r = FromJson<std::vector<Account>>(c.json);
        // The whole message is compared, so its wording and the form of the path are both fixed by
        // this test.
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ObjectMapper, MatchesMembersByExactKeyAndLeavesAConstDocumentIntact) {
    // A field left out of the mapper never matches its key; near-miss keys match nothing.
    auto doc =
        engine::json::Parse(R"({"date":{"x":1},"nam":"A","namee":"B","Name":"C","name":"Bo","id":"7"})");
    ASSERT_TRUE(doc.Ok()) << doc.error;
    // The same parsed document is read twice; a reader that moved texts out of it would leave the
    // second round with an empty name.
    for (int round = 0; round < 2; ++round) {
        auto r = engine::json::FromJsonValue<Account>(*doc.value);
        ASSERT_TRUE(r.Ok()) << r.error;
        // The document holds the text "7", so a number field accepts digits in quotes. A text such
        // as "x" is still a type error.
        EXPECT_EQ(r.value->id, 7);
        EXPECT_EQ(r.value->name, "Bo");  // still there on the second read: texts were copied
        // The document has an object under date, which could not be read as a string; the read
        // succeeds because the key is never matched.
        EXPECT_FALSE(r.value->date);
    }
}

// Covers the kinds of member that the plain form treats differently: an optional text, record and
// number, a map, and a field marked SkipPlain.
struct Card {
    int senderId = 0;
    std::optional<std::string> title;
    std::optional<std::map<std::string, std::string>> loc;
    std::optional<int> index;
    std::optional<Wrapper<int>> nested;
    std::vector<std::string> words;
    std::string topic;
    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(Card, senderId),
                          VELMOR_JSON_FIELD(Card, title),
                          VELMOR_JSON_FIELD(Card, loc),
                          VELMOR_JSON_FIELD(Card, index),
                          VELMOR_JSON_FIELD(Card, nested),
                          VELMOR_JSON_FIELD(Card, words),
                          VELMOR_JSON_FIELD(Card, topic, engine::json::SkipPlain)};
    }
};

// A dictionary kept as two parallel lists in private fields.
class Pairs {
  public:
    void Add(std::string k, std::string v) {
        keys.push_back(std::move(k));
        values.push_back(std::move(v));
    }
    // Counts the keys alone; nothing here checks that values has the same length.
    size_t Count() const { return keys.size(); }
    // Being a member, Fields() can name the private lists, so the mapper reaches them without any
    // other access.
    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(Pairs, keys), VELMOR_JSON_FIELD(Pairs, values)};
    }

  private:
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

TEST(PlainSerialiser, StoresPrivateFieldsOfARecord) {
    Pairs p;
    p.Add("English", "Hi");
    EXPECT_EQ(ToPlainJson(p), R"({"keys":["English"],"values":["Hi"]})");
    auto back = FromPlainJson<Pairs>(R"({"keys":["English","French"],"values":["Hi"]})");
    ASSERT_TRUE(back.Ok()) << back.error;
    // The text has two keys but one value. The mapper fills each list by itself and does not pair
    // them, so the read succeeds with a count of 2.
    EXPECT_EQ(back.value->Count(), 2u);
}

TEST(PlainSerialiser, WritesCompactWithoutNullsOrMaps) {
    EXPECT_EQ(ToPlainJson(Wrapper<int>{{1, 2}}), R"({"array":[1,2]})");
    EXPECT_EQ(ToPlainJson(Wrapper<std::string>{{"a", "b"}}), R"({"array":["a","b"]})");
    Card card;
    card.loc = std::map<std::string, std::string>{{"English", "x"}};
    card.index = 3;
    card.topic = "left out";
    // loc, index and topic were all set, yet none appears. The unset title becomes "" and the
    // unset nested record is written with an empty list, since this form has no null.
    EXPECT_EQ(ToPlainJson(card), R"({"senderId":0,"title":"","nested":{"array":[]},"words":[]})");
}

TEST(PlainSerialiser, ReadsObjectsOnlyAndReportsMalformedText) {
    auto wrapped = FromPlainJson<Wrapper<std::string>>(R"({ "array": ["a","b"]})");
    ASSERT_TRUE(wrapped.Ok()) << wrapped.error;
    EXPECT_EQ(wrapped.value->array, (std::vector<std::string>{"a", "b"}));

    auto card =
        FromPlainJson<Card>(R"({"senderId":5,"title":null,"loc":{"English":"x"},"index":4,"unknown":1,)"
                            R"("nested":{"array":[7]},"topic":"t"})");
    ASSERT_TRUE(card.Ok()) << card.error;
    EXPECT_EQ(card.value->senderId, 5);
    // Null reads as absent, although an absent title is written as "". Writing a card and reading
    // it back therefore need not restore the same state.
    EXPECT_FALSE(card.value->title);
    // The text supplies both loc and index with valid values; the plain reader drops the same
    // kinds of member that the writer leaves out.
    EXPECT_FALSE(card.value->loc);
    EXPECT_FALSE(card.value->index);
    EXPECT_EQ(card.value->nested->array, std::vector<int>{7});
    EXPECT_EQ(card.value->topic, "");

    // Null fails here, while FromJson takes it as a successful read without a value.
    for (const char* bad : {"[1,2]", "null", "3", R"({"array":)", "not json"}) {
        SCOPED_TRACE(bad);
        auto r = FromPlainJson<Wrapper<int>>(bad);
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.value);
    }
    // Two kinds of failure stay apart: [1,2] is sound JSON of the wrong shape, while a lone brace
    // is malformed and passes on the parser's own message.
    EXPECT_NE(FromPlainJson<Wrapper<int>>("[1,2]").error.find("object at the top level"), std::string::npos);
    EXPECT_NE(FromPlainJson<Wrapper<int>>("{").error.find("[json.exception.parse_error"), std::string::npos);
}

}  // namespace

/*
 * Defines plain data records and, for those that cross the JSON boundary, a static Fields() that
 * lists the members to read or write. Records without Fields() give the serialisers no field list.
 * Nested records and lists are held by value, so copying a record copies its contents, except
 * pictures, which are shared. Members are not validated or tied to each other here: code that
 * reads a record must test each optional before use, and code that adds a member must also add its
 * Fields() entry for it to reach the JSON.
 */
#pragma once
// The records the app exchanges with its REST service and passes between screens. Each record is
// a struct of public fields whose names are the JSON keys, letter for letter (misspellings
// included: "relationshopStatus", "doneQuizes", "pole"). Every value the service may leave out is
// a std::optional; construction leaves texts, lists, maps and nested records absent, numbers 0,
// flags false (one exception: UserData::lastPollAnswerIndex starts at -1).
//
// Fields() lists each record's JSON fields once for both serialisers of engine::json. Fields
// marked NeverSerialised are neither sent nor read.
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/SerializableDictionary.h"
#include "engine/json/Json.h"
#include "engine/media/Sprite.h"

namespace VelmorClass {

// A text-to-text dictionary keyed by an app language's English name ("English", "French", ...).
using LocMap = std::map<std::string, std::string>;
using Picture = std::shared_ptr<const engine::media::Sprite>;

using engine::json::NeverSerialised;

// The profile block nested in User::data. Plain members cannot tell a missing value from their
// default, while the optional ones can: relation 0 may be either, but an absent partnerId differs
// from a partnerId of 0.
struct UserData {
    std::optional<std::string> myPairCode;
    std::optional<std::string> gender;
    std::optional<std::string> relationshipAge;
    std::optional<std::string> relationshopStatus;
    int relation = 0;
    std::optional<int> partnerId;
    std::optional<std::string> sendbirdId;
    std::optional<std::string> oneSignalId;
    std::optional<std::string> myCoupleNickName;
    std::optional<std::vector<int>> donePolls;
    std::optional<std::vector<int>> doneQuizes;
    std::optional<std::vector<int>> interestList;
    // Starts at -1 so that a fresh record cannot be mistaken for one whose answer sits at index 0.
    int lastPollAnswerIndex = -1;
    int lastPollId = 0;
    int stageOfRelationship = 0;
    // 64 bits wide, unlike the int ids around it; passing it through an int would cut off large
    // message ids. quizMessageIdValue holds its entries in the same width.
    int64_t dailyPollMessageId = 0;
    // This list and the next are separately optional and nothing here keeps their lengths equal,
    // so code that pairs them by position must check both and stop at the shorter: three indexes
    // with two values give two pairs.
    std::optional<std::vector<int>> quizMessageIdIndex;
    std::optional<std::vector<int64_t>> quizMessageIdValue;
    bool deleteMyProfileImage = false;
    int xPoints = 0;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(UserData, myPairCode),
                          VELMOR_JSON_FIELD(UserData, gender),
                          VELMOR_JSON_FIELD(UserData, relationshipAge),
                          VELMOR_JSON_FIELD(UserData, relationshopStatus),
                          VELMOR_JSON_FIELD(UserData, relation),
                          VELMOR_JSON_FIELD(UserData, partnerId),
                          VELMOR_JSON_FIELD(UserData, sendbirdId),
                          VELMOR_JSON_FIELD(UserData, oneSignalId),
                          VELMOR_JSON_FIELD(UserData, myCoupleNickName),
                          VELMOR_JSON_FIELD(UserData, donePolls),
                          VELMOR_JSON_FIELD(UserData, doneQuizes),
                          VELMOR_JSON_FIELD(UserData, interestList),
                          VELMOR_JSON_FIELD(UserData, lastPollAnswerIndex),
                          VELMOR_JSON_FIELD(UserData, lastPollId),
                          VELMOR_JSON_FIELD(UserData, stageOfRelationship),
                          VELMOR_JSON_FIELD(UserData, dailyPollMessageId),
                          VELMOR_JSON_FIELD(UserData, quizMessageIdIndex),
                          VELMOR_JSON_FIELD(UserData, quizMessageIdValue),
                          VELMOR_JSON_FIELD(UserData, deleteMyProfileImage),
                          VELMOR_JSON_FIELD(UserData, xPoints)};
    }
};

struct User {
    int id = 0;
    std::optional<std::string> date;  // never serialised
    std::optional<std::string> name;
    std::optional<std::string> country;
    std::optional<std::string> platform;
    std::optional<std::string> email;
    std::optional<std::string> facebookId;
    std::optional<std::string> appleId;
    bool active = false;
    std::optional<UserData> data;
    // Shared ownership of a const sprite: copies of a User point to the same picture, and
    // replacing it in one copy leaves the others with the old one.
    Picture profileImg;  // never serialised: the decoded profile photo
    // A key of its own: UserData::oneSignalId differs in case and sits one level deeper, so
    // setting one leaves the other unchanged.
    std::optional<std::string> OneSignalID;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(User, id),
                          VELMOR_JSON_FIELD(User, date, NeverSerialised),
                          VELMOR_JSON_FIELD(User, name),
                          VELMOR_JSON_FIELD(User, country),
                          VELMOR_JSON_FIELD(User, platform),
                          VELMOR_JSON_FIELD(User, email),
                          VELMOR_JSON_FIELD(User, facebookId),
                          VELMOR_JSON_FIELD(User, appleId),
                          VELMOR_JSON_FIELD(User, active),
                          VELMOR_JSON_FIELD(User, data),
                          VELMOR_JSON_FIELD(User, profileImg, NeverSerialised),
                          VELMOR_JSON_FIELD(User, OneSignalID)};
    }
};

// Joins two users by id. user1 is a plain number, while user2 is optional, so a relation with one
// side still open can be represented and user2 must be tested before use.
struct Relation {
    int id = 0;
    std::optional<std::string> date;  // never serialised
    std::optional<std::string> code;
    int user1 = 0;
    std::optional<int> user2;
    std::optional<std::string> chatId;
    bool active = false;

    static auto Fields() {
        return std::tuple{
            VELMOR_JSON_FIELD(Relation, id),    VELMOR_JSON_FIELD(Relation, date, NeverSerialised),
            VELMOR_JSON_FIELD(Relation, code),  VELMOR_JSON_FIELD(Relation, user1),
            VELMOR_JSON_FIELD(Relation, user2), VELMOR_JSON_FIELD(Relation, chatId),
            VELMOR_JSON_FIELD(Relation, active)};
    }
};

// The IP-geolocation answer (read with the plain serialiser).
struct UserInfo {
    std::optional<std::string> country;
    std::optional<std::string> countryCode;
    std::optional<std::string> city;
    std::optional<std::string> status;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(UserInfo, country), VELMOR_JSON_FIELD(UserInfo, countryCode),
                          VELMOR_JSON_FIELD(UserInfo, city), VELMOR_JSON_FIELD(UserInfo, status)};
    }
};

// One of the fixed main categories, built locally; never sent.
struct VL_Main_category {
    int id = 0;
    std::optional<std::string> title;
    std::optional<std::string> engTitle;
    std::optional<std::string> des;
    // Counts from 0, while VL_SUB_category::mainCategory counts from 1, so the two cannot be
    // compared without shifting one of them.
    int mainCategory = 0;  // position in the list, 0 to 13
    std::optional<std::string> iconName;
    std::optional<std::string> iconBG;
    std::optional<std::string> lightColor;
    std::optional<std::string> darkColor;
    int order = 0;
};

// One question's text in each app language; the keys are the language names.
struct QuestionContent {
    // One member per language instead of a LocMap: a language outside these eight has no place
    // here, and adding one takes a new member plus its Fields() line. The member names must equal
    // the JSON keys, capital letter included.
    std::optional<std::string> Dutch;
    std::optional<std::string> Danish;
    std::optional<std::string> French;
    std::optional<std::string> German;
    std::optional<std::string> English;
    std::optional<std::string> Finnish;
    std::optional<std::string> Spanish;
    std::optional<std::string> Swedish;

    static auto Fields() {
        return std::tuple{
            VELMOR_JSON_FIELD(QuestionContent, Dutch),   VELMOR_JSON_FIELD(QuestionContent, Danish),
            VELMOR_JSON_FIELD(QuestionContent, French),  VELMOR_JSON_FIELD(QuestionContent, German),
            VELMOR_JSON_FIELD(QuestionContent, English), VELMOR_JSON_FIELD(QuestionContent, Finnish),
            VELMOR_JSON_FIELD(QuestionContent, Spanish), VELMOR_JSON_FIELD(QuestionContent, Swedish)};
    }
};

// A game's questions as the service lists them; an entry may be null.
using Questions = std::vector<std::optional<QuestionContent>>;

struct Vl_Game {
    int id = 0;
    int type = 0;  // service game type 1..10
    // Absence has two levels: the whole list may be missing, and a listed question may be null.
    // Null entries keep their place, so in a list of three with the second null the third is still
    // at index 2. Test both before reading a text.
    std::optional<Questions> content;
    bool active = false;
    int subCategory = 0;
    int mainCat = 0;
    // Listed in Fields() without NeverSerialised, so although it is set locally it belongs to the
    // game's JSON fields; the same holds for answeredByPartner.
    bool answeredByMe = false;       // set locally
    bool answeredByPartner = false;  // set locally

    static auto Fields() {
        return std::tuple{
            VELMOR_JSON_FIELD(Vl_Game, id),           VELMOR_JSON_FIELD(Vl_Game, type),
            VELMOR_JSON_FIELD(Vl_Game, content),      VELMOR_JSON_FIELD(Vl_Game, active),
            VELMOR_JSON_FIELD(Vl_Game, subCategory),  VELMOR_JSON_FIELD(Vl_Game, mainCat),
            VELMOR_JSON_FIELD(Vl_Game, answeredByMe), VELMOR_JSON_FIELD(Vl_Game, answeredByPartner)};
    }
};

// A topic (sub-category) of the service.
struct VL_SUB_category {
    int id = 0;
    std::optional<LocMap> title_loc;
    int mainCategory = 0;  // 1-based main category number
    std::optional<std::string> iconName;
    int order = 0;
    bool active = false;
    // The struct contains itself through std::vector, which accepts an element type that is still
    // incomplete; a std::optional<VL_SUB_category> at this place would not compile. A walk over
    // topics must test the optional at each level.
    std::optional<std::vector<VL_SUB_category>> topics;
    // Also part of Fields(), so a topic whose games have been filled in carries them along when it
    // is written as JSON.
    std::optional<std::vector<Vl_Game>> subCatGames;  // filled locally with the topic's games

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(VL_SUB_category, id),
                          VELMOR_JSON_FIELD(VL_SUB_category, title_loc),
                          VELMOR_JSON_FIELD(VL_SUB_category, mainCategory),
                          VELMOR_JSON_FIELD(VL_SUB_category, iconName),
                          VELMOR_JSON_FIELD(VL_SUB_category, order),
                          VELMOR_JSON_FIELD(VL_SUB_category, active),
                          VELMOR_JSON_FIELD(VL_SUB_category, topics),
                          VELMOR_JSON_FIELD(VL_SUB_category, subCatGames)};
    }
};

// Has the same six leading members as VL_SUB_category but neither its nested topics nor its games.
// The types are unrelated to the compiler, so going from one to the other means copying member by
// member.
struct Vl_SubCategoryDetail {
    int id = 0;
    std::optional<LocMap> title_loc;
    int mainCategory = 0;
    std::optional<std::string> iconName;
    int order = 0;
    bool active = false;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(Vl_SubCategoryDetail, id),
                          VELMOR_JSON_FIELD(Vl_SubCategoryDetail, title_loc),
                          VELMOR_JSON_FIELD(Vl_SubCategoryDetail, mainCategory),
                          VELMOR_JSON_FIELD(Vl_SubCategoryDetail, iconName),
                          VELMOR_JSON_FIELD(Vl_SubCategoryDetail, order),
                          VELMOR_JSON_FIELD(Vl_SubCategoryDetail, active)};
    }
};

// One daily check-in question.
struct ContentItem {
    std::optional<LocMap> title;
    std::optional<LocMap> question;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(ContentItem, title), VELMOR_JSON_FIELD(ContentItem, question)};
    }
};

// One daily check-in week, one question per weekday (entry 0 = Monday).
struct Vl_DailyCheckIn {
    int id = 0;
    int type = 0;
    // The position is the weekday, so Wednesday's question is entry 2. The type does not fix the
    // length at seven: check the size before indexing, and do not drop or sort entries.
    std::optional<std::vector<ContentItem>> content;
    bool active = false;
    int subCategory = 0;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(Vl_DailyCheckIn, id), VELMOR_JSON_FIELD(Vl_DailyCheckIn, type),
                          VELMOR_JSON_FIELD(Vl_DailyCheckIn, content),
                          VELMOR_JSON_FIELD(Vl_DailyCheckIn, active),
                          VELMOR_JSON_FIELD(Vl_DailyCheckIn, subCategory)};
    }
};

// The local descriptor of a game to open; never sent.
struct LocalizedGame_main {
    int id = 0;
    std::optional<LocMap> title_loc;
    // A list of per-question texts, as in Vl_Game::content; the member of the same name in
    // LocalizedQuizz_main is a single LocMap.
    std::optional<Questions> text_loc;
    std::optional<std::string> category;
    std::optional<std::string> icon;
    // A text here, whereas Vl_Game::type is the service's number, so one must be translated into
    // the other and not copied.
    std::optional<std::string> type;  // the GlobalDataStore::GameType name
    std::optional<std::string> topic;
    std::optional<LocMap> text_loc_InChat;
    int mainCat = 0;     // despite its name, the id of the game's topic
    Picture iconSprite;  // never serialised
};

struct LocalizedQuizz_main {
    int id = 0;
    std::optional<LocMap> title_loc;
    std::optional<LocMap> text_loc;
    std::optional<std::string> category;
    std::optional<std::string> icon;
    std::optional<std::string> type;
    std::optional<std::string> topic;
    Picture iconSprite;  // never serialised, never filled

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(LocalizedQuizz_main, id),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, title_loc),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, text_loc),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, category),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, icon),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, type),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, topic),
                          VELMOR_JSON_FIELD(LocalizedQuizz_main, iconSprite, NeverSerialised)};
    }
};

// The filter of the topic-list operation, written into its path by value name.
enum class GetGameFilter { unplayed = 0, progress = 1, finished = 2, all = 3 };
// The returned name becomes part of a request path, so its spelling is tied to the service, and a
// new enumerator needs a matching name.
const char* GetGameFilterName(GetGameFilter filter);

struct LocalizedQuizz_questions {
    int id = 0;
    std::optional<std::string> quiz;
    std::optional<LocMap> text_loc;
    // Five fixed slots, not a list: a question with three answers would leave answer4_loc and
    // answer5_loc absent, and code that loops over answers has to name each member.
    std::optional<LocMap> answer1_loc;
    std::optional<LocMap> answer2_loc;
    std::optional<LocMap> answer3_loc;
    std::optional<LocMap> answer4_loc;
    std::optional<LocMap> answer5_loc;
};

struct QuizAnswer {
    int questionId = 0;
    int answerId = 0;
    std::optional<std::string> answerDate;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(QuizAnswer, questionId), VELMOR_JSON_FIELD(QuizAnswer, answerId),
                          VELMOR_JSON_FIELD(QuizAnswer, answerDate)};
    }
};

struct Quizz_history {
    std::optional<std::string> date;
    int id = 0;
    int game = 0;
    std::optional<std::string> quiz;
    // Text, while Relation::id is an int, so matching a history to its relation needs a
    // conversion: "17" against 17.
    std::optional<std::string> relation;
    bool finished = false;
    std::optional<std::vector<QuizAnswer>> user1_answer;
    std::optional<std::vector<QuizAnswer>> user2_answer;
    bool didItAgain = false;
    int oldPercentage = 0;

    static auto Fields() {
        return std::tuple{
            VELMOR_JSON_FIELD(Quizz_history, date),         VELMOR_JSON_FIELD(Quizz_history, id),
            VELMOR_JSON_FIELD(Quizz_history, game),         VELMOR_JSON_FIELD(Quizz_history, quiz),
            VELMOR_JSON_FIELD(Quizz_history, relation),     VELMOR_JSON_FIELD(Quizz_history, finished),
            VELMOR_JSON_FIELD(Quizz_history, user1_answer), VELMOR_JSON_FIELD(Quizz_history, user2_answer),
            VELMOR_JSON_FIELD(Quizz_history, didItAgain),   VELMOR_JSON_FIELD(Quizz_history, oldPercentage)};
    }
};

// The body of the game-history create and edit operations.
struct Quizz_history_Submit {
    // Quizz_history passes its date through JSON; here the value is withheld, so setting it has no
    // effect on the request.
    std::optional<std::string> date;  // never serialised
    int id = 0;
    int game = 0;
    std::optional<std::string> quiz;
    std::optional<std::string> relation;
    bool finished = false;
    std::optional<std::vector<QuizAnswer>> user1_answer;
    std::optional<std::vector<QuizAnswer>> user2_answer;
    // Still listed in Fields() without NeverSerialised, so both guess keys remain part of the
    // record's JSON field list.
    std::optional<std::vector<QuizAnswer>> user1_guess;  // never filled
    std::optional<std::vector<QuizAnswer>> user2_guess;  // never filled
    bool didItAgain = false;
    int oldPercentage = 0;

    static auto Fields() {
        using S = Quizz_history_Submit;
        return std::tuple{VELMOR_JSON_FIELD(S, date, NeverSerialised),
                          VELMOR_JSON_FIELD(S, id),
                          VELMOR_JSON_FIELD(S, game),
                          VELMOR_JSON_FIELD(S, quiz),
                          VELMOR_JSON_FIELD(S, relation),
                          VELMOR_JSON_FIELD(S, finished),
                          VELMOR_JSON_FIELD(S, user1_answer),
                          VELMOR_JSON_FIELD(S, user2_answer),
                          VELMOR_JSON_FIELD(S, user1_guess),
                          VELMOR_JSON_FIELD(S, user2_guess),
                          VELMOR_JSON_FIELD(S, didItAgain),
                          VELMOR_JSON_FIELD(S, oldPercentage)};
    }
};

// One day of a check-in week: questionId holds the mood (-1 = not answered), answerId the day
// (0 = Monday).
struct DailyCheckInAnswer {
    // The default 0 reads as an answered day, so an entry meant as unanswered must be set to -1
    // explicitly. A questionId of 3 with an answerId of 1 is mood 3 on Tuesday.
    int questionId = 0;
    int answerId = 0;
    std::optional<std::string> tellMe;
    bool showMe = false;

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(DailyCheckInAnswer, questionId),
                          VELMOR_JSON_FIELD(DailyCheckInAnswer, answerId),
                          VELMOR_JSON_FIELD(DailyCheckInAnswer, tellMe),
                          VELMOR_JSON_FIELD(DailyCheckInAnswer, showMe)};
    }
};

// The check-in counterpart of Quizz_history: the answer lists hold DailyCheckInAnswer, so
// questionId and answerId mean mood and day here, not question and answer.
struct DailyCheckIn_history {
    int id = 0;
    std::optional<std::string> date;  // never serialised
    int game = 0;
    std::optional<std::string> quiz;
    std::optional<std::string> relation;
    std::optional<std::vector<DailyCheckInAnswer>> user1_answer;
    std::optional<std::vector<DailyCheckInAnswer>> user2_answer;

    static auto Fields() {
        using H = DailyCheckIn_history;
        return std::tuple{VELMOR_JSON_FIELD(H, id),          VELMOR_JSON_FIELD(H, date, NeverSerialised),
                          VELMOR_JSON_FIELD(H, game),        VELMOR_JSON_FIELD(H, quiz),
                          VELMOR_JSON_FIELD(H, relation),    VELMOR_JSON_FIELD(H, user1_answer),
                          VELMOR_JSON_FIELD(H, user2_answer)};
    }
};

// A daily poll; `Texts` is how its per-language texts are held. Both forms share one field list.
template <class Texts>
struct PollRecord {
    int id = 0;
    std::optional<std::string> dateStart;
    std::optional<std::string> dateEnd;
    // With std::optional<LocMap> a missing text is an absent value; with SerializableDictionary it
    // is an empty dictionary. Code converting between the two forms must map one to the other, and
    // fill the members one by one, because the instantiations are unrelated types.
    Texts title_loc;
    Texts open_question_loc;
    Texts answer1_loc;
    std::optional<std::string> answer1_emote;
    std::optional<std::string> result1;
    Texts answer2_loc;
    std::optional<std::string> answer2_emote;
    std::optional<std::string> result2;
    Texts answer3_loc;
    std::optional<std::string> answer3_emote;
    std::optional<std::string> result3;
    Texts answer4_loc;
    std::optional<std::string> answer4_emote;
    std::optional<std::string> result4;
    Texts answer5_loc;
    std::optional<std::string> answer5_emote;
    std::optional<std::string> result5;

    // Inside the template PollRecord means the current instantiation, so each form gets its own
    // list with the same keys in the same order. A key added here reaches both.
    static auto Fields() {
        using P = PollRecord;
        return std::tuple{VELMOR_JSON_FIELD(P, id),
                          VELMOR_JSON_FIELD(P, dateStart),
                          VELMOR_JSON_FIELD(P, dateEnd),
                          VELMOR_JSON_FIELD(P, title_loc),
                          VELMOR_JSON_FIELD(P, open_question_loc),
                          VELMOR_JSON_FIELD(P, answer1_loc),
                          VELMOR_JSON_FIELD(P, answer1_emote),
                          VELMOR_JSON_FIELD(P, result1),
                          VELMOR_JSON_FIELD(P, answer2_loc),
                          VELMOR_JSON_FIELD(P, answer2_emote),
                          VELMOR_JSON_FIELD(P, result2),
                          VELMOR_JSON_FIELD(P, answer3_loc),
                          VELMOR_JSON_FIELD(P, answer3_emote),
                          VELMOR_JSON_FIELD(P, result3),
                          VELMOR_JSON_FIELD(P, answer4_loc),
                          VELMOR_JSON_FIELD(P, answer4_emote),
                          VELMOR_JSON_FIELD(P, result4),
                          VELMOR_JSON_FIELD(P, answer5_loc),
                          VELMOR_JSON_FIELD(P, answer5_emote),
                          VELMOR_JSON_FIELD(P, result5)};
    }
};

// A daily poll as the service sends it.
using LocalizedPoleClass = PollRecord<std::optional<LocMap>>;
// The same poll for the plain serialiser: every map is a SerializableDictionary.
using LocalizedPoleClassJson = PollRecord<SerializableDictionary<std::string, std::string>>;

// One answer to a poll's bonus question.
struct OpenPole {
    int id = 0;
    std::optional<std::string> date;
    // pole, relation and user are texts in this record, while RequestBodies::AnswerOpenPoll holds
    // the same names as ints. UserId() does the conversion for user.
    std::optional<std::string> pole;
    std::optional<std::string> relation;
    std::optional<std::string> user;
    int answer = 0;
    std::optional<std::string> text;

    // The author's user id read from `user`; nothing when it is not a decimal number.
    std::optional<int> UserId() const {
        // Presence is tested first, since calling empty() on an absent text would be undefined.
        if (!user || user->empty()) return std::nullopt;
        int value = 0;
        const char* end = user->data() + user->size();
        // from_chars skips no spaces and takes no plus sign, and it stops at the first character
        // that does not fit the number, so the end check below is needed: "42a" parses 42 but
        // leaves ptr at "a" and gives nothing.
        auto [ptr, ec] = std::from_chars(user->data(), end, value);
        // ec catches text without a leading number and values too large for an int, such as
        // "3000000000" with 32-bit ints. "-5" passes and returns -5.
        if (ec != std::errc() || ptr != end) return std::nullopt;
        return value;
    }

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(OpenPole, id),   VELMOR_JSON_FIELD(OpenPole, date),
                          VELMOR_JSON_FIELD(OpenPole, pole), VELMOR_JSON_FIELD(OpenPole, relation),
                          VELMOR_JSON_FIELD(OpenPole, user), VELMOR_JSON_FIELD(OpenPole, answer),
                          VELMOR_JSON_FIELD(OpenPole, text)};
    }
};

}  // namespace VelmorClass

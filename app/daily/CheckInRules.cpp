/*
 * Turns raw check-in data into values a screen can use directly. Normalised repairs a stored week,
 * after which EmotionOf, SharedOn and TellMeOf read single days from it, each with its own bounds
 * check and a neutral result for an absent list. The other functions work on the values passed in
 * and keep no state between calls.
 */
#include "app/daily/CheckInRules.h"

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace CheckInRules {

namespace {

// The loop runs one step past the last character so that the final piece is pushed too. Empty
// pieces are kept: "a||b" gives three parts and an empty text gives one.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string EmotionName(int emotion) {
    static const char* names[kEmotions] = {"wow", "good", "normal", "bad", "awful"};
    return emotion >= 0 && emotion < kEmotions ? names[emotion] : "";
}

Answer DefaultAnswer(int day) {
    Answer a;
    a.answerId = day;
    // Minus one marks a day without a mood, because 0 is already a real mood ("wow").
    a.questionId = -1;
    a.showMe = false;
    return a;
}

AnswerList FreshList() {
    AnswerList list;
    for (int d = 0; d < kDays; ++d) list.push_back(DefaultAnswer(d));
    return list;
}

std::optional<AnswerList> Normalised(const std::optional<AnswerList>& stored, const char* who) {
    if (!stored || stored->empty()) return std::nullopt;
    AnswerList list = *stored;
    if (list.size() != kDays) {
        engine::Log::Warning("[Daily Check In] {} holds {} days instead of 7; read as a week of 7", who,
                             list.size());
        // Added entries all carry day 0 at first; the loop below gives them their positions. A
        // list of five gains entries 5 and 6 this way.
        list.resize(kDays, DefaultAnswer(0));
    }
    for (int d = 0; d < kDays; ++d) {
        auto& a = list[d];
        if (a.questionId < -1 || a.questionId >= kEmotions) {
            engine::Log::Warning("[Daily Check In] {} day {} holds the mood {}; read as unanswered", who, d,
                                 a.questionId);
            // The whole answer is replaced, so its text and share flag go together with the
            // unusable mood.
            a = DefaultAnswer(d);
        }
        if (a.answerId != d) a.answerId = d;
    }
    return list;
}

int EmotionOf(const std::optional<AnswerList>& list, int day) {
    if (!list || day < 0 || day >= static_cast<int>(list->size())) return -1;
    return (*list)[day].questionId;
}

bool SharedOn(const std::optional<AnswerList>& list, int day) {
    return list && day >= 0 && day < static_cast<int>(list->size()) && (*list)[day].showMe;
}

std::string TellMeOf(const std::optional<AnswerList>& list, int day) {
    if (!list || day < 0 || day >= static_cast<int>(list->size())) return "";
    return (*list)[day].tellMe.value_or("");
}

int DayFromRemote(int remoteToDay, int deviceDay) {
    if (remoteToDay >= 0 && remoteToDay < kDays) return remoteToDay;
    if (remoteToDay != -1) {
        engine::Log::Warning("[Daily Check In] remote toDay {} is no day; using the device's day",
                             remoteToDay);
    }
    return deviceDay;
}

std::string CutTellMe(const std::string& text) {
    if (engine::utf8::Utf16Length(text) <= kTellMeUnits) return text;
    // The dots come on top of the limit, so a cut text can reach 53 units.
    return engine::utf8::Utf16Prefix(text, kTellMeUnits) + "...";
}

std::string GenderedQuestion(const std::string& question, const std::string& userGender,
                             const std::optional<std::string>& partnerGender) {
    auto parts = Split(question, '|');
    if (parts.size() < 2) return question;
    const std::string& first = parts.front();
    const std::string& last = parts.back();
    std::string shown = question;
    for (const auto& part : parts) {
        if (part.find('/') == std::string::npos) continue;
        auto forms = Split(part, '/');
        if (forms.size() != 3) {
            engine::Log::Warning("[Daily Check In] the gendered part \"{}\" needs a key and two forms", part);
            continue;
        }
        std::optional<std::string> gender;
        if (forms[0] == "p1") {
            gender = userGender;
        } else if (forms[0] == "p2") {
            gender = partnerGender;
        } else {
            continue;
        }
        // An empty optional equals no string, so a missing partner ends in the last branch and the
        // question stays whole.
        if (gender == "Male") {
            // A space is added before the form but none after it, so the last part must bring its
            // own: "Is|p1/he/she| well?" becomes "Is he well?" here.
            shown = first + " " + forms[1] + last;
        } else if (gender == "Female") {
            shown = first + " " + forms[2] + last;
        } else {
            shown = question;
        }
    }
    return shown;
}

}  // namespace CheckInRules

#pragma once
// The check-in's rules on its own data, apart from any screen: day answers and their lists as
// the service may send them, the day of the week in use, the tell-me cut and the gendered forms
// of a question. Data that does not hold what it should is read as the nearest sound value and
// logged as a warning; nothing here throws.
#include <optional>
#include <string>
#include <vector>

#include "app/core/VelmorClass.h"

namespace CheckInRules {

using Answer = VelmorClass::DailyCheckInAnswer;
using AnswerList = std::vector<Answer>;

inline constexpr int kDays = 7;
inline constexpr int kEmotions = 5;
// A bubble shows a tell-me text whole up to this many UTF-16 units.
inline constexpr size_t kTellMeUnits = 50;

// "wow", "good", "normal", "bad", "awful" for 0..4; "" for anything else.
std::string EmotionName(int emotion);

// The answer of a day never answered: its day, no mood, no text, not shared.
Answer DefaultAnswer(int day);
// Seven default answers, Monday first.
AnswerList FreshList();

// A stored list as the screens and the save read it: absent and empty lists are absent (that
// partner has not saved this week); a list of another length is padded with unanswered days or
// cut to seven; a mood outside 0..4 reads as unanswered; each entry's day is its position.
// `who` names the list in the warnings.
std::optional<AnswerList> Normalised(const std::optional<AnswerList>& stored, const char* who);

// The mood of day `day` of a (normalised) list: -1 when the list is absent.
int EmotionOf(const std::optional<AnswerList>& list, int day);
// Whether the partner may see day `day` of a (normalised) list.
bool SharedOn(const std::optional<AnswerList>& list, int day);
std::string TellMeOf(const std::optional<AnswerList>& list, int day);

// The current day index from the remote "toDay": 0..6 forces that day, -1 follows the device's
// weekday (`deviceDay`), anything else is logged and follows the device too.
int DayFromRemote(int remoteToDay, int deviceDay);

// A tell-me text as a bubble shows it: whole up to 50 UTF-16 units, else the first 50 (never
// splitting a character as seen) and "...".
std::string CutTellMe(const std::string& text);

// The question with its gendered part chosen: "first|p1/male/female|last" takes the user's
// gender (p1) or the partner's (p2) and shows first + " " + form + last. Genders other than
// "Male" and "Female", a missing partner (for p2), or a gendered part that does not hold a key
// and two forms leave the text whole.
std::string GenderedQuestion(const std::string& question, const std::string& userGender,
                             const std::optional<std::string>& partnerGender);

}  // namespace CheckInRules

/*
 * Picks the app language at start and keeps the small state that screens share, next to look-ups
 * for texts, the user's slot, the weekday and the kind of game. The look-ups are static and need
 * no store; WhichUserInRelation takes its data from GameData. Opening a game and setting a replay
 * reminder go out through the function pointers in screenFlows, which must be installed before
 * those calls have an effect.
 */
#include "app/core/GlobalDataStore.h"

#include "app/core/GameData.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"

const char* GlobalDataStore::GameTypeName(GameType type) {
    switch (type) {
        case GameType::Game:
            return "Game";
        case GameType::Quiz:
            return "Quiz";
        case GameType::DailyCheckIn:
            return "DailyCheckIn";
        case GameType::OpenQuestion:
            return "OpenQuestion";
        case GameType::CoupleMission:
            return "CoupleMission";
        case GameType::RelationshipTip:
            return "RelationshipTip";
        case GameType::Practice:
            return "Practice";
        case GameType::WouldYouRather:
            return "WouldYouRather";
        case GameType::ItsAMatch:
            return "ItsAMatch";
        case GameType::YouKnowMe:
            return "YouKnowMe";
    }
    // Reached only by a value outside the enum, such as a cast number.
    return "Game";
}

// The match is exact and case-sensitive: "French" stays, while "french" or "Italian" gives
// "English".
std::string GlobalDataStore::AppLanguageFor(const std::string& name) {
    for (const char* lang : kLanguages) {
        if (name == lang) return name;
    }
    return "English";
}

// Picks the app language: a stored name of three characters or more wins, else the device's.
void GlobalDataStore::Start() {
    // Written off the frame: the language is chosen again at every start.
    engine::Prefs::Batch batch;
    // Only a store that finds no other registered takes the slot and clears ToldPartner; a later
    // one still runs the language choice below.
    if (!Instance) {
        Instance = this;
        engine::Prefs::DeleteKey(PrefKeys::ToldPartner);
    }
    std::string stored = engine::Prefs::GetString(PrefKeys::AppLang, "");
    // An empty or two-letter value such as "en" falls back to the device language. A longer one is
    // taken as it stands, without a check against kLanguages.
    AppLanguage = stored.size() < 3 ? AppLanguageFor(engine::device::Device::SystemLanguage()) : stored;
    LxLocManager::SetLanguage(AppLanguage);
    // Saved even when it came from the device, so the next start finds a stored name and no longer
    // asks the device.
    engine::Prefs::SetString(PrefKeys::AppLang, AppLanguage);
}

// Tries the wanted language, then English, then a fixed text. An entry that exists but is empty
// counts as found and is returned as "", so English only stands in for a missing key.
std::string GlobalDataStore::GetLoc(const std::optional<VelmorClass::LocMap>& dic,
                                    const std::string& language) {
    if (!dic) return "Dictionary is null!";
    if (auto it = dic->find(language); it != dic->end()) return it->second;
    if (auto it = dic->find("English"); it != dic->end()) return it->second;
    return "Loc not found";
}

namespace {

// `lang` is a position in kLanguages, so the cases must keep that array's order; 7 and above give
// Swedish. The result refers into `q`, which must outlive it.
const std::optional<std::string>& TextOf(const VelmorClass::QuestionContent& q, size_t lang) {
    switch (lang) {
        case 0:
            return q.Dutch;
        case 1:
            return q.Danish;
        case 2:
            return q.French;
        case 3:
            return q.German;
        case 4:
            return q.English;
        case 5:
            return q.Finnish;
        case 6:
            return q.Spanish;
        default:
            return q.Swedish;
    }
}

}  // namespace

// Walks the questions from the last to the first, so the first question's texts win.
VelmorClass::LocMap GlobalDataStore::TranslationsToDictionary(
    const std::optional<VelmorClass::Questions>& content) {
    VelmorClass::LocMap out;
    if (!content) {
        engine::Log::Error("Content is null!! can't get the translation");
        return out;
    }
    for (auto it = content->rbegin(); it != content->rend(); ++it) {
        // A null entry would blank every language; the entry after it keeps the title.
        if (!*it) {
            engine::Log::Warning("Content some langs is null!! can't get the translation");
            continue;
        }
        for (size_t lang = 0; lang < kLanguages.size(); ++lang) {
            // Each question overwrites all eight keys, a missing text as "". With questions A,
            // null, C the loop writes C, skips the null and ends with A, and no text of C remains.
            out[kLanguages[lang]] = TextOf(**it, lang).value_or("");
        }
    }
    return out;
}

VelmorClass::LocMap GlobalDataStore::ConvertToDictionary(
    const VelmorClass::QuestionContent& questionContent) {
    VelmorClass::LocMap out;
    for (size_t lang = 0; lang < kLanguages.size(); ++lang) {
        out[kLanguages[lang]] = TextOf(questionContent, lang).value_or("");
    }
    return out;
}

// Gives 0 for user1, 1 for user2 and -1 for a user who is neither. With no relation loaded the
// answer is also 0, so 0 alone does not prove that a relation exists.
int GlobalDataStore::WhichUserInRelation() {
    const auto& relation = GameData::myRelation;
    if (!relation) return 0;
    int me = GameData::myUser ? GameData::myUser->id : 0;
    if (me == relation->user1) return 0;
    if (relation->user2 && *relation->user2 == me) return 1;
    return -1;
}

int GlobalDataStore::ToDayDate() {
    unsigned sundayZero = engine::Clock::WeekdayLocal().c_encoding();
    // The clock counts from Sunday = 0, the app from Monday = 0: Sunday gives (0 + 6) % 7 = 6,
    // Monday 0 and Wednesday 2.
    return static_cast<int>((sundayZero + 6) % 7);
}

// These numbers are not the enum's positions: 4 means DailyCheckIn, whose position is 2. Both 1
// and 3 mean Quiz, and an unknown number counts as Game.
GlobalDataStore::GameType GlobalDataStore::GetGameTypeFromNumber(int number) {
    engine::Log::Info("type from number: {}", number);
    switch (number) {
        case 1:
            return GameType::Quiz;
        case 2:
            return GameType::Game;
        case 3:
            return GameType::Quiz;
        case 4:
            return GameType::DailyCheckIn;
        case 5:
            return GameType::CoupleMission;
        case 6:
            return GameType::RelationshipTip;
        case 7:
            return GameType::Practice;
        case 8:
            return GameType::WouldYouRather;
        case 9:
            return GameType::ItsAMatch;
        case 10:
            return GameType::YouKnowMe;
        default:
            return GameType::Game;
    }
}

void GlobalDataStore::SetClientProfilePhoto(VelmorClass::Picture picture) {
    // A null picture keeps the present photo; RemoveClientProfilePhoto is the way to clear it. The
    // avatar's Resign runs after the change in both.
    if (picture) clientProfilePhoto = std::move(picture);
    if (auto* avatar = mainProfilePic.Get()) avatar->Resign();
}

void GlobalDataStore::RemoveClientProfilePhoto() {
    clientProfilePhoto.reset();
    if (auto* avatar = mainProfilePic.Get()) avatar->Resign();
}

// Unlike the client photo's methods this calls no Resign; ResignAllPartnerProfilePic is a separate
// call.
void GlobalDataStore::ClearPartnerNameAndPicture() {
    partnerProfilePhoto.reset();
    partnerName = "";
}

void GlobalDataStore::ResignAllUserProfilePic() {
    // Resign may register further avatars; walk a copy.
    auto avatars = userProfilesUI;
    for (auto& h : avatars) {
        if (auto* avatar = h.Get()) avatar->Resign();
    }
}

void GlobalDataStore::ResignAllPartnerProfilePic() {
    // A copy again, since a push_back during the walk could invalidate the loop's iterators.
    auto avatars = partnerProfilesUI;
    for (auto& h : avatars) {
        if (auto* avatar = h.Get()) avatar->Resign();
    }
}

void GlobalDataStore::GoToGame(int gameId, bool forceReplay) {
    if (!screenFlows.goToGame) {
        engine::Log::Warning("no game screens to open game {}", gameId);
        return;
    }
    screenFlows.goToGame(*this, gameId, forceReplay);
}

void GlobalDataStore::GameReminderNotification(VelmorClass::LocalizedGame_main targetTopic, int daysToAdd) {
    if (!screenFlows.gameReminder) {
        engine::Log::Warning("[Replay Notif] no notification list for game {}", targetTopic.id);
        return;
    }
    screenFlows.gameReminder(*this, std::move(targetTopic), daysToAdd);
}

void GlobalDataStore::ResetAllData() {
    clientName = partnerName = myAnswer = myBoniusAnswer = myPartnerAnswer = myPartnerBoniusAnswer = "";
    partnerProfilePhoto.reset();
    iAnswerQuiz = partnerAnswerQuiz = false;
}

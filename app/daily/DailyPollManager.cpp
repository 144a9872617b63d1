// The poll controller's start-up, its look-ups and the opening of the poll panel.
#include "app/daily/DailyPollManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/Shell.h"
#include "app/daily/PollEntry.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/kit/LiveChildren.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Utf8.h"

namespace {

// Decides which screen the daily poll opens on and fills it. SetupTodayPoll copies the home page's
// poll into todayPole and its dictionary form todayPoleJson, asks the service for the couple's
// answers, settles on one state, stores it, shows the matching screen and builds the option rows.
// The text look-ups read todayPoleJson, so it has to be filled before the answers are examined or
// rows are built. The decided state is kept both in currentPollState and, by name, in the
// preferences, where the next opening reads it back through ParseEnum.
constexpr DailyPollManager::DailyPollState kStates[] = {
    DailyPollManager::DailyPollState::ShowPoll, DailyPollManager::DailyPollState::ShowPollResult,
    DailyPollManager::DailyPollState::AnswerOpenQuestion, DailyPollManager::DailyPollState::WaitingForPartnerAnswer,
    DailyPollManager::DailyPollState::FinishPoll};

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Returns a reference into `poll`, so the poll must outlive the result. A number outside 1 to 4
// gives the fifth dictionary.
const DailyPollManager::Dictionary& OptionDictionary(const VelmorClass::LocalizedPoleClassJson& poll, int n) {
    switch (n) {
        case 1:
            return poll.answer1_loc;
        case 2:
            return poll.answer2_loc;
        case 3:
            return poll.answer3_loc;
        case 4:
            return poll.answer4_loc;
        default:
            return poll.answer5_loc;
    }
}

// A missing map becomes an empty dictionary, so GetLoc on the copy ends at its "Loc not found"
// text instead of needing a null check.
DailyPollManager::Dictionary Copy(const std::optional<VelmorClass::LocMap>& map) {
    DailyPollManager::Dictionary out;
    if (map) {
        for (const auto& [language, text] : *map) out.Add(language, text);
    }
    return out;
}

}  // namespace

// These names are written to the preferences. Renaming one makes a value stored earlier unreadable
// to ParseEnum, and a user who has voted then lands on ShowPollResult. The return after the switch
// covers a value outside the enum.
const char* DailyPollManager::StateName(DailyPollState state) {
    switch (state) {
        case DailyPollState::ShowPoll:
            return "ShowPoll";
        case DailyPollState::ShowPollResult:
            return "ShowPollResult";
        case DailyPollState::AnswerOpenQuestion:
            return "AnswerOpenQuestion";
        case DailyPollState::WaitingForPartnerAnswer:
            return "WaitingForPartnerAnswer";
        case DailyPollState::FinishPoll:
            return "FinishPoll";
    }
    return "ShowPoll";
}

std::optional<DailyPollManager::DailyPollState> DailyPollManager::ParseEnum(const std::string& value) {
    // The search runs over kStates, so a new state must be added there as well as in StateName, or
    // its stored name is never recognised.
    for (auto state : kStates) {
        if (Lower(StateName(state)) == Lower(value)) return state;
    }
    return std::nullopt;
}

void DailyPollManager::Awake() {
    // The first instance to wake claims the singleton; a later one leaves it alone and is
    // destroyed in Start.
    if (!Instance) Instance = this;
}

void DailyPollManager::Start() {
    // The duplicate leaves before it reads preferences or adds listeners, so a button never gets a
    // handler from an object about to go.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(&object());
        return;
    }
    Instance = this;
    selected = engine::Prefs::GetInt(PrefKeys::SelectedPoll, 0);
    // The listeners hold a Handle rather than `this`, so a tap that comes after the controller is
    // destroyed finds nothing and does nothing.
    engine::Handle<DailyPollManager> self(this);
    if (auto* b = confirmPollButton.Get()) {
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->ConfirmPoll();
        });
    }
    if (auto* b = bonusButton.Get()) {
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->OpenBonusWindow();
        });
    }
    if (auto* b = tutorialCloseButton.Get()) {
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->CloseTutorial(false);
        });
    }
    if (auto* b = finishOpenPoll.Get()) {
        // Clearing first leaves FinishOpenPoll as this button's one listener, so a tap cannot post
        // the answer through an older one too.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->FinishOpenPoll(true);
        });
    }
}

std::string DailyPollManager::GetLoc(const Dictionary& dic, const std::string& language) {
    if (dic.ContainsKey(language)) return dic.GetValueByKey(language);
    if (dic.ContainsKey("English")) return dic.GetValueByKey("English");
    return "Loc not found";
}

// Copies the whole map on each call before looking up, so for repeated look-ups a Dictionary made
// once is cheaper.
std::string DailyPollManager::GetLoc(const std::optional<VelmorClass::LocMap>& dic, const std::string& language) {
    return GetLoc(Copy(dic), language);
}

std::string DailyPollManager::GetLoc(const Dictionary& dic) const { return GetLoc(dic, GlobalDataStore::AppLanguage); }

std::string DailyPollManager::OptionText(int n) const { return GetLoc(OptionDictionary(todayPoleJson, n)); }

int DailyPollManager::Count(const std::optional<std::string>& text, int option) {
    int value = 0;
    if (text) {
        const char* begin = text->data();
        const char* end = begin + text->size();
        // The whole text must be a non-negative int: "12" gives 12, while "12a" stops before the
        // end, "-3" is below zero, and an empty or overflowing text sets an error, so each of
        // these is logged and read as 0.
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec == std::errc() && ptr == end && value >= 0) return value;
    }
    engine::Log::Warning("[DailyPoll] count of option {} is not a number: read as 0", option);
    return 0;
}

namespace {

using PollField = std::optional<std::string> VelmorClass::LocalizedPoleClass::*;
using Poll = VelmorClass::LocalizedPoleClass;

// Turns a 1-based option into a table index and keeps it within the five entries: 1 gives 0, 5
// gives 4, and 0 or 9 also gives 4.
size_t Slot(int n) { return n >= 1 && n <= 5 ? static_cast<size_t>(n - 1) : 4; }

}  // namespace

// Picks the field through a table of member pointers, in option order. The result refers into
// `poll`, so don't keep it after a temporary poll is gone.
const std::optional<std::string>& DailyPollManager::ResultOf(const Poll& poll, int n) {
    static constexpr PollField kResults[] = {&Poll::result1, &Poll::result2, &Poll::result3, &Poll::result4,
                                             &Poll::result5};
    return poll.*kResults[Slot(n)];
}

const std::optional<std::string>& DailyPollManager::EmoteOf(const Poll& poll, int n) {
    static constexpr PollField kEmotes[] = {&Poll::answer1_emote, &Poll::answer2_emote, &Poll::answer3_emote,
                                            &Poll::answer4_emote, &Poll::answer5_emote};
    return poll.*kEmotes[Slot(n)];
}

std::optional<int> DailyPollManager::EntryUser(const VelmorClass::OpenPole& entry) { return entry.UserId(); }

// The height is the title's height plus one row height and 80 units for each option, so four
// options add four rows and 320. The width stays as it was, and a missing title counts as 0.
void DailyPollManager::SetupSizeOfPanel(int answer) {
    auto* body = todayPollMain.Get();
    if (!body) return;
    float title = 0;
    if (auto* t = titleTMP.Get()) title = t->object().Rect().sizeDelta.y;
    body->Rect().sizeDelta = {body->Rect().sizeDelta.x, title + answer * PollEntry::kHeight + answer * 80.f};
}

void DailyPollManager::ShowData() {
    for (auto& skeleton : loadingSkeletons) {
        if (auto* s = skeleton.Get()) s->SetActive(false);
    }
    for (size_t i = 0; i < dataToEnable.size(); ++i) {
        auto* element = dataToEnable[i].Get();
        if (!element) continue;
        if (auto* text = element->GetComponent<engine::Label>())
            engine::Tween::Fade(*text, 1, 1).SetEase(engine::Ease::InOutSine);
        // The element at index 2 has its image faded in as well as any label, so the order of
        // dataToEnable matters.
        if (i == 2) {
            if (auto* image = element->GetComponent<engine::Image>())
                engine::Tween::Fade(*image, 1, 1).SetEase(engine::Ease::InOutSine);
        }
    }
    if (auto* ping = pingMyPartner.Get()) {
        if (auto* layout = ping->object().GetComponent<engine::HorizontalLayoutGroup>()) layout->SetEnabled(true);
    }
}

// Panels are compared by pointer after null ones are skipped, so an empty handle matches none and
// hides all four.
void DailyPollManager::ShowOnly(const engine::Handle<engine::SceneObject>& screen) {
    for (auto* s : {todayPollPanel.Get(), pieChartMain.Get(), doOpenPollMain.Get(), openPollAnswerMain.Get()}) {
        if (s) s->SetActive(s == screen.Get());
    }
}

void DailyPollManager::StoreState(DailyPollState state) {
    currentPollState = state;
    engine::Prefs::SetString(_stateOfDailyPoll, StateName(state));
}

// The result tasks are started without being awaited, so this returns without waiting for their
// content. WaitingForPartnerAnswer and FinishPoll share the results screen.
void DailyPollManager::StartState(DailyPollState state) {
    switch (state) {
        case DailyPollState::ShowPoll:
            ShowOnly(todayPollPanel);
            break;
        case DailyPollState::ShowPollResult:
            ShowOnly(pieChartMain);
            SetupPieChart();
            break;
        case DailyPollState::AnswerOpenQuestion:
            ShowOnly(doOpenPollMain);
            ShowOpenPollResult();
            break;
        case DailyPollState::WaitingForPartnerAnswer:
        case DailyPollState::FinishPoll:
            ShowOnly(pieChartMain);
            ShowOpenPollResult();
            break;
    }
}

void DailyPollManager::WireChatAboutIt() {
    auto* main = MainManager::Instance.Get();
    if (!main) return;
    if (auto* label = main->chatAboutItText.Get()) label->SetText(LxLocManager::text("DailyPoll/dpChat"));
    auto* button = main->chatAboutItButton.Get();
    if (!button) return;
    // The button belongs to MainManager and this runs on each opening after a vote. Without the
    // clearing, handlers would pile up and one tap would open the chat several times.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] {
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
    });
    button->onClick.AddListener([] {
        Shell::DisableNav();
    });
    button->onClick.AddListener([] {
        if (auto* m = MainManager::Instance.Get()) m->CloseFloating();
    });
}

engine::Task<void> DailyPollManager::SetupTodayPoll() {
    auto self = co_await engine::Bind(this);
    // Rows from an earlier opening go first, since BuildOptionRows only adds rows and would
    // otherwise list the options twice.
    if (auto* rows = parent.Get()) LiveChildren::DestroyAll(*rows);
    // Hides every screen while the poll is prepared. If the load failed, the panel stays that way
    // and the stored state is untouched.
    ShowOnly({});
    auto* home = HomePage::Instance.Get();
    if (!home || !home->todayPoll || !home->todayPoll->Success || !home->todayPoll->Payload) {
        engine::Log::Info("Load Poll Failed");
        co_return;
    }
    // The poll is copied before the wait below, so the rest of the flow doesn't depend on what the
    // home page holds by then.
    todayPole = *home->todayPoll->Payload;
    // Starting from an empty value keeps fields that are not copied below from carrying over from
    // the previous poll.
    todayPoleJson = VelmorClass::LocalizedPoleClassJson{};
    todayPoleJson.id = todayPole.id;
    todayPoleJson.title_loc = Copy(todayPole.title_loc);
    todayPoleJson.open_question_loc = Copy(todayPole.open_question_loc);
    todayPoleJson.answer1_loc = Copy(todayPole.answer1_loc);
    todayPoleJson.answer2_loc = Copy(todayPole.answer2_loc);
    todayPoleJson.answer3_loc = Copy(todayPole.answer3_loc);
    todayPoleJson.answer4_loc = Copy(todayPole.answer4_loc);
    todayPoleJson.answer5_loc = Copy(todayPole.answer5_loc);
    todayPoleJson.answer1_emote = todayPole.answer1_emote;
    todayPoleJson.answer2_emote = todayPole.answer2_emote;
    todayPoleJson.answer3_emote = todayPole.answer3_emote;
    todayPoleJson.answer4_emote = todayPole.answer4_emote;
    todayPoleJson.answer5_emote = todayPole.answer5_emote;
    if (auto* t = titleTMP.Get()) t->SetText(GetLoc(todayPoleJson.title_loc));
    std::string bonus = GetLoc(todayPoleJson.open_question_loc);
    if (auto* t = bonusQTMP.Get()) t->SetText(bonus);
    if (auto* t = bonusQTMPResault.Get()) t->SetText(bonus);

    // What the service holds for the couple decides the screen. A vote is proven by the user's
    // own entry on the service or by the user record naming today's poll; the device's last poll
    // stands in for one only when the service could not be asked.
    const int L = engine::Prefs::GetInt(_latestPollIdDone, 0);
    const int P = todayPole.id;
    const int relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    auto* api = ApiManager::Instance.Get();
    HttpResponse<std::vector<VelmorClass::OpenPole>> answers;
    if (api) {
        auto got = co_await api->GetOpenPollAnswer(relation, todayPole);
        answers = std::move(got);
    }
    const bool readOk = answers.Success;
    // A reply without a payload is treated as an empty list, so the loop finds no vote by either
    // partner.
    std::vector<VelmorClass::OpenPole> entries = answers.Payload.value_or(std::vector<VelmorClass::OpenPole>{});
    const int me = GameData::myUser ? GameData::myUser->id : 0;
    const std::optional<int> partnerId =
        GameData::myUser && GameData::myUser->data ? GameData::myUser->data->partnerId : std::nullopt;
    bool ownEntry = false;
    for (const auto& entry : entries) {
        auto author = EntryUser(entry);
        if (!author) continue;
        // The service's answers are 0-based while OptionText counts from 1, hence the + 1 below:
        // answer 2 shows the text of option 3. An answer outside 0 to 4 is ignored and does not
        // prove a vote. If an author has several valid entries, the last one wins.
        bool valid = entry.answer >= 0 && entry.answer <= 4;
        if (*author == me) {
            if (!valid) continue;
            ownEntry = true;
            selected = entry.answer;
            if (auto* store = GlobalDataStore::Instance.Get()) {
                store->myAnswer = OptionText(entry.answer + 1);
                store->myAnswerIndex = entry.answer;
            }
        } else if (partnerId && *author == *partnerId && valid) {
            if (auto* store = GlobalDataStore::Instance.Get()) {
                store->myPartnerAnswer = OptionText(entry.answer + 1);
                store->myPartnerAnswerIndex = entry.answer;
            }
        }
    }
    // The test for 0 keeps a poll without an id from matching a user record that also holds 0.
    const bool recordNamesPoll =
        GameData::myUser && GameData::myUser->data && P != 0 && GameData::myUser->data->lastPollId == P;
    // With L and P both 7, a successful read without an own entry, and a record naming poll 6, the
    // user has not voted and sees the options again. The same values after a failed read count as
    // voted.
    const bool voted = ownEntry || recordNamesPoll || (!readOk && L == P);
    DailyPollState decided = DailyPollState::ShowPoll;
    if (voted) {
        decided = DailyPollState::ShowPollResult;
        // The stored state belongs to poll L, so it is used only when that is today's poll. With L
        // and P both 7 and "FinishPoll" stored, the user returns to FinishPoll; with L at 6 the
        // result is ShowPollResult. A stored ShowPoll is passed over because the vote is already
        // established.
        if (L == P && engine::Prefs::HasKey(_stateOfDailyPoll)) {
            auto stored = ParseEnum(engine::Prefs::GetString(_stateOfDailyPoll));
            if (stored && *stored != DailyPollState::ShowPoll) decided = *stored;
        }
        WireChatAboutIt();
        if (auto* center = NotificationCenter::Instance.Get()) center->RemoveNotification(P, false, false);
    } else if (L == P) {
        engine::Log::Error("I dont have answer!!!!");
    }
    StoreState(decided);
    StartState(decided);
    // Rows are built whichever screen was chosen, so the option list is filled even while results
    // are showing.
    BuildOptionRows();
}

void DailyPollManager::BuildOptionRows() {
    const std::optional<VelmorClass::LocMap>* dictionaries[] = {&todayPole.answer1_loc, &todayPole.answer2_loc,
                                                               &todayPole.answer3_loc, &todayPole.answer4_loc};
    int n = 0;
    for (auto* d : dictionaries) n += d->has_value() ? 1 : 0;
    if (engine::utf8::Utf16Length(GetLoc(todayPoleJson.answer5_loc)) > 2) ++n;
    // The panel is sized before the check for the row container, so its height is set even when no
    // rows can be built.
    SetupSizeOfPanel(n);
    auto* rows = parent.Get();
    if (!rows) return;
    engine::Handle<DailyPollManager> self(this);
    for (int i = 0; i < n; ++i) {
        auto& entry = pollEntry(*rows);
        entry.object().Rect().localScale = {1, 1, 1};
        std::string emote = EmoteOf(todayPole, i + 1).value_or("");
        // Keeps at most two UTF-16 units, enough for one emoji stored as a surrogate pair. An
        // emoji with a skin tone takes four units and is cut to its base form.
        if (engine::utf8::Utf16Length(emote) > 1) emote = engine::utf8::Utf16Prefix(emote, 2);
        entry.Setup(OptionText(i + 1), emote);
        AnswerPole answer;
        // The answer handed to Answer is 1-based, like storeButtonIndex and unlike `selected` and
        // the service's entries.
        answer.answer = i + 1;
        engine::Handle<engine::Button> button = entry.btn;
        if (auto* b = button.Get()) {
            // The answer and button handle are captured by value because both are locals of this
            // loop pass and the tap comes after it has ended.
            b->onClick.AddListener([self, answer, button] {
                if (auto* me = self.Get()) me->Answer(answer, button);
            });
        }
        // An option tapped but not yet confirmed keeps its selected look when the rows are
        // rebuilt; the idle value -1 matches no row.
        SetRowStyle(entry.object(), storeButtonIndex == i + 1);
    }
}

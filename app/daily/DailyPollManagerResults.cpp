// The results view of the poll panel (both charts, the partner block, the vote line) and the
// comparison with the partner's answers that closes the day's poll.
#include <date/date.h>

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/daily/DailyPollManager.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/kit/LiveChildren.h"
#include "app/kit/ProfileUI.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Utf8.h"

namespace {

// Length in UTF-16 units: an emoji outside the basic plane counts as 2, though it takes 4 bytes in
// UTF-8.
size_t Units(const std::string& s) { return engine::utf8::Utf16Length(s); }

// Fills the partner's name into a translated text. A translation without the placeholder comes
// back unchanged, and just the first placeholder is replaced.
std::string WithPartner(const std::string& term) {
    std::string text = LxLocManager::text(term);
    std::string name = GameData::myPartner && GameData::myPartner->name ? *GameData::myPartner->name : "";
    // 9 is the length of "{partner}" with its braces; renaming the placeholder means changing this
    // number too.
    if (auto at = text.find("{partner}"); at != std::string::npos) text.replace(at, 9, name);
    return text;
}

std::string Quoted(const std::string& answer) { return "\"" + DailyPollManager::BonusText(answer) + "\""; }

// The end of the poll's day as the card carries it: "MM/dd/yyyy 23:59:59".
std::string EndOfPollDay() {
    return date::format("%m/%d/%Y", engine::Clock::TodayLocal()) + " 23:59:59";
}

// The partner's entries, or none when the list does not count (a failed read, an empty list, or
// one that starts with a cleared entry).
std::vector<VelmorClass::OpenPole> PartnerEntries(const HttpResponse<std::vector<VelmorClass::OpenPole>>& read) {
    if (!read.Success || !read.Payload || read.Payload->empty() || read.Payload->front().answer == -1) return {};
    const int partner = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->partnerId.value_or(-1) : -1;
    std::vector<VelmorClass::OpenPole> out;
    for (const auto& entry : *read.Payload) {
        // The list can hold entries of other users. The order is kept, which matters because
        // SetupPieChart takes the last one.
        if (DailyPollManager::EntryUser(entry) == partner) out.push_back(entry);
    }
    return out;
}

}  // namespace

// For display only: the stored and posted answer stays "NO", which the length checks and
// comparisons rely on.
std::string DailyPollManager::BonusText(const std::string& answer) {
    bool none = answer.empty() || answer == "NO";
    return none ? LxLocManager::text("DailyPoll/notAnswerYet") : answer;
}

// Prefers the poll returned by the vote to the one loaded before it. The charts and the chat card
// all read through here, so they show the same numbers.
const VelmorClass::LocalizedPoleClass& DailyPollManager::CurrentCounts() const {
    return poleAfterAnswer ? *poleAfterAnswer : todayPole;
}

// Sets the text of the label found under the given child of the button and does nothing if a link
// in that chain is missing. A height of 0 leaves the label's size alone.
void DailyPollManager::SetButtonLabel(const engine::Handle<engine::Button>& button, int labelChild,
                                      const std::string& text, float height) {
    auto* b = button.Get();
    auto* holder = b ? LiveChildren::At(b->object(), static_cast<size_t>(labelChild)) : nullptr;
    auto* label = holder ? holder->GetComponentInChildren<engine::Label>(true) : nullptr;
    if (!label) return;
    label->SetText(text);
    // The width is measured after SetText; measured earlier it would fit the previous text.
    if (height > 0) label->object().Rect().sizeDelta = {label->preferredWidthOfText(), height};
}

// pingMyPartner is one button with three uses: nudge, see results and invite. Each Wire method
// removes the listeners first, so the last one called decides what a tap does.
void DailyPollManager::WireNudge() {
    auto* b = pingMyPartner.Get();
    if (!b) return;
    engine::Handle<DailyPollManager> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
        if (auto* me = self.Get()) me->SendNotificationThenGoToChat("");
    });
}

// Needs no handle to this manager, since the tap works through MainManager alone, looked up when
// it happens.
void DailyPollManager::WireSeeResults() {
    auto* b = pingMyPartner.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
        if (auto* main = MainManager::Instance.Get()) {
            main->CloseFloating();
            main->OpenPollResults();
        }
    });
}

void DailyPollManager::WireInvite() {
    auto* b = pingMyPartner.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
        // The poll is closed before the chat panel is created, the same order as in
        // SendNotificationThenGoToChat.
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
    });
}

// Fits the badge to the number of characters in the points. Without points or a label nothing
// changes.
void DailyPollManager::SizeXpBadge() {
    auto* text = xpMainScreenText.Get();
    auto xPoints = Shell::XPoints();
    if (!text || !xPoints) return;
    std::string points = std::to_string(*xPoints);
    text->SetText(points);
    struct Layout {
        float badgeW, iconW, iconH, textW, font;
    };
    // One row per length, from 1 to 4 characters. "250" has 3, so it takes row 2: a badge 195
    // wide, an icon of 63 by 61.2 and text 136.5 wide.
    static constexpr Layout kLayouts[] = {
        {124.5f, 0, 0, 80, 78}, {169.5f, 0, 0, 98, 78}, {195, 63, 61.2f, 136.5f, 70.5f}, {207.6f, 56, 54.4f, 160, 62.4f}};
    // Longer numbers are still shown, but in the layout the badge already has.
    if (points.size() < 1 || points.size() > 4) return;
    const auto& l = kLayouts[points.size() - 1];
    auto* badge = text->object().parent();
    if (badge) badge->Rect().sizeDelta = {l.badgeW, 69};
    if (auto* icon = badge ? LiveChildren::At(*badge, 0) : nullptr) {
        // A width of 0 in the table means the icon keeps the natural size of its sprite.
        if (l.iconW > 0) {
            icon->Rect().sizeDelta = {l.iconW, l.iconH};
        } else if (auto* image = icon->GetComponent<engine::Image>()) {
            image->SetNativeSize();
        }
    }
    text->object().Rect().sizeDelta = {l.textW, 69};
    // The table's size is the largest the points take: they shrink to fit the badge's height.
    text->fontSize = text->maxFontSize = l.font;
}

// Builds the results view in order: the partner block, the user's own bonus answer, the vote line
// and then both charts. It awaits the service several times, so shared data can change between
// steps. Without a loaded home poll it stops after the partner block.
engine::Task<void> DailyPollManager::SetupPieChart() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    auto* store = GlobalDataStore::Instance.Get();
    // A copy of the id, so it stays valid if GameData::myUser is replaced during one of the waits
    // below.
    const auto partnerId = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->partnerId : std::nullopt;
    if (partnerId && api) {
        engine::Log::Info("Setup Pie Chart!");
        auto partner = co_await api->GetUser(*partnerId);
        if (partner.Success && partner.Payload) GameData::myPartner = partner.Payload;
    }
    SizeXpBadge();

    // The partner's avatar shows only when there is a partner to show.
    if (auto* p = myPartnerProfileUI.Get()) p->object().SetActive(GameData::myPartner && partnerId);
    if (GameData::myPartner && partnerId) {
        if (auto* icon = partnerIcon.Get()) icon->SetSprite(waittingSprite);
        // An empty chart means the view is being built afresh. The button starts as a nudge, and
        // WireSeeResults replaces that below if the partner has answered.
        if (rectChartParent.Get() && !LiveChildren::Any(*rectChartParent.Get())) {
            if (auto* t = partnerNameText.Get()) t->SetText(WithPartner("DailyPoll/dpCaseA"));
            WireNudge();
            SetButtonLabel(pingMyPartner, 1,
                           LxLocManager::text("DailyPoll/dpNudge") + " " + GameData::myPartner->name.value_or(""), 42);
        }
        // Emptied before the read, so a failed read leaves no entries from an earlier one.
        listOfAnswer.clear();
        if (api && GameData::myRelation) {
            auto own = co_await api->GetOpenPollAnswer(GameData::myRelation->id, todayPole);
            if (own.Success && own.Payload) listOfAnswer = *own.Payload;
        }
        std::vector<VelmorClass::OpenPole> partnerList;
        if (api && GameData::HasPartner()) {
            // The partner's entries are looked up under the relation in the partner's own record,
            // not under GameData::myRelation.
            int relation = GameData::myPartner->data ? GameData::myPartner->data->relation : 0;
            auto read = co_await api->GetOpenPollAnswer(relation, todayPole);
            partnerList = PartnerEntries(read);
        }
        std::string myAnswer = store ? store->myAnswer : "";
        std::string partnerAnswer = store ? store->myPartnerAnswer : "";
        // One entry from the partner is enough for the comparison; an empty list, which a failed
        // read also gives, means still waiting.
        if (!partnerList.empty()) {
            engine::Log::Info("Daily Poll show case B");
            if (auto* p = myUserProfileUI.Get()) p->Resign();
            if (auto* p = myPartnerProfileUI.Get()) p->Resign();
            if (auto* t = partnerNameText.Get()) t->SetText(LxLocManager::text("DailyPoll/dpCaseB"));
            if (auto* icon = partnerIcon.Get()) icon->SetSprite(waittingSprite);
            // Not the last word on the state: when the bars are built further down, ShowPollResult
            // is stored after it.
            StoreState(DailyPollState::FinishPoll);
            std::string text = partnerList.back().text.value_or("");
            if (auto* t = partnerAnswerTMP.Get()) t->SetText(BonusText(text));
            // Fills a gap only: a partner answer already in the store is not replaced.
            if (store && (store->myPartnerBoniusAnswer == "NO" || store->myPartnerBoniusAnswer.empty())) {
                store->myPartnerBoniusAnswer = text;
                engine::Log::Debug("Get partner bonus answer: {}", text);
            }
            WireSeeResults();
            SetButtonLabel(pingMyPartner, 1, LxLocManager::text("DailyPoll/dpSeeResults"), 57);
            // Changes the local copies for the labels; the store keeps the original case.
            myAnswer = engine::utf8::ToUpper(myAnswer);
            partnerAnswer = engine::utf8::ToUpper(partnerAnswer);
        } else {
            engine::Log::Info("Daily Poll show case A");
            StoreState(DailyPollState::WaitingForPartnerAnswer);
            if (auto* b = pingMyPartner.Get()) b->object().SetActive(true);
            if (auto* t = partnerAnswerTMP.Get()) t->SetText(WithPartner("DailyPoll/dpCaseA"));
        }
        if (auto* t = resultMyAnswer.Get()) t->SetText(myAnswer);
        if (auto* t = resultpartnerAnswer.Get()) t->SetText(partnerAnswer);
        if (auto* t = resultMyBonusAnswer.Get()) t->SetText(Quoted(store ? store->myBoniusAnswer : ""));
        if (auto* t = resultpartnerBonusAnswer.Get()) t->SetText(Quoted(store ? store->myPartnerBoniusAnswer : ""));
        ShowData();
    } else {
        engine::Log::Info("Daily Poll no Partner show case C");
        if (auto* t = partnerNameText.Get()) t->SetText(LxLocManager::text("DailyPoll/dpCaseC"));
        if (auto* icon = partnerIcon.Get()) {
            icon->SetSprite(warningSprite);
            icon->object().Rect().anchoredPosition = {0, 225};
            icon->SetNativeSize();
        }
        WireInvite();
        SetButtonLabel(pingMyPartner, 1, LxLocManager::text("DailyPoll/inviteYourPartner"), 42);
        ShowData();
    }

    auto* home = HomePage::Instance.Get();
    if (!home || !home->todayPoll || !home->todayPoll->Success || !home->todayPoll->Payload) co_return;

    // The user's own bonus answer back into the input. A failed read leaves both as they are.
    if (api && GameData::myUser && GameData::myUser->data) {
        // A copy that lives through the wait, since the home page may load another poll meanwhile.
        VelmorClass::LocalizedPoleClass poll = *home->todayPoll->Payload;
        auto own = co_await api->GetOpenPollAnswer(GameData::myUser->data->relation, poll);
        if (own.Success) {
            VelmorClass::OpenPole mine;
            for (const auto& entry : own.Payload.value_or(std::vector<VelmorClass::OpenPole>{})) {
                // If several entries belong to the user, the last one in the list wins.
                if (EntryUser(entry) == GameData::myUser->id) mine = entry;
            }
            std::string text = mine.text.value_or("");
            // "NO" is the marker for no answer and must not turn up in the input as if it had been
            // typed.
            if (text != "NO") {
                if (auto* input = doOpenPollInput.Get()) input->SetTextWithoutNotify(text);
                if (store) store->myBoniusAnswer = text;
                if (Units(text) > 3) {
                    // The answer stays editable until both sides have 3 units or more. Mine
                    // "Sushi" (5) with theirs "NO" (2) is open; with theirs "Pizza" (5) the button
                    // offers the comparison and the input is locked.
                    bool open = !store || Units(store->myBoniusAnswer) < 3 || Units(store->myPartnerBoniusAnswer) < 3;
                    SetButtonLabel(finishOpenPoll, 0,
                                   LxLocManager::text(open ? "DailyPoll/updateAnswer" : "DailyPoll/compareAnswers"), 0);
                    if (auto* input = doOpenPollInput.Get()) input->readOnly = !open;
                }
            }
        }
    }

    if (auto* first = LiveChildren::At(object(), 0)) first->SetActive(false);
    if (auto* confirm = confirmPollButton.Get()) confirm->object().SetActive(false);

    currentPollQusetion = GetLoc(todayPoleJson.title_loc);
    currentPollBonus = GetLoc(todayPoleJson.open_question_loc);
    currentPollDate = EndOfPollDay();
    if (auto* t = chartTitleTMP.Get()) t->SetText(currentPollQusetion);
    if (auto* b = finishPieChartBtn.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([poll = engine::Handle<DailyPollManager>(this)] {
            // This leads on to the bonus question, whose send button runs FinishOpenPoll and so
            // returns to this view or goes to the chat.
            if (auto* me = poll.Get()) me->GoToDoOpenPoll();
        });
    }

    // Counts the options that have a text: with 1 to 3 found and 4 missing, n is 3. The bars are
    // drawn for 1 to n, so options must be filled from the first without gaps.
    int n = 0;
    for (int option = 1; option <= 4; ++option) n += OptionText(option) != "Loc not found" ? 1 : 0;
    std::string fifth = OptionText(5);
    // The fifth option has to pass a length test as well before it gets a bar.
    if (Units(fifth) > 3 && fifth != "Loc not found") ++n;

    const auto& counts = CurrentCounts();
    int sum = 0;
    for (int option = 1; option <= 5; ++option) sum += VotesOf(counts, option);

    // Without a valid vote index the vote line and the stored answer are left alone.
    if (selected >= 0 && selected <= 4) {
        std::string text = OptionText(selected + 1);
        std::string line = LxLocManager::text("DailyPoll/totalVotes");
        auto put = [&line](const std::string& key, const std::string& value) {
            if (auto at = line.find(key); at != std::string::npos) line.replace(at, key.size(), value);
        };
        // The user's own vote is taken off: 12 votes read as 11 others. The lower bound keeps an
        // empty count from showing -1.
        put("{others}", std::to_string(std::max(0, sum - 1)));
        put("{answer}", text + " " + EmoteOf(todayPole, selected + 1).value_or(""));
        if (auto* t = totalVoteTMP.Get()) t->SetText(line);
        if (store) {
            store->myAnswer = text;
            store->myAnswerIndex = selected;
        }
    }
    if (GameData::HasPartner()) TakePartnerAnswerFromRecord(*GameData::myPartner);

    auto* chart = rectChartParent.Get();
    // Bars already there mean both charts are done. Nothing is awaited between this check and the
    // filling, so two overlapping runs cannot both add bars.
    if (!chart || LiveChildren::Any(*chart)) co_return;
    for (int option = 1; option <= n; ++option) {
        // 3 votes of 12 give a fill of 0.25, shown as 25. The casts avoid integer division, and a
        // sum of 0 gives empty bars instead of a division by zero.
        float fill = sum > 0 ? static_cast<float>(VotesOf(counts, option)) / static_cast<float>(sum) : 0.f;
        std::string label =
            OptionText(option) + " " + engine::utf8::Utf16Prefix(EmoteOf(todayPole, option).value_or(""), 2);
        auto& bar = chartEntry(*chart);
        bar.object().SetName("piechart01");
        // selected counts from 0: a value of 2 marks option 3 as the user's own.
        bar.InitResult(fill * 100, fill, label, selected == option - 1);
        auto& fade = bar.object().AddComponent<engine::AlphaGroup>();
        fade.alpha = 0;
        engine::Tween::Fade(fade, 1, 1).SetEase(engine::Ease::OutSine);
    }
    DoChartForResult(n, sum);
    StoreState(DailyPollState::ShowPollResult);
    ShowChartData();
}

// Draws the same shares into the second chart, with labels that carry no emote. It does not check
// for existing bars: SetupPieChart calls it only when the first chart was empty, and ResetPollTask
// clears its bars.
void DailyPollManager::DoChartForResult(int countAnswers, int summaryOfAllAnswers) {
    auto* chart = rectChartParentResult.Get();
    if (chart) {
        const auto& counts = CurrentCounts();
        for (int option = 1; option <= std::min(countAnswers, 5); ++option) {
            int count = VotesOf(counts, option);
            float fill = summaryOfAllAnswers > 0 ? static_cast<float>(count) / static_cast<float>(summaryOfAllAnswers) : 0.f;
            auto& bar = chartEntry(*chart);
            bar.object().SetName("piechart02");
            bar.InitResult(fill * 100, fill, OptionText(option), selected == option - 1);
            auto& fade = bar.object().AddComponent<engine::AlphaGroup>();
            fade.alpha = 0;
            engine::Tween::Fade(fade, 1, 1).SetEase(engine::Ease::OutSine);
        }
    }
    // Runs even when the chart is missing, so the loading placeholders do not stay on screen.
    ShowChartData();
}

void DailyPollManager::ShowChartData() {
    for (auto& skeleton : chartLoadingSkeletons) {
        if (auto* s = skeleton.Get()) s->SetActive(false);
    }
}

engine::Task<void> DailyPollManager::ShowOpenPollResult() {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("DailyPoll open result.");
    CloseBonusWindow();
    // Awaited because the setup wires pingMyPartner and stores states too; run side by side, it
    // could overwrite what is set below.
    co_await SetupPieChart();
    if (engine::Prefs::GetString(_toldPartner) != "true") {
        if (auto* b = pingMyPartner.Get()) {
            b->object().SetActive(true);
            b->SetInteractable(true);
        }
    }
    auto* api = ApiManager::Instance.Get();
    if (api && GameData::myUser && GameData::myUser->data) {
        auto own = co_await api->GetOpenPollAnswer(GameData::myUser->data->relation, todayPole);
        if (own.Success) {
            engine::Log::Debug("response text:{}", own.Text);
            engine::Log::Info("Success");
            engine::Log::Info("Answer list count : {}", own.Payload ? own.Payload->size() : 0);
        }
    }
    std::vector<VelmorClass::OpenPole> partnerList;
    if (api && GameData::HasPartner()) {
        int relation = GameData::myPartner->data ? GameData::myPartner->data->relation : 0;
        auto read = co_await api->GetOpenPollAnswer(relation, todayPole);
        partnerList = PartnerEntries(read);
    }
    auto* store = GlobalDataStore::Instance.Get();
    if (GameData::HasPartner()) {
        if (!partnerList.empty()) {
            if (auto* t = partnerNameText.Get()) t->SetText(LxLocManager::text("DailyPoll/dpCaseB"));
            if (auto* icon = partnerIcon.Get()) icon->SetSprite(waittingSprite);
            StoreState(DailyPollState::FinishPoll);
            engine::Log::Info("Show the Answer / hide ping partner btn.");
            // The list is known to hold an entry here, so there is an index to draw. The setup
            // showed the last entry; this replaces it with one picked at random.
            const auto& drawn = partnerList[static_cast<size_t>(
                engine::Random::Shared().Range(0, static_cast<int>(partnerList.size())))];
            std::string text = drawn.text.value_or("");
            if (auto* t = partnerAnswerTMP.Get()) t->SetText(BonusText(text));
            if (store && (store->myPartnerBoniusAnswer == "NO" || store->myPartnerBoniusAnswer.empty())) {
                store->myPartnerBoniusAnswer = text;
                engine::Log::Debug("Get partner bonus answer: {}", text);
            }
            WireSeeResults();
            SetButtonLabel(pingMyPartner, 1, LxLocManager::text("DailyPoll/dpSeeResults"), 57);
        } else {
            StoreState(DailyPollState::WaitingForPartnerAnswer);
            if (auto* b = pingMyPartner.Get()) b->object().SetActive(true);
            if (auto* t = partnerAnswerTMP.Get()) t->SetText(WithPartner("DailyPoll/dpCaseA"));
        }
    } else {
        // Without a partner there is nobody to wait for, so the poll counts as finished and the
        // button invites instead.
        StoreState(DailyPollState::FinishPoll);
        WireInvite();
        SetButtonLabel(pingMyPartner, 1, LxLocManager::text("DailyPoll/inviteYourPartner"), 0);
    }
    engine::Log::Info("Send Notificaton!");
    // The record is read back only after this phone's own saves of it have gone out.
    co_await SavesDone();
    if (api && GameData::myUser) {
        auto user = co_await api->GetUser(GameData::myUser->id);
        // Replaces the whole user. Read before a pending save went out, it could bring back a
        // lastPollId from before the vote; a failed read keeps the local record.
        if (user.Success && user.Payload) GameData::myUser = user.Payload;
    }
}

// The day's poll on one phone, the partner played through the world: voting, the card shared
// into the chat, the partner's answer and the failures of the vote.
#include <fstream>

#include "support/app/daily/PollFixture.h"
#include "app/core/AppSettings.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/kit/ProfileUI.h"
#include "engine/core/Time.h"
#include "world/services/AttributionSink.h"

namespace {

// Plays whole votes against the simulated service: options are tapped and confirmed, then the
// effects are compared in the service's database, the user record, the preferences, the points,
// the chat outbox and the screen. Vote returns as soon as saving has begun, so each test goes on
// to wait for the log line or stored state that marks the outcome it wants. With a partner the
// vote ends in WaitingForPartnerAnswer until the partner's entry is read; without one it goes
// straight to FinishPoll. Injected faults cover failing and slow requests, and a retry must then
// succeed exactly once.
class PollVote : public PollFixture {
  protected:
    // Taps option `n` (1-based) and the confirm button, and waits for the vote to be handled.
    void Vote(int n) {
        ASSERT_TRUE(Tap(*Rows().at(static_cast<size_t>(n - 1))));
        ASSERT_TRUE(Tap(poll->confirmPollButton.Get()->object()));
        ASSERT_TRUE(RunUntil([&] { return log().Contains("Saving DailyPoll Answer"); }, 5));
    }
    // Counts the votes in the service's table, where options are numbered from 1. A query that
    // yields no row gives -1, so it cannot pass for zero votes.
    int Votes(int option) {
        auto row = world().db().QueryOne("SELECT COUNT(*) FROM poll_votes WHERE pole = ? AND answer = ?",
                                         {int64_t{kPoll}, int64_t{option}});
        return row ? static_cast<int>(row->Int(0)) : -1;
    }
    // A row counts as selected only if both signs agree: the mark three levels down is active and
    // the background is teal.
    bool RowSelected(int n) {
        auto* row = Rows().at(static_cast<size_t>(n - 1));
        auto* mark = LiveChildren::At(*LiveChildren::At(*LiveChildren::At(*row, 0), 0), 0);
        return mark->activeSelf() && row->GetComponent<engine::Image>()->color == Theme::teal;
    }
    std::string MyEntryText() {
        for (const auto& e : OpenEntries()) {
            if (e.value("user", "") == std::to_string(me.id)) return e.value("text", "");
        }
        return "<none>";
    }
    // Trailing line ends are removed, since editors add them and the posted card has none. A file
    // that cannot be opened gives an empty text, so the comparison with the card fails.
    static std::string Golden(const std::string& name) {
        std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/tests/app/daily/golden/" + name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
};

// Follows one paired vote to the end of the day. The last option is used because a mix-up of
// numbering shows there: option 5 is 5 in the votes table and result5, but 4 in the preferences,
// the user record and the open entry.
TEST_F(PollVote, VotingTheLastOptionRecordsItRewardsOnceAndSharesTheCardAfterFiveSeconds) {
    SignIn(true);
    FetchTodayPoll();
    Open();
    ASSERT_TRUE(Shown(poll->todayPollPanel));
    EXPECT_EQ(Stored(), "ShowPoll");
    ASSERT_EQ(Rows().size(), 5u);
    EXPECT_EQ(Text(Rows()[4]->GetComponent<PollEntry>()->answerTmp), poll->OptionText(5) + " " + *poll->todayPole.answer5_emote);
    // Nothing is chosen yet, so confirming must not be possible.
    EXPECT_FALSE(poll->confirmPollButton.Get()->interactable());
    const int points = landing->xPoints;

    Vote(5);
    EXPECT_TRUE(RowSelected(5));
    // The card goes to the chat 5 s after the bonus answer was posted, not before, also when the
    // person has gone on to the packs page meanwhile.
    ASSERT_TRUE(RunUntil([&] { return log().Contains("sending watting!"); }, 10));
    ui->CreatePackMain();
    // Taken when the log line appears, as the start of the 5 s. Unscaled time does not depend on
    // the game's time scale.
    const double posted = engine::Time::unscaledTime;
    ASSERT_TRUE(RunUntil([&] { return !Outbox().empty(); }, 6));
    // Two frames of tolerance, because both the log line and the card are noticed only at a frame
    // boundary.
    EXPECT_NEAR(engine::Time::unscaledTime - posted, 5.0, 2 * testing_support::Harness::kFrame);
    ASSERT_EQ(Outbox().size(), 1u);
    EXPECT_EQ(Outbox()[0], Golden("poll-card.json"));

    EXPECT_EQ(Stored(), "WaitingForPartnerAnswer");
    EXPECT_EQ(Votes(5), 1);
    EXPECT_EQ(PollDoc().value("result5", ""), "1");
    for (const char* key : {PrefKeys::SelectedPoll, PrefKeys::LatestChoiceDone}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(engine::Prefs::GetInt(key, -9), 4);
    }
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::LatestPollIdDone), kPoll);
    auto onService = User(me.id);
    EXPECT_EQ(onService.data->lastPollAnswerIndex, 4);
    EXPECT_EQ(onService.data->lastPollId, kPoll);
    auto entries = OpenEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value("user", ""), std::to_string(me.id));
    EXPECT_EQ(entries[0].value("answer", -9), 4);
    // A vote without a bonus answer is stored with the marker "NO", which other tests here expect
    // never to see on the screen as it stands.
    EXPECT_EQ(entries[0].value("text", ""), "NO");
    EXPECT_TRUE(Shown(poll->pieChartMain));
    EXPECT_EQ(Text(poll->partnerAnswerTMP), "Noah hasn't answered yet");
    EXPECT_EQ(Text(poll->totalVoteTMP), "You and 0 answer (" + poll->OptionText(5) + " " + *poll->todayPole.answer5_emote + ")");
    EXPECT_EQ(landing->xPoints, points + 2);
    EXPECT_TRUE(home->appData.pollDone);
    EXPECT_TRUE(Shown(home->dailyPollResults[1]));
    // Ten more seconds are twice the delay: a second card or a repeated reward would have come by
    // now.
    RunFor(10);
    EXPECT_EQ(Outbox().size(), 1u);
    EXPECT_EQ(landing->xPoints, points + 2);

    // The partner answers; the next opening compares and finishes the day's poll (the share
    // opened the chat, so the person goes home first).
    PartnerAnswers(2, "Hot chocolate");
    ui->CreatePageMain();
    Open();
    ASSERT_TRUE(RunUntil([&] { return Stored() == "FinishPoll"; }, 10));
    EXPECT_TRUE(Shown(poll->pieChartMain));
    EXPECT_EQ(Text(poll->partnerAnswerTMP), "Hot chocolate");
    EXPECT_EQ(Text(poll->partnerNameText), LxLocManager::text("DailyPoll/dpCaseB"));
    EXPECT_EQ(store->myPartnerBoniusAnswer, "Hot chocolate");
    // The partner chose option 2, which is index 1.
    EXPECT_EQ(store->myPartnerAnswerIndex, 1);
    // Comparing the answers brings no further points; the reward belongs to the vote.
    EXPECT_EQ(landing->xPoints, points + 2);

    // The results panel counts both votes: the one this phone cast and the partner's later one.
    ASSERT_TRUE(Tap(poll->pingMyPartner.Get()->object()));
    ASSERT_TRUE(RunUntil([&] { return Shown(main->floatingPollResults); }, 10));
    Settle();
    std::vector<std::string> shown;
    for (auto* row : LiveChildren::All(*main->rectChartParent.Get()))
        shown.push_back(row->GetComponent<RectanglePollEntry>()->percentageTmp.Get()->text());
    // Two votes in all, one for option 2 and one for option 5, make 50% each.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "50%", "0%", "0%", "50%"}));
    EXPECT_EQ(Text(main->partnerAnswer), poll->OptionText(2));
    EXPECT_EQ(Text(main->partnerBonius), "Hot chocolate");
    // What the couple wrote and the card itself are logged at debug level only.
    for (auto level : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error}) {
        SCOPED_TRACE(static_cast<int>(level));
        EXPECT_EQ(log().Count("Hot chocolate", level), 0);
        EXPECT_EQ(log().Count("\"toDayPoleJson\"", level), 0);
        EXPECT_EQ(log().Count("\"title_loc\"", level), 0);
    }
}

// The partner's vote alone is enough to finish the poll, but the "NO" stored with it must be
// replaced by the translated text in both places that show the partner's bonus answer.
TEST_F(PollVote, APartnerWhoVotedWithoutABonusAnswerShowsAsNotAnsweredYetNotAsTheMarker) {
    SignIn(true);
    FetchTodayPoll();
    Open();
    Vote(1);
    ASSERT_TRUE(RunUntil([&] { return !Outbox().empty(); }, 10));
    PartnerAnswers(2, "NO");
    ui->CreatePageMain();
    Open();
    ASSERT_TRUE(RunUntil([&] { return Stored() == "FinishPoll"; }, 10));
    EXPECT_EQ(Text(poll->partnerAnswerTMP), LxLocManager::text("DailyPoll/notAnswerYet"));
    EXPECT_EQ(Text(poll->resultpartnerBonusAnswer), "\"" + LxLocManager::text("DailyPoll/notAnswerYet") + "\"");
}

// Everything a vote changes must wait for the service to accept it: points, preferences, streak,
// home page, open entry and the reported event. The tapped row stays chosen, so the person can
// confirm again without another tap.
TEST_F(PollVote, AFailedVoteReturnsToTheOptionsWithTheChoiceKeptAndNoReward) {
    SignIn(false);
    FetchTodayPoll();
    Open();
    const int points = landing->xPoints;
    world().InjectFault("/velmor/pole/answer", {});
    Vote(3);
    ASSERT_TRUE(RunUntil([&] { return log().Contains("the vote was not taken"); }, 10));
    // Another second gives late follow-ups the chance to appear before their absence is checked.
    RunFor(1);
    EXPECT_TRUE(Shown(poll->todayPollPanel));
    EXPECT_FALSE(Shown(poll->pieChartMain));
    EXPECT_TRUE(RowSelected(3));
    EXPECT_TRUE(poll->confirmPollButton.Get()->interactable());
    EXPECT_EQ(landing->xPoints, points);
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::SelectedPoll));
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::LatestPollIdDone));
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::StreakCount));
    EXPECT_FALSE(home->appData.pollDone);
    EXPECT_FALSE(Shown(home->dailyPollResults[1]));
    EXPECT_TRUE(OpenEntries().empty());
    EXPECT_EQ(Votes(3), 0);
    // Asks the sink anew at each call, so the same lambda serves before and after the retry.
    auto answered = [&] {
        return world().Get<world::AttributionSink>()->Events(AppSettings::AttributionToken("DailyPollAnswered")).size();
    };
    EXPECT_EQ(answered(), 0u);

    // The same choice confirmed again goes through once.
    ASSERT_TRUE(Tap(poll->confirmPollButton.Get()->object()));
    ASSERT_TRUE(RunUntil([&] { return Stored() == "FinishPoll"; }, 10));
    EXPECT_EQ(Votes(3), 1);
    EXPECT_EQ(landing->xPoints, points + 2);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::SelectedPoll, -9), 2);
    // The event is delivered some time after the vote, so it is waited for instead of being read
    // at once.
    EXPECT_TRUE(RunUntil([&] { return answered() == 1; }, 5));
}

TEST_F(PollVote, TheUserRecordIsReadBackOnlyAfterTheVotesSaveOfIt) {
    SignIn(true);
    FetchTodayPoll();
    Open();
    // The vote's saves of the user record (its own and the points') take a while to land; the
    // comparison's read of the record must not bring back the record from before them.
    world().InjectFault("/velmor/user/edit", {world::Fault::Kind::Slow, 2, 1500});
    Vote(2);
    ASSERT_TRUE(RunUntil([&] { return log().Contains("Send Notificaton!"); }, 10));
    Settle();
    // The local record and the service's are both checked: the first would suffer from an early
    // read, the second from a lost save.
    EXPECT_EQ(GameData::myUser->data->lastPollId, kPoll);
    EXPECT_EQ(GameData::myUser->data->lastPollAnswerIndex, 1);
    EXPECT_EQ(User(me.id).data->lastPollId, kPoll);
}

TEST_F(PollVote, ABonusAnswerCountsOnlyOncePosted) {
    SignIn(true);
    FetchTodayPoll();
    Open();
    Vote(1);
    ASSERT_TRUE(RunUntil([&] { return Stored() == "WaitingForPartnerAnswer"; }, 10));
    // Six seconds let the vote's card leave, so the number taken next is a stable starting point
    // for the bonus answer's own card.
    RunFor(6);
    const size_t cards = Outbox().size();
    // The share opened the chat; the person goes home and opens the poll again for the bonus.
    ui->CreatePageMain();
    Open();
    poll->GoToDoOpenPoll();
    ASSERT_TRUE(Shown(poll->doOpenPollMain));
    poll->doOpenPollInput.Get()->SetTextWithoutNotify("Snow walk");
    world().InjectFault("/velmor/pole/open/put", {});
    world().InjectFault("/velmor/pole/open/answer", {});
    ASSERT_TRUE(Tap(poll->finishOpenPoll.Get()->object()));
    ASSERT_TRUE(RunUntil([&] { return log().Contains("Create open poll not success"); }, 10));
    // Longer than the 5 s delay, so a card wrongly scheduled by the failed answer would have
    // arrived.
    RunFor(6);
    EXPECT_EQ(store->myBoniusAnswer, "NO");
    EXPECT_EQ(Outbox().size(), cards);
    EXPECT_FALSE(log().Contains("[DailyPoll] Send Bonus!"));
    EXPECT_EQ(OpenEntries().at(0).value("text", ""), "NO");

    // The typed text is still in the input, so pressing the button again is enough. This time the
    // post works, and only now do the store, the service and the chat receive it.
    ASSERT_TRUE(Tap(poll->finishOpenPoll.Get()->object()));
    ASSERT_TRUE(RunUntil([&] { return Outbox().size() > cards; }, 10));
    EXPECT_EQ(store->myBoniusAnswer, "Snow walk");
    EXPECT_EQ(OpenEntries().at(0).value("text", ""), "Snow walk");
    EXPECT_TRUE(log().Contains("[DailyPoll] Send Bonus!"));
}

// A single person finishes the poll alone. The partner's area turns into an invitation, and
// posting the bonus answer leads back to the results instead of to the chat.
TEST_F(PollVote, WithoutAPartnerTheBonusAnswerIsKeptAndTheResultsComeBackWithTheInvite) {
    SignIn(false);
    FetchTodayPoll();
    Open();
    Vote(2);
    ASSERT_TRUE(RunUntil([&] { return Stored() == "FinishPoll"; }, 10));
    Settle();
    EXPECT_EQ(Text(poll->partnerNameText), LxLocManager::text("DailyPoll/dpCaseC"));
    auto* invite = poll->pingMyPartner.Get()->object().GetChild(1)->GetComponent<engine::Label>();
    EXPECT_EQ(invite->text(), LxLocManager::text("DailyPoll/inviteYourPartner"));
    // No partner to show, and no bonus answer yet: neither an empty avatar nor the marker.
    EXPECT_FALSE(poll->myPartnerProfileUI.Get()->object().activeInHierarchy());
    EXPECT_TRUE(poll->myUserProfileUI.Get()->object().activeInHierarchy());
    EXPECT_EQ(Text(poll->resultMyBonusAnswer), LxLocManager::text("DailyPoll/notAnswerYet"));

    ASSERT_TRUE(Tap(poll->finishPieChartBtn.Get()->object()));
    ASSERT_TRUE(Shown(poll->doOpenPollMain));
    poll->doOpenPollInput.Get()->SetTextWithoutNotify("hello");
    ASSERT_TRUE(Tap(poll->finishOpenPoll.Get()->object()));
    ASSERT_TRUE(RunUntil([&] { return MyEntryText() == "hello"; }, 10));
    Settle();
    // Waits past the 5 s after which a card would be shared with a partner; the outbox has to stay
    // empty.
    RunFor(6);
    EXPECT_EQ(store->myBoniusAnswer, "hello");
    EXPECT_EQ(poll->finishOpenPoll.Get()->object().GetChild(0)->GetComponent<engine::Label>()->text(),
              LxLocManager::text("DailyPoll/updateAnswer"));
    EXPECT_TRUE(Shown(poll->pieChartMain));
    EXPECT_EQ(Text(poll->resultMyBonusAnswer), "hello");
    EXPECT_TRUE(Outbox().empty());
}

}  // namespace

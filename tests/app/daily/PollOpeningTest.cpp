// Which screen the poll panel opens on, from what the service holds for the couple, this phone's
// last poll and the stored state; and the reset of the poll after a new pairing.
#include "support/app/daily/PollFixture.h"

namespace {

// Each test prepares the signed-in user, the service's open entries and this phone's preferences,
// then opens the poll and reads back the visible panel, the stored state and the store fields. The
// big table calls SetupTodayPoll directly, so one opening can be waited for and judged; the other
// tests go through Open. Preparation has to be finished before the opening, because the opening is
// what weighs the sources against each other. The reset test goes the other way: it starts from an
// answered poll and checks that the three places holding the answer change together or not at all.
class PollOpening : public PollFixture {};

enum class Who { Me, Partner, Stranger };
// One answer as posted to the service. The answer counts from 0, with -1 for a cleared one, so
// {Me, 2} means the third option.
struct Entry {
    Who who;
    int answer;
};

// After a successful read, an own entry naming a real option leads to the results, and so does a
// user record naming today's poll. A missing, cleared or out-of-range own entry brings the options
// back even if this phone remembers the poll. Only when the read fails does this phone's memory
// decide. A known stored state then refines the result screen, whatever its letter case, and an
// unknown one falls back to ShowPollResult.
TEST_F(PollOpening, TheServiceAndTheUserRecordDecideTheScreenNotThisPhonesLastPollAlone) {
    struct Case {
        const char* what;
        bool lastPollHere;  // "latestPollIdDone" holds today's poll
        bool readFails;
        std::vector<Entry> entries;
        const char* stored;  // "currentDailyPollState" before the opening; "" none
        bool recordNamesPoll;
        const char* decided;
        int partnerIndex;  // -1: the partner's answer stays unknown
    };
    // Take the switched account: this phone remembers the poll, but the list holds just the
    // partner's entry with answer 2. The own entry is missing, so ShowPoll wins over the stored
    // FinishPoll, while the partner's index still becomes 2.
    const std::vector<Case> cases = {
        {"read failed, not answered here", false, true, {}, "", false, "ShowPoll", -1},
        {"read failed, answered here", true, true, {}, "", false, "ShowPollResult", -1},
        {"read failed, answered here, stored finish", true, true, {}, "FinishPoll", false, "FinishPoll", -1},
        {"empty list, answered here", true, false, {}, "ShowPollResult", false, "ShowPoll", -1},
        {"own entry cleared first", false, false, {{Who::Me, -1}, {Who::Partner, 1}}, "", false, "ShowPoll", 1},
        {"own entry only", false, false, {{Who::Me, 2}}, "", false, "ShowPollResult", -1},
        {"own and partner", false, false, {{Who::Me, 2}, {Who::Partner, 0}}, "", false, "ShowPollResult", 0},
        {"partner only", false, false, {{Who::Partner, 3}}, "", false, "ShowPoll", 3},
        {"a stranger's entry", false, false, {{Who::Stranger, 1}}, "", false, "ShowPoll", -1},
        {"own entry, stored waiting", true, false, {{Who::Me, 1}}, "WaitingForPartnerAnswer", false,
         "WaitingForPartnerAnswer", -1},
        {"restored account that never voted", true, false, {}, "FinishPoll", false, "ShowPoll", -1},
        {"the user record names today's poll", false, false, {}, "", true, "ShowPollResult", -1},
        {"answered here, own entry cleared first", true, false, {{Who::Me, -1}, {Who::Partner, 1}}, "FinishPoll",
         false, "ShowPoll", 1},
        {"answered here, own and partner", true, false, {{Who::Me, 3}, {Who::Partner, 0}}, "FinishPoll", false,
         "FinishPoll", 0},
        {"switched account: only the partner's entry", true, false, {{Who::Partner, 2}}, "FinishPoll", false,
         "ShowPoll", 2},
        {"answered here, a stranger's entry", true, false, {{Who::Stranger, 1}}, "WaitingForPartnerAnswer", false,
         "ShowPoll", -1},
        {"own entry naming no option", false, false, {{Who::Me, 7}}, "", false, "ShowPoll", -1},
        {"own entry, an unknown stored state", true, false, {{Who::Me, 0}}, "Halfway", false, "ShowPollResult",
         -1},
        {"own entry, a stored state in other letters", true, false, {{Who::Me, 0}}, "finishPOLL", false,
         "FinishPoll", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run in one fixture, so preferences and store answers left by the previous case
        // would otherwise decide this one.
        engine::Prefs::DeleteAll();
        store->myAnswer = store->myPartnerAnswer = "";
        store->myAnswerIndex = store->myPartnerAnswerIndex = -1;
        SignIn(true);
        if (c.recordNamesPoll) GameData::myUser->data->lastPollId = kPoll;
        for (const auto& e : c.entries) {
            // 99999 stands for somebody who is neither half of the couple; such an entry must
            // count for neither of them.
            int user = e.who == Who::Me ? me.id : e.who == Who::Partner ? partner.id : 99999;
            PostOpenEntry(user, e.answer, "NO");
        }
        if (c.lastPollHere) engine::Prefs::SetInt(PrefKeys::LatestPollIdDone, kPoll);
        // An empty text leaves the key unset instead of storing an empty state.
        if (*c.stored) engine::Prefs::SetString(PrefKeys::CurrentDailyPollState, c.stored);
        if (c.readFails) world().InjectFault("/velmor/pole/open/get", {});
        FetchTodayPoll();
        // Cleared after the preparation, so the log check below sees just what the opening itself
        // wrote.
        log().Clear();

        auto opening = poll->SetupTodayPoll();
        ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }, 10));
        EXPECT_EQ(Stored(), c.decided);
        // One flag drives both panel checks: the options and the pie chart exclude each other, and
        // every state but ShowPoll shows the chart.
        const bool options = std::string(c.decided) == "ShowPoll";
        EXPECT_EQ(Shown(poll->todayPollPanel), options);
        EXPECT_EQ(Shown(poll->pieChartMain), !options);
        // The line is expected only when a successful read overrules this phone's memory. With a
        // failed read nothing contradicts the memory, and without the memory there is nothing to
        // overrule.
        EXPECT_EQ(log().Contains("I dont have answer!!!!"), options && c.lastPollHere && !c.readFails);
        EXPECT_EQ(store->myPartnerAnswerIndex, c.partnerIndex);
        if (std::string(c.what) == "own entry only") {
            EXPECT_EQ(poll->selected, 2);
            EXPECT_EQ(store->myAnswerIndex, 2);
            // The index counts from 0 and OptionText from 1, so index 2 goes with option 3.
            EXPECT_EQ(store->myAnswer, poll->OptionText(3));
        }
        Settle();
        world().ClearFaults();
    }
}

// A fourth option with an empty dictionary still gets a row, which is hidden, while a fifth of two
// letters gets none. That is why four rows exist and three are visible.
TEST_F(PollOpening, OptionRowsFollowThePollsTextsAndKeepAnUnconfirmedTap) {
    SignIn(false);
    FetchTodayPoll();
    auto& served = *home->todayPoll->Payload;
    served.answer4_loc = VelmorClass::LocMap{};
    served.answer5_loc = VelmorClass::LocMap{{"English", "No"}};
    served.answer1_emote = "\xF0\x9F\x8E\xAC\xF0\x9F\x8E\xAC";  // two emoji, four units: the first stays
    served.answer2_emote = std::nullopt;
    Open();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    struct Row {
        const char* what;
        size_t index;
        bool shown;
    };
    for (auto [what, index, shown] : {Row{"first", 0, true}, Row{"empty dictionary", 3, false}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(rows[index]->activeSelf(), shown);
    }
    EXPECT_EQ(Text(rows[0]->GetComponent<PollEntry>()->answerTmp), poll->OptionText(1) + " \xF0\x9F\x8E\xAC");
    // Without an emoji the separating space stays at the end of the text.
    EXPECT_EQ(Text(rows[1]->GetComponent<PollEntry>()->answerTmp), poll->OptionText(2) + " ");
    EXPECT_EQ(Text(rows[2]->GetComponent<PollEntry>()->answerTmp), poll->OptionText(3) + " " + *served.answer3_emote);
    const float title = poll->titleTMP.Get()->object().Rect().sizeDelta.y;
    // The panel grows by 230 for each of the four rows, the hidden one included.
    EXPECT_FLOAT_EQ(static_cast<float>(poll->todayPollMain.Get()->Rect().sizeDelta.y), title + 4 * 230.f);

    ASSERT_TRUE(Tap(*rows[2]));
    // The second tap replaces the first. The button index and the answer count from 1, so row 0
    // gives 1.
    ASSERT_TRUE(Tap(*rows[0]));
    EXPECT_EQ(poll->storeButtonIndex, 1);
    EXPECT_EQ(poll->finalAnswer.answer, 1);
    // Reopening without a confirmation must mark the same row again; a mark on more than one row,
    // or on none, fails the loop.
    Open();
    rows = Rows();
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k]->GetComponent<engine::Image>()->color == Theme::teal, k == 0);
    }
}

TEST_F(PollOpening, AResetAfterANewPairingClearsTheOldRelationsAnswerOnlyWhenThePostWorks) {
    SignIn(false);
    FetchTodayPoll();
    PostOpenEntry(me.id, 2, "Hot chocolate");
    engine::Prefs::SetInt(PrefKeys::LatestPollIdDone, kPoll);
    GameData::myUser->data->lastPollId = kPoll;
    home->dailyPollResults[1].Get()->SetActive(true);
    Open();

    // This fault is used up by one request, so the first reset fails and the second, without any
    // clearing, goes through.
    world().InjectFault("/velmor/pole/open/put", {});
    poll->ResetDailyPoll(me.data->relation);
    Settle();
    // After the failed post the phone, the home page and the service all still hold the old
    // answer. Clearing some of them would leave them contradicting each other.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::LatestPollIdDone), kPoll);
    EXPECT_TRUE(Shown(home->dailyPollResults[1]));
    EXPECT_EQ(OpenEntries().at(0).value("answer", -9), 2);

    poll->ResetDailyPoll(me.data->relation);
    ASSERT_TRUE(RunUntil([&] { return log().Contains("[Daily Poll] reseted!"); }, 5));
    Settle();
    auto entry = OpenEntries().at(0);
    // The entry is overwritten with -1 and a filler text, not removed. The opening reads -1 as no
    // answer, which is what brings the options back below.
    EXPECT_EQ(entry.value("answer", -9), -1);
    EXPECT_EQ(entry.value("text", ""), "blah");
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::LatestPollIdDone), -1);
    EXPECT_FALSE(Shown(home->dailyPollResults[1]));
    EXPECT_EQ(poll->storeButtonIndex, -1);
    EXPECT_EQ(User(me.id).data->lastPollId, 0);
    // The next opening offers the options again.
    Open();
    EXPECT_EQ(Stored(), "ShowPoll");
    EXPECT_TRUE(Shown(poll->todayPollPanel));
}

}  // namespace

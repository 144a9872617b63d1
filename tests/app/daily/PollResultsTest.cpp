// The bonus answer's follow-ups (results panel, card, chat), the results panel's bars, and the
// small rows the poll is drawn with.
#include <algorithm>
#include <cmath>

#include "support/app/daily/LayoutChecks.h"
#include "support/app/daily/PollFixture.h"
#include "app/core/GooglePlayReviewManager.h"
#include "app/daily/PieChartEntry.h"
#include "app/daily/RectanglePollEntry.h"

namespace {

// Drives the poll from a finished vote, or from hand-set store values, into the bonus answer, the
// results panel and the charts, and reads back bars, texts, cards and log lines. Voted brings a
// paired user past the vote's own delayed card, so later card counts start at zero. OpenResults
// and EmptyResults go in pairs inside loops, because a panel that already has bars is not filled
// again. The tests at the end need no poll or service: they check the percentage text, the id
// parsing and the row widgets by themselves.
class PollResults : public PollFixture {
  protected:
    // A paired user who voted option 1; the vote's own card has gone out and is cleared.
    void Voted() {
        SignIn(true);
        FetchTodayPoll();
        Open();
        ASSERT_TRUE(Tap(*Rows().at(0)));
        ASSERT_TRUE(Tap(poll->confirmPollButton.Get()->object()));
        ASSERT_TRUE(RunUntil([&] { return log().Contains("sending watting!"); }, 10));
        // The vote's card follows this log line after 5 s; waiting 5.5 s lets it leave before the
        // outbox is emptied. Clearing earlier would let it turn up in a later count.
        RunFor(5.5);
        Settle();
        ASSERT_TRUE(ChatManager::Instance);
        ChatManager::Instance->outbox.clear();
    }
    std::string MyEntryText() {
        for (const auto& e : OpenEntries()) {
            if (e.value("user", "") == std::to_string(me.id)) return e.value("text", "");
        }
        return "<none>";
    }
    struct Bar {
        std::string percent;
        float fill;
        bool avatar;
    };
    // Reads the rows in child order, which is the order of the options. The avatar is recognised
    // by a child of that name, which a row has only when it is drawn as the chosen one.
    std::vector<Bar> Bars(const engine::SceneObject& chart) {
        std::vector<Bar> out;
        for (auto* row : LiveChildren::All(chart)) {
            auto* bar = row->GetComponent<RectanglePollEntry>();
            out.push_back({bar->percentageTmp.Get()->text(), bar->choiceValueImg.Get()->fillAmount,
                           row->Find("Avatar") != nullptr});
        }
        return out;
    }
    // The panel is filled after an asynchronous load, so this waits until it is visible and then
    // until the remaining work has settled before a test reads the bars.
    void OpenResults() {
        main->OpenPollResults();
        ASSERT_TRUE(RunUntil([&] { return Shown(main->floatingPollResults); }, 10));
        Settle();
    }
    // Removes the bars as well as hiding the panel, since leftover bars would keep the next
    // opening from drawing new counts. The extra frame separates the removal from that opening.
    void EmptyResults() {
        LiveChildren::DestroyAll(*main->rectChartParent.Get());
        main->floatingPollResults.Get()->SetActive(false);
        Step();
    }
};

// With both bonus answers present the panel opens and the typed text is ignored. Otherwise the
// argument decides: true sends the card at once and opens the chat, false leaves the card to its 5
// s delay. For example, mine "NO", nothing from the partner, "ok" typed and sent gives the posted
// text "ok" and one immediate card.
TEST_F(PollResults, TheBonusAnswerLeadsToThePanelTheCardOrTheChatAsBothAnswersStand) {
    Voted();
    struct Case {
        const char* what;
        const char* mine;
        const char* theirs;
        const char* typed;
        // Passed as the argument of FinishOpenPoll.
        bool toChat;
        const char* posted;
        bool panel;
        bool nudge;          // the card at once and the chat opened; else the card 5 s later
        bool fails = false;  // both bonus posts fail: the vote's card still follows
    };
    for (const auto& c : {
             Case{"nothing typed, sent", "NO", "", "", true, "NO", false, true},
             Case{"two units typed, sent", "NO", "", "ok", true, "ok", false, true},
             Case{"both answers long", "Snow walk", "Hot chocolate", "ignored", true, "Snow walk", true, false},
             Case{"after the vote, nothing typed", "NO", "", "", false, "NO", false, false},
             Case{"after the vote, both posts failing", "NO", "", "Snow walk", false, "NO", false, false, true},
         }) {
        SCOPED_TRACE(c.what);
        store->myBoniusAnswer = c.mine;
        store->myPartnerBoniusAnswer = c.theirs;
        poll->doOpenPollInput.Get()->SetTextWithoutNotify(c.typed);
        // Both requests have to fail, as the bonus answer may be stored through either one. The
        // entry and the store must then keep the "NO" of the vote.
        if (c.fails) {
            world().InjectFault("/velmor/pole/open/put", {});
            world().InjectFault("/velmor/pole/open/answer", {});
        }
        log().Clear();
        poll->FinishOpenPoll(c.toChat);
        // The two lines mark the two ways on: the first precedes the delayed card, the second the
        // immediate one. Either of them starts the clock for the checks below.
        ASSERT_TRUE(RunUntil([&] { return log().Contains("sending watting!") || log().Contains("[DailyPoll] Send Bonus!"); }, 10));
        // 0.3 s is enough for an immediate card and far too short for the delayed one, so the
        // count here tells them apart.
        RunFor(0.3);
        EXPECT_EQ(MyEntryText(), c.posted);
        EXPECT_EQ(store->myBoniusAnswer, c.posted);
        EXPECT_EQ(Outbox().size(), c.nudge ? 1u : 0u);
        EXPECT_EQ(log().Contains("[DailyPoll] Send Bonus!"), c.nudge);
        if (c.panel) {
            EXPECT_TRUE(RunUntil([&] { return Shown(main->floatingPollResults); }, 5));
        } else {
            EXPECT_FALSE(Shown(main->floatingPollResults));
        }
        // About 5.3 s have now passed since the log line. Exactly one card must exist on both
        // ways: the delayed one has arrived, and an immediate one was not followed by a second.
        RunFor(5);
        EXPECT_EQ(Outbox().size(), 1u);
        Settle();
        ChatManager::Instance->outbox.clear();
        EmptyResults();
    }
}

// Both ways of nudging must end in the same state: one card, an open chat, and a poll closed
// without the request for a review that a close can otherwise bring.
TEST_F(PollResults, TheNudgeClosesThePollWithoutAReviewSharesTheCardAndOpensTheChat) {
    // The chat page made hidden at pairing, as a paired phone has it.
    ui->CreateHiddenChatPanel();
    Voted();
    struct Case {
        const char* what;
        bool fromBonus;  // the bonus answer sent with nothing typed; else the results view's nudge
    };
    for (const auto& c : {Case{"nudge button", false}, Case{"bonus answer sent", true}}) {
        SCOPED_TRACE(c.what);
        // The nudge in the first case closes the poll, so the second has to open it again. Height
        // 0 is the open position and -2500 the closed one.
        if (!main->pollIsOpened) Open();
        ASSERT_EQ(main->floatingPoll->anchoredPosition.y, 0);
        // With the key gone beforehand, finding it after the close would mean that the rating
        // popup had been recorded.
        engine::Prefs::DeleteKey(PrefKeys::LastTimePollRatePopup);
        // The review and event counters run on across cases, so the checks compare with the values
        // from before the nudge.
        const int reviews = GooglePlayReviewManager::Instance().requests;
        const int closes = EventCount("dailypoll", "close");
        ChatManager::Instance->open = false;
        if (c.fromBonus) {
            store->myBoniusAnswer = "NO";
            poll->doOpenPollInput.Get()->SetTextWithoutNotify("");
            poll->FinishOpenPoll(true);
        } else {
            ASSERT_TRUE(poll->pingMyPartner.Get() && poll->pingMyPartner.Get()->object().activeInHierarchy());
            ASSERT_TRUE(Tap(poll->pingMyPartner.Get()->object()));
        }
        ASSERT_TRUE(RunUntil([&] { return !Outbox().empty(); }, 5));
        RunFor(0.5);
        EXPECT_TRUE(ChatManager::Instance->open);
        EXPECT_EQ(main->floatingPoll->anchoredPosition.y, -2500);
        EXPECT_FALSE(main->pollIsOpened);
        // Exactly one more event: a close reported twice would fail here just like a missing one.
        EXPECT_EQ(EventCount("dailypoll", "close"), closes + 1);
        EXPECT_EQ(GooglePlayReviewManager::Instance().requests, reviews);
        EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::LastTimePollRatePopup));
        Settle();
        ChatManager::Instance->outbox.clear();
    }
}

// Shares are taken from the sum of the readable counts. With "3", "x", nothing, "1" and "" the sum
// is 4, so the bars show 75% and 25% and the unreadable ones 0%. Three equal votes give 33% each,
// since fractions are cut off and the remainder is not handed out.
TEST_F(PollResults, BarsShowThePollAfterThisPhonesVoteAndReadBadCountsAsNothing) {
    SignIn(true);
    FetchTodayPoll();
    Open();
    // "NO" is the marker for a vote without a bonus answer and the empty text means that none is
    // known. Both must appear as "No answer".
    store->myBoniusAnswer = "NO";
    store->myPartnerBoniusAnswer = "";
    struct Counts {
        const char* what;
        std::vector<std::optional<std::string>> results;
        std::vector<const char*> shown;
    };
    for (const auto& c : {
             Counts{"counts", {"3", "1", "0", "0", "0"}, {"75%", "25%", "0%", "0%", "0%"}},
             Counts{"bad and missing counts", {"3", "x", std::nullopt, "1", ""}, {"75%", "0%", "0%", "25%", "0%"}},
             Counts{"no votes", {"0", "0", "0", "0", "0"}, {"0%", "0%", "0%", "0%", "0%"}},
             Counts{"a third each", {"1", "1", "1", "0", "0"}, {"33%", "33%", "33%", "0%", "0%"}},
         }) {
        SCOPED_TRACE(c.what);
        // The poll as served still has no votes: the bars must follow the answered copy.
        VelmorClass::LocalizedPoleClass answered = poll->todayPole;
        answered.result1 = c.results[0], answered.result2 = c.results[1], answered.result3 = c.results[2];
        answered.result4 = c.results[3], answered.result5 = c.results[4];
        poll->poleAfterAnswer = answered;
        OpenResults();
        auto bars = Bars(*main->rectChartParent.Get());
        ASSERT_EQ(bars.size(), 5u);
        float total = 0;
        for (size_t i = 0; i < bars.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bars[i].percent, c.shown[i]);
            // With no votes at all the share would be zero divided by zero; the fill has to stay a
            // real number.
            EXPECT_TRUE(std::isfinite(bars[i].fill));
            total += bars[i].fill;
            // No option stored: the first bar carries the avatar.
            EXPECT_EQ(bars[i].avatar, i == 0);
        }
        // The fills are parts of one whole, so together they may not exceed 1; the small excess
        // allows for float rounding.
        EXPECT_LE(total, 1.0001f);
        EmptyResults();
    }
    EXPECT_TRUE(log().Contains("count of option 2 is not a number"));
    EXPECT_EQ(Text(main->clientBonius), "No answer");
    EXPECT_EQ(Text(main->partnerBonius), "No answer");
    EXPECT_EQ(Text(main->clientName), "Mia");
    EXPECT_EQ(Text(main->partnerName), "Noah");
}

// A failed read leaves the typed text alone, and so does an entry holding just the "NO" marker. A
// successful read without an own entry empties it, and a real bonus answer replaces it. Once both
// partners have one, the input is locked and the button offers the comparison.
TEST_F(PollResults, TheOwnBonusAnswerComesBackOnlyFromASuccessfulRead) {
    SignIn(false);
    FetchTodayPoll();
    Open();
    auto* input = poll->doOpenPollInput.Get();
    auto* label = poll->finishOpenPoll.Get()->object().GetChild(0)->GetComponent<engine::Label>();
    struct Case {
        const char* what;
        // Entries stay on the service from case to case, so the order of the table matters: the
        // two cases without an entry have to come before the first one that posts.
        const char* entry;   // the own entry the service holds from now on, "" none
        bool readFails;
        const char* theirs;  // the partner's bonus answer
        const char* shown;   // in the input and the store afterwards
        const char* label;   // the send button's term, "" unchanged
        bool locked;
    };
    for (const auto& c : {
             Case{"the read fails", "", true, "", "typed before", "", false},
             Case{"no entry", "", false, "", "", "", false},
             Case{"the entry of a vote", "NO", false, "", "typed before", "", false},
             Case{"a bonus answer", "Snow walk", false, "", "Snow walk", "DailyPoll/updateAnswer", false},
             Case{"both bonus answers", "Snow walk", false, "Hot chocolate", "Snow walk", "DailyPoll/compareAnswers",
                  true},
         }) {
        SCOPED_TRACE(c.what);
        if (*c.entry) PostOpenEntry(me.id, 0, c.entry);
        store->myBoniusAnswer = "typed before";
        store->myPartnerBoniusAnswer = c.theirs;
        input->SetTextWithoutNotify("typed before");
        input->readOnly = false;
        // A text that no term produces, so an untouched label can be told from one that was set
        // again.
        label->SetText("stale");
        if (c.readFails) world().InjectFault("/velmor/pole/open/get", {});
        auto setup = poll->SetupPieChart();
        ASSERT_TRUE(RunUntil([&] { return setup.IsDone(); }, 10));
        EXPECT_EQ(input->text(), c.shown);
        EXPECT_EQ(store->myBoniusAnswer, c.shown);
        EXPECT_EQ(label->text(), *c.label ? LxLocManager::text(c.label) : "stale");
        EXPECT_EQ(input->readOnly, c.locked);
        world().ClearFaults();
    }
}

// The fifth option has three different thresholds. The option rows need at least three letters,
// the poll's charts at least four, and the results panel takes any text that is present. "No"
// therefore gives 4 rows, 4 chart bars and 5 panel bars, and "Yes" gives 5, 4 and 5.
TEST_F(PollResults, EachScreenCountsThePollsOptionsItsOwnWay) {
    SignIn(false);
    struct Case {
        const char* what;
        std::optional<VelmorClass::LocMap> fifth;
        size_t rows, chart, panel;  // option rows shown, bars of the poll's charts, of the results panel
    };
    for (const auto& c : {
             Case{"no fifth option", std::nullopt, 4, 4, 4},
             Case{"a fifth of two units", VelmorClass::LocMap{{"English", "No"}}, 4, 4, 5},
             Case{"a fifth of three units", VelmorClass::LocMap{{"English", "Yes"}}, 5, 4, 5},
             Case{"a fifth of four units", VelmorClass::LocMap{{"English", "Sure"}}, 5, 5, 5},
         }) {
        SCOPED_TRACE(c.what);
        // Fetched anew in each case before the fifth option is replaced, so that the change
        // applies to a freshly served poll.
        FetchTodayPoll();
        home->todayPoll->Payload->answer5_loc = c.fifth;
        Open();
        auto rows = Rows();
        // A row can exist and be hidden, so only active rows count as shown.
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto* row) { return row->activeSelf(); }),
                  static_cast<long>(c.rows));
        // Both charts are emptied first; bars from the opening or an earlier case would distort
        // the counts after SetupPieChart.
        for (auto* chart : {poll->rectChartParent.Get(), poll->rectChartParentResult.Get()})
            LiveChildren::DestroyAll(*chart);
        Step();
        auto setup = poll->SetupPieChart();
        ASSERT_TRUE(RunUntil([&] { return setup.IsDone(); }, 10));
        EXPECT_EQ(LiveChildren::Count(*poll->rectChartParent.Get()), c.chart);
        EXPECT_EQ(LiveChildren::Count(*poll->rectChartParentResult.Get()), c.chart);
        OpenResults();
        EXPECT_EQ(LiveChildren::Count(*main->rectChartParent.Get()), c.panel);
        EmptyResults();
    }
}

TEST_F(PollResults, TwoQuickOpeningsFillThePanelOnceAndLaterOnesAskNothing) {
    SignIn(true);
    FetchTodayPoll();
    Open();
    main->OpenPollResults();
    // The second call arrives while the first is still loading. If each of them filled the panel,
    // there would be ten bars instead of five.
    main->OpenPollResults();
    ASSERT_TRUE(RunUntil([&] { return Shown(main->floatingPollResults); }, 10));
    Settle();
    EXPECT_EQ(LiveChildren::Count(*main->rectChartParent.Get()), 5u);
    EXPECT_EQ(Text(poll->xpResultScreenText), std::to_string(landing->xPoints));
    const auto question = Text(main->theQuestion);
    EXPECT_EQ(question, poll->GetLoc(poll->todayPoleJson.title_loc));
    // From here on reading the poll fails, so an opening that asked the service again could not
    // count on an answer. The five bars and the question must stay as they were.
    world().InjectFault("/velmor/pole/get", world::Fault{world::Fault::Kind::Fail, 5});
    main->OpenPollResults();
    Settle();
    EXPECT_EQ(LiveChildren::Count(*main->rectChartParent.Get()), 5u);
    EXPECT_EQ(Text(main->theQuestion), question);
}

// Checks geometry instead of values: the texts are measured as laid out in world space, so a font
// or size change that pushes one out of its box is noticed.
TEST_F(PollResults, ResultScreensKeepTheirTextsInsideTheirBoxesAndTheBarsAboveTheButtons) {
    using namespace layout_checks;
    Voted();
    // The points badge: one line inside the badge, whatever the number of digits.
    for (int points : {5, 22, 333, 4444, 12345}) {
        SCOPED_TRACE(points);
        landing->xPoints = points;
        auto setup = poll->SetupPieChart();
        ASSERT_TRUE(RunUntil([&] { return setup.IsDone(); }, 10));
        Step();
        auto* text = poll->xpMainScreenText.Get();
        EXPECT_EQ(text->text(), std::to_string(points));
        EXPECT_EQ(text->lineCount(), 1);
        EXPECT_FALSE(text->isTruncated());
        EXPECT_TRUE(Within(WorldRect(text->object()), WorldRect(*text->object().parent())));
    }
    OpenResults();
    // Every bar of both charts: the option's text and its percentage side by side inside the bar.
    for (auto* chart : {poll->rectChartParent.Get(), main->rectChartParent.Get()}) {
        SCOPED_TRACE(chart->Path());
        auto bars = LiveChildren::All(*chart);
        ASSERT_EQ(bars.size(), 5u);
        for (auto* row : bars) {
            auto* bar = row->GetComponent<RectanglePollEntry>();
            // The first child of a row is the drawn bar, and both texts are measured against it
            // rather than against the whole row.
            const auto box = WorldRect(*row->GetChild(0));
            const auto choice = WorldRect(bar->choiceTmp.Get()->object());
            const auto percent = WorldRect(bar->percentageTmp.Get()->object());
            EXPECT_TRUE(Within(choice, box));
            EXPECT_TRUE(Within(percent, box));
            EXPECT_FALSE(Overlap(choice, percent));
        }
    }
    // The partner block and the results panel's answers card hold all they show.
    for (auto* frame : {poll->pingMyPartner.Get()->object().parent(), main->clientName.Get()->object().parent()}) {
        SCOPED_TRACE(frame->Path());
        // Comparing with an empty list makes a failure print the parts that stick out.
        EXPECT_EQ(PartsOutside(*frame, WorldRect(*frame)), std::vector<std::string>{});
    }
    // The results panel's last bar ends above its buttons.
    auto bars = LiveChildren::All(*main->rectChartParent.Get());
    // World y grows upwards, so the lower edge of the last bar must be greater than the upper edge
    // of the button.
    EXPECT_GT(WorldRect(*bars.back()).yMin(), WorldRect(main->pingPartnerBtn.Get()->object()).yMax());
}

// The percentage is cut, not rounded: 99.9 gives "99%", so a full 100% appears only for a complete
// share. NaN counts as 0%.
TEST(PollRows, BarsRowsAndSlicesShowWhatTheyAreGiven) {
    struct Percent {
        float value;
        const char* shown;
    };
    for (auto [value, shown] : {Percent{33.33f, "33%"}, Percent{99.9f, "99%"}, Percent{0, "0%"},
                                Percent{100, "100%"}, Percent{std::nanf(""), "0%"}}) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(RectanglePollEntry::PercentText(value), shown);
    }
}

// The whole text must be a number. A trailing letter, a leading space, an empty or a missing text
// all give no id, so such an entry cannot be taken for somebody's answer.
TEST(PollEntries, AnEntryBelongsToAUserOnlyWhenItsUserTextIsThatId) {
    struct Case {
        std::optional<std::string> user;
        std::optional<int> id;
    };
    for (const auto& [user, id] : {Case{"42", 42}, Case{"", std::nullopt}, Case{"4x", std::nullopt},
                                   Case{" 42", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(user.value_or("<none>"));
        VelmorClass::OpenPole entry;
        entry.user = user;
        EXPECT_EQ(entry.UserId(), id);
    }
}

// Builds the widgets in a bare engine scene, without sign-in, poll or service.
class PollRowWidgets : public testing_support::EngineTest {};

TEST_F(PollRowWidgets, ChatBarsOptionRowsAndPieLabelsKeepTheirShape) {
    auto& root = ui::Root("Root").Stretch().object();
    auto& bar = RectanglePollEntry::Make(root);
    // 40 goes into the percentage text and 0.4 into the fill; the two are passed separately and
    // not derived from each other. The final false means not chosen, hence no avatar.
    bar.InitResultInChat(40, 0.4f, "Film night", false);
    EXPECT_EQ(engine::Vec2(bar.object().Rect().sizeDelta), (engine::Vec2{816, 103}));
    EXPECT_EQ(engine::Vec2(bar.object().GetChild(0)->Rect().sizeDelta), (engine::Vec2{816, 103}));
    EXPECT_EQ(engine::Vec2(bar.choiceTmp.Get()->object().Rect().sizeDelta), (engine::Vec2{669, 105}));
    EXPECT_EQ(bar.object().Find("Avatar"), nullptr);
    EXPECT_EQ(bar.percentageTmp.Get()->text(), "40%");
    EXPECT_FLOAT_EQ(bar.choiceValueImg.Get()->fillAmount, 0.4f);

    auto& row = PollEntry::Make(root);
    // The text for a missing translation hides the row instead of offering it as an option.
    row.Setup("Loc not found", "");
    EXPECT_FALSE(row.object().activeSelf());

    // A quarter slice spans 90 degrees, so its label pivot turns by half of that, 45. The slice
    // itself is turned by 30, so the text has to turn back by 75 for the three rotations to add up
    // to 0 and the label to stay upright.
    auto& slice = ui::Image(root, "Slice").Filled(0.25f, engine::Image::FillMethod::Radial360).Rotation(30).object();
    auto& pivot = slice.CreateChild("Pivot");
    auto& text = pivot.CreateChild("Text");
    auto& label = pivot.AddComponent<PieChartEntry>();
    label.me = &pivot;
    label.parent = &slice;
    label.child = &text;
    Step();
    EXPECT_FLOAT_EQ(pivot.Rect().localRotation, 45.f);
    EXPECT_FLOAT_EQ(text.Rect().localRotation + pivot.Rect().localRotation + slice.Rect().localRotation, 0.f);
}

TEST_F(PollRowWidgets, TheChosenBarsMarkerShowsTheNamesFirstCharacterWithoutAPhoto) {
    auto& root = ui::Root("Root").Stretch().object();
    auto& store = root.AddComponent<GlobalDataStore>();
    Step();
    struct Case {
        const char* name;
        const char* letter;
    };
    // The accented first letter takes two bytes in UTF-8; taking a single byte would leave a
    // broken character. An empty name gives an empty letter, and the marker still shows.
    for (auto [name, letter] : {Case{"Mia", "M"}, Case{"\xC3\x89mile", "\xC3\x89"}, Case{"", ""}}) {
        SCOPED_TRACE(name);
        store.clientName = name;
        auto& bar = RectanglePollEntry::Make(root);
        bar.InitResult(50, 0.5f, "Film night", true);
        auto* marker = bar.object().Find("Avatar/Letter");
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->GetComponent<engine::Label>()->text(), letter);
        EXPECT_TRUE(marker->activeSelf());
    }
}

}  // namespace

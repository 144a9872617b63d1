// The week view: what each day row and graph cell shows of both partners' answers, the tell-me
// cut and popup, the partner-results switch and the week label.
#include "support/app/daily/CheckInFixture.h"
#include "support/app/daily/LayoutChecks.h"
#include "app/kit/Theme.h"
#include "app/kit/PageDotsIndicator.h"
#include "app/home/PageScroller.h"
#include "app/home/PageSlider.h"
#include "app/kit/ProfileUI.h"

namespace {

class CheckInWeek : public CheckInFixture {
  protected:
    // Opens the panel on a week where I answered Monday (today) and the days below.
    void OpenWeek(const nlohmann::json& mine, const nlohmann::json& theirs) {
        // The order matters: the record belongs to the couple's relation and the known week, and
        // it must be stored before Open reads it.
        Couple();
        WeekKnown();
        PutRecord(mine, theirs);
        Open();
        ASSERT_TRUE(Shown(checkIn->checkInResult.Get()));
    }
    // The first live child of a day's graph cell holds the partner's mood; its position is
    // relative to that cell.
    engine::SceneObject* PartnerImage(int day) { return LiveChildren::At(*checkIn->GraphCell(day), 0); }
    // Looks at the image's own enabled flag, as the cell can be shown for my mood while the
    // partner's image is off.
    bool PartnerImageOn(int day) { return PartnerImage(day)->GetComponent<engine::Image>()->enabled; }
    bool Centred(engine::SceneObject* bubble) {
        // A lone bubble sits in the middle of its row: pivot at half its width and no horizontal
        // offset.
        auto& r = bubble->Rect();
        return r.pivot.x == 0.5f && r.anchoredPosition.x == 0;
    }
};

TEST_F(CheckInWeek, TheMoodGraphKeepsItsScaleDaysAndMoodsInsideItsFrame) {
    // Both partners on the highest and the lowest moods, on the first and the last day.
    OpenWeek(Days({0, 4, -1, -1, -1, -1, 4}), Days({4, 0, -1, -1, -1, -1, 0}, {}, {true, true, false, false, false, false, true}));
    auto* graph = checkIn->checkInResult.Get()->Find("Graph");
    ASSERT_TRUE(graph);
    // The check returns the parts that stick out, so a failure lists them instead of only saying
    // false.
    EXPECT_EQ(layout_checks::PartsOutside(*graph, layout_checks::WorldRect(*graph)), std::vector<std::string>{});
}

TEST_F(CheckInWeek, EachDayShowsWhatBothPartnersAnsweredAndShared) {
    // Monday (today) is mine with a text; the other days are the cases below.
    OpenWeek(Days({1, 2, 3, -1, -1, -1, 4}, {"mine", "", "", "", "", "", ""}),
             Days({-1, 0, 4, 1, 2, -1, 0}, {"", "theirs", "private", "", "", "", ""},
                  {false, true, false, true, false, false, true}));
    struct Case {
        const char* day;
        // The first four fields describe the day's row and its two bubbles, the last two the
        // graph.
        bool row, mine, theirs, centred, cell, partnerInGraph;
    };
    const Case cases[7] = {
        {"I answered, the partner did not", true, true, false, true, true, false},
        {"both answered, shared", true, true, true, false, true, true},
        {"both answered, the partner's private", true, true, false, true, true, false},
        {"I skipped, the partner shared", false, false, true, false, false, false},
        {"I skipped, the partner's private", true, true, false, true, false, false},
        {"neither answered", false, false, false, false, false, false},
        {"both answered without texts", true, true, true, false, true, true},
    };
    for (int d = 0; d < 7; ++d) {
        const auto& c = cases[d];
        SCOPED_TRACE(c.day);
        EXPECT_EQ(Shown(checkIn->DayRow(d)), c.row);
        EXPECT_EQ(Shown(checkIn->GraphCell(d)), c.cell);
        // The image's flag counts only inside a visible cell, so both are joined before the
        // comparison.
        EXPECT_EQ(Shown(checkIn->GraphCell(d)) && PartnerImageOn(d), c.partnerInGraph);
        // Bubbles of a hidden row are not looked at, so the bubble fields of such a case have no
        // effect.
        if (!c.row) continue;
        EXPECT_EQ(Shown(checkIn->Bubble(d, 0)), c.mine);
        EXPECT_EQ(Shown(checkIn->Bubble(d, 1)), c.theirs);
        EXPECT_EQ(Centred(checkIn->Bubble(d, 0)), c.centred);
    }
    // The texts, and the no-text layout with its large mood and no header.
    EXPECT_EQ(LabelText(checkIn->Bubble(0, 0), "TellMe"), "mine");
    EXPECT_EQ(LabelText(checkIn->Bubble(1, 1), "TellMe"), "theirs");
    // My Tuesday has a mood but an empty text, so its text label is hidden rather than shown
    // blank.
    EXPECT_FALSE(Shown(checkIn->Bubble(1, 0)->Find("TellMe")));
    EXPECT_FALSE(Shown(checkIn->Bubble(6, 1)->Find("Header")));
    EXPECT_EQ(checkIn->Bubble(6, 1)->Find("EmojiFrame/Emoji")->Rect().sizeDelta.x, 249);
    EXPECT_EQ(checkIn->Bubble(6, 0)->Find("EmojiFrame/Backdrop")->Rect().sizeDelta.x, 177);
    // An answer without a text has nothing for the popup to show, so its bubble does not take
    // taps.
    EXPECT_FALSE(checkIn->Bubble(6, 1)->GetComponent<engine::Button>()->interactable());
    // The rows' question: the partner's name for "{Player2}"; the date of that day.
    EXPECT_EQ(LabelText(checkIn->DayRow(0), "Date"), "02/03/2026");
    // Two days after Monday, 2 March, with the day written before the month.
    EXPECT_EQ(LabelText(checkIn->DayRow(2), "Date"), "04/03/2026");
}

TEST_F(CheckInWeek, ALongTellMeIsCutInTheBubbleAndShownWholeInThePopup) {
    const std::string heart = "\xF0\x9F\x92\x9C";
    const std::string fifty(50, 'x');
    const std::string long51 = std::string(49, 'y') + heart;  // 51 units, the emoji across the cut
    OpenWeek(Days({2, -1, -1, -1, -1, -1, -1}, {fifty}), Days({3, -1, -1, -1, -1, -1, -1}, {long51}));

    EXPECT_EQ(LabelText(checkIn->Bubble(0, 0), "TellMe"), fifty);
    // The limit of 50 units falls between the two halves of the emoji, so all of it goes and 49
    // letters remain. My text above has exactly 50 and is left whole.
    EXPECT_EQ(LabelText(checkIn->Bubble(0, 1), "TellMe"), std::string(49, 'y') + "...");

    ASSERT_TRUE(engine::Input::Tap(*checkIn->Bubble(0, 1)).received());
    ASSERT_TRUE(Shown(checkIn->tellMeTransform.Get()));
    // The popup takes the stored text, not the label's shortened one, so the emoji is back.
    EXPECT_EQ(checkIn->tellMeText->text(), long51);
    EXPECT_EQ(checkIn->tellMeProfile->imageProfile, ProfileUI::ImageProfile::Partner);
    EXPECT_EQ(LabelText(&checkIn->tellMeProfile->object(), "Letter"), "N") << "the partner's initial";
    // The initial in the colour that reads on the partner's colour.
    EXPECT_EQ(checkIn->tellMeProfile->object().Find("Letter")->GetComponent<engine::Label>()->color,
              Theme::TextOn(Theme::partner));
    // The mood is the index into the list of emoji sprites, and the partner's Monday is mood 3.
    EXPECT_EQ(checkIn->tellMeEmoji->sprite, checkIn->allEmojies[3]);
    // The full text is looked for at three levels, since one careless message at any of them would
    // put private words in the log.
    for (auto level : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error}) {
        EXPECT_EQ(log().Count(long51, level), 0) << "what a person wrote is logged at debug level only";
    }
    ASSERT_TRUE(engine::Input::Tap(*checkIn->tellMeTransform->Find("Card/Close")).received());
    EXPECT_FALSE(Shown(checkIn->tellMeTransform.Get()));
}

TEST_F(CheckInWeek, TheGraphPlacesEachMoodAtItsHeight) {
    OpenWeek(Days({1, 2, 0, 4, -1, -1, -1}), Days({3, 2, -1, 0, -1, -1, -1}, {}, {true, true, false, false}));
    struct Case {
        int day;
        float cellY, partnerY;
        const char* what;
    };
    // A cell's height is -(47 + 100 * my mood), so mood 4 gives -447. The partner's image is
    // placed relative to the cell by 100 times the difference of the moods: 1 against 3 gives
    // -200, and 4 against 0 gives 400. Equal moods would give 0, right on mine, so they use -45
    // instead, as does a partner without a mood.
    for (auto c :
         {Case{0, -147, -200, "good and bad"}, Case{1, -247, -45, "both normal"},
          Case{2, -47, -45, "the partner without a mood"}, Case{3, -447, 400, "awful, private wow"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkIn->GraphCell(c.day)->Rect().anchoredPosition.y, c.cellY);
        EXPECT_EQ(PartnerImage(c.day)->Rect().anchoredPosition.y, c.partnerY);
    }
    EXPECT_EQ(PartnerImage(2)->GetComponent<engine::Image>()->sprite, checkIn->QEmojie);
    // The question mark has its own narrow size; a mood image is 45 by 45.
    EXPECT_EQ(PartnerImage(2)->Rect().sizeDelta, (engine::Vec2{24, 36}));
    EXPECT_FALSE(PartnerImageOn(3)) << "a private answer stays out of the graph";
}

TEST_F(CheckInWeek, ThePartnerSwitchHidesAndRestoresWhatThePartnerShared) {
    // The partner's Monday is shared and their Tuesday private, so switching back on has one image
    // to restore and one to leave hidden.
    OpenWeek(Days({1, 2, -1, -1, -1, -1, -1}), Days({3, 2, -1, -1, -1, -1, -1}, {}, {true, false}));
    ASSERT_TRUE(engine::Input::Tap(*checkIn->resultToggleButton).received());
    // The switch is animated; the positions and scales below are its end values and would be off
    // if read earlier.
    Settle(0.6);
    EXPECT_FALSE(checkIn->resultToggle);
    EXPECT_FALSE(PartnerImageOn(0));
    // The bubble is hidden by shrinking it to nothing, and mine slides to 222; switching on again
    // brings the scale to 1 and my bubble back to 0.
    EXPECT_EQ(checkIn->Bubble(0, 1)->Rect().localScale.x, 0);
    EXPECT_EQ(checkIn->Bubble(0, 0)->Rect().anchoredPosition.x, 222);
    // The moving part of the switch is the button's second live child: -76 when off, 0 when on.
    EXPECT_EQ(LiveChildren::At(*checkIn->resultToggleButton, 1)->Rect().anchoredPosition.x, -76);

    ASSERT_TRUE(engine::Input::Tap(*checkIn->resultToggleButton).received());
    Settle(0.6);
    EXPECT_TRUE(checkIn->resultToggle);
    EXPECT_TRUE(PartnerImageOn(0));
    EXPECT_EQ(PartnerImage(0)->Rect().sizeDelta, (engine::Vec2{45, 45}));
    EXPECT_EQ(checkIn->Bubble(0, 1)->Rect().localScale.x, 1);
    EXPECT_EQ(checkIn->Bubble(0, 0)->Rect().anchoredPosition.x, 0);
    EXPECT_FALSE(PartnerImageOn(1)) << "the private day stays hidden";
    EXPECT_EQ(LiveChildren::At(*checkIn->resultToggleButton, 1)->Rect().anchoredPosition.x, 0);
}

TEST_F(CheckInWeek, TheWeekLabelNamesHowFarBackTheShownWeekIs) {
    Couple();
    WeekKnown();
    // The current week and the four before it each get an answer, so the steps back below land on
    // weeks with something to show.
    for (int back = 0; back <= 4; ++back) PutRecord(Days({2, -1, -1, -1, -1, -1, -1}), nullptr, kWeek - back);
    Open();
    struct Case {
        int offset;
        const char* label;
    };
    // The cases depend on each other: each negative offset is reached by one more step from the
    // week before it, so their order cannot change.
    for (auto c : {Case{0, "This week"}, Case{-1, "Last week"}, Case{-2, "2 weeks ago"},
                   Case{-3, "3 weeks ago"}, Case{-4, "Week of 03/02"}}) {
        SCOPED_TRACE(c.offset);
        if (c.offset < 0) {
            checkIn->PrevoiusWeek();
            Settle(1.0);
        }
        EXPECT_EQ(checkIn->dailyCheckInId, kWeek + c.offset);
        EXPECT_EQ(checkIn->nextWeekText->text(), c.label);
        EXPECT_TRUE(Shown(checkIn->checkInResult.Get()));
    }
    // An earlier week nobody answered stays in the week view, empty: nothing can be saved into it.
    checkIn->PrevoiusWeek();
    Settle(1.0);
    EXPECT_TRUE(Shown(checkIn->checkInResult.Get()));
    EXPECT_FALSE(Shown(checkIn->checkInQuestion.Get()));
    EXPECT_FALSE(Shown(checkIn->DayRow(0)));
}

TEST_F(CheckInWeek, ThePagerHoldsTheShownDaysAndOpensOnToday) {
    // Set before the week is opened, because the pager picks its first page from today.
    engine::Clock::SetLocal("2026-03-06 09:00:00");  // a Friday
    OpenWeek(Days({1, -1, 2, -1, 3, -1, -1}), nullptr);
    Settle(1.0);
    auto* pager = checkIn->myScroller.Get();
    // Days without a mood get no page: Monday, Wednesday and Friday become pages 0, 1 and 2.
    ASSERT_EQ(checkIn->myPageSlider->pageCount(), 3);
    EXPECT_EQ(pager->currentPage(), 2) << "Friday is the third page shown";
    // Friday's row is the one in the pager's window.
    auto view = pager->Rect();
    auto friday = checkIn->DayRow(4)->Rect().WorldRect();
    // Compares the horizontal centres of row and window, with one unit of tolerance for rounding.
    EXPECT_NEAR(friday.x + friday.width / 2, pager->object().Rect().WorldRect().x + view.width / 2, 1);

    struct Case {
        int day;
        bool dot;
        int page;
    };
    // Dots are counted by weekday and pages by shown day, so the two numbers differ: Friday is dot
    // 4 but page 2.
    auto* dots = &checkIn->myPageDots->object();
    // The last case goes from Friday straight back to Monday, which covers a jump backwards over a
    // page.
    for (auto c : {Case{0, true, 0}, Case{1, false, -1}, Case{2, true, 1}, Case{3, false, -1},
                   Case{4, true, 2}, Case{0, true, 0}}) {
        SCOPED_TRACE(c.day);
        auto* dot = LiveChildren::At(*dots, c.day);
        EXPECT_EQ(Shown(dot), c.dot);
        if (!c.dot) continue;
        ASSERT_TRUE(engine::Input::Tap(*dot).received());
        // The page is read after the scroll has had time to end.
        Settle(0.5);
        EXPECT_EQ(pager->currentPage(), c.page);
    }
}

}  // namespace

// The dashboard's floating panels as a person opens and closes them: where each ends, what dims
// and what the bar does, the review after the poll, the close events and the popups that wait.
#include "support/app/home/ShellScene.h"
#include "app/core/DateText.h"
#include "app/core/GooglePlayReviewManager.h"
#include "app/core/PrefKeys.h"
#include "app/games/PackManager.h"
#include "engine/core/Clock.h"
#include "engine/tween/Tween.h"

namespace {

// Keeps the dashboard and home page at hand for a signed-in, paired user, so that the tests can
// open panels and step through their animations.
class FloatingPanels : public ShellScene {
  protected:
    // The order matters: the config answer is in place before the component that fetches it is
    // created, and the user is signed in before the page is built. The short run lets the page
    // start before its instances are read.
    void SetUp() override {
        ShellScene::SetUp();
        EconomyServices::client.fetchConfig = [](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", R"({"RateUsTSettings":true})"};
        };
        engine::SceneObject::Create("Config").AddComponent<EconomyServices>();
        SignIn(true);
        shell->CreatePageMain();
        RunFor(0.1);
        main = &Dashboard();
        home = HomePage::Instance.Get();
        // The poll's confirm button, as the poll's controller builds it.
        auto confirm = ui::Button(main->floatingPoll->object(), "Confirm").Active(false);
        // The button starts inactive, so a test that finds it shown knows that opening the poll
        // switched it on.
        DailyPollManager::Instance->confirmPollButton = confirm;
        landing->EnableNav();
    }
    // A missing background counts as not dimmed, so this can be asked before one exists.
    bool Dimmed() const { return home->popUpBG && home->popUpBG->enabled; }
    // The count belongs to a shared instance and keeps growing, so tests compare it with an
    // earlier reading instead of a fixed number.
    int Reviews() const { return GooglePlayReviewManager::Instance().requests; }

    MainManager* main = nullptr;
    HomePage* home = nullptr;
};

}  // namespace

// Each panel is checked in the middle and at the end of both slides. Opening ends between 0.1 and
// 0.3 s, closing between 0.2 and 0.4 s, and a closed panel rests at y -2500.
TEST_F(FloatingPanels, EachPanelSlidesToItsPlaceDimsAfterTheSlideAndGoesBack) {
    struct Case {
        const char* panel;
        float openY;
        bool part;  // the panel has a part shown only while it is open
    };
    for (auto c : {Case{"Poll", 0, true}, Case{"DailyCheckIn", -142, true}, Case{"PollResults", 0, false}}) {
        SCOPED_TRACE(c.panel);
        const std::string name = c.panel;
        engine::RectTransform* rect = nullptr;
        if (name == "Poll") {
            main->OpenPoll(false);
            rect = main->floatingPoll.Get();
            EXPECT_TRUE(main->clickBlocker->enabled);
        } else if (name == "DailyCheckIn") {
            main->OpenDailyCheckIn();
            rect = main->floatingDailyCheckIn.Get();
        } else {
            main->OpenPollResults();
            rect = &main->floatingPollResults->Rect();
        }
        // Guards the table against the scene: the panel taken from the dashboard must be the one
        // the case names.
        ASSERT_EQ(rect->object().name(), name);
        EXPECT_EQ(main->currentfloating.Get(), rect);
        RunFor(0.1);
        EXPECT_FALSE(Dimmed()) << "the background dims when the slide ends";
        EXPECT_FALSE(Shown(landing->nav.Get()));
        RunFor(0.2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, c.openY);
        EXPECT_TRUE(Dimmed());
        // The poll's confirm button, the check-in's save bar.
        engine::SceneObject* part = nullptr;
        if (name == "Poll") part = &DailyPollManager::Instance->confirmPollButton->object();
        // The save bar has no handle of its own here, so it is reached as the parent of its
        // button.
        if (name == "DailyCheckIn") part = DailyCheckIn::Instance->saveAndAnswerBTN->object().parent();
        if (c.part) {
            EXPECT_TRUE(Shown(part));
        }

        main->CloseFloating();
        // The bar, the dimming, the click blocker and the open flag are put back by the call
        // itself, before any frame of the slide has run.
        EXPECT_TRUE(Shown(landing->nav.Get()));
        EXPECT_FALSE(Dimmed());
        EXPECT_FALSE(main->clickBlocker->enabled);
        EXPECT_FALSE(main->pollIsOpened);
        RunFor(0.2);
        // Still on its way after 0.2 s, which is why the panel's part must still be visible here.
        EXPECT_GT(rect->anchoredPosition.y, -2500);
        if (c.part) {
            EXPECT_TRUE(Shown(part)) << "switched off once the slide has ended";
        }
        RunFor(0.2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -2500);
        if (c.part) {
            EXPECT_FALSE(Shown(part));
        }
    }
}

// An open poll ignores further openings through either method, and its events go out again only
// after a close.
TEST_F(FloatingPanels, OpeningThePollSendsItsEventsOnceAndNeverTwiceWhileOpen) {
    // True marks an opening from today's plan. It sends the dailypoll event but not the Main
    // section event, which the later opening through OpenPollStatic does send.
    main->OpenPoll(true);
    EXPECT_EQ(EventCount("dailypoll", "open"), 1);
    EXPECT_EQ(EventsWith("Main", "open", "section", "Dailypoll"), 0) << "today's plan has its own event";
    main->OpenPoll(false);
    // On an open panel this does not even reach its log line, so no delayed opening is left
    // waiting to run after the close.
    main->OpenPollStatic();
    RunFor(0.5);
    EXPECT_EQ(EventCount("dailypoll", "open"), 1) << "an open panel opens no second time";
    EXPECT_EQ(log().Count("Open Poll! aha"), 0);
    main->CloseFloating();
    main->OpenPollStatic();
    EXPECT_EQ(log().Count("Open Poll! aha"), 1);
    RunFor(0.1);
    // The first check falls at 0.1 s and the second at 0.3 s, one on each side of the delay.
    EXPECT_FALSE(main->pollIsOpened) << "the delayed opening waits 0.2 s";
    RunFor(0.2);
    EXPECT_TRUE(main->pollIsOpened);
    EXPECT_EQ(EventsWith("Main", "open", "section", "Dailypoll"), 1);
    EXPECT_EQ(EventCount("dailypoll", "open"), 2);
}

// A stored midnight date limits the review to one request a day. A close after a bonus share
// neither asks nor stores the date, so it does not use up that day's request.
TEST_F(FloatingPanels, ThePollCloseAsksForTheReviewOnceADayAndNeverAfterABonusShare) {
    // The start lies 20 s before midnight so that the waits cross it. The first two cases take
    // about 2.6 s together, and the 20 s wait of the third then ends at about 00:00:02 on 3 March.
    engine::Clock::SetLocal("2026-03-02 23:59:40");
    struct Case {
        const char* from;
        double wait;  // before the close
        bool asked;
    };
    // The same day twice, a bonus share the next day, then an ordinary close that day.
    for (auto c : {Case{"", 0, true}, Case{"", 1, false}, Case{"Bonus", 20, false}, Case{"", 1, true}}) {
        SCOPED_TRACE(std::string(c.from) + " after " + std::to_string(c.wait));
        RunFor(c.wait);
        const int reviews = Reviews();
        // Kept so that a close without a request can be shown to leave the stored date untouched.
        const auto stored = engine::Prefs::GetString(PrefKeys::LastTimePollRatePopup, "");
        main->OpenPoll(false);
        RunFor(0.3);
        main->CloseFloating(c.from);
        RunFor(0.5);
        // The flag adds 1 when a request is expected and 0 when it is not.
        EXPECT_EQ(Reviews(), reviews + c.asked);
        if (c.asked) {
            EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastTimePollRatePopup, ""),
                      DateText::GeneralTodayAtMidnight());
        } else {
            EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastTimePollRatePopup, ""), stored);
        }
    }
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastTimePollRatePopup, ""), "03/03/2026 00:00:00");
    // All four closes send both close events, whether or not a review was asked for; the review's
    // own event follows the two requests.
    EXPECT_EQ(EventCount("dailypoll", "close"), 4);
    EXPECT_EQ(EventsWith("Main", "close", "section", "Dailypoll"), 4);
    EXPECT_EQ(EventsWith("RateUsNative", "Shown", "Screen", "DailyPollClose"), 2);

    // Past three requests the review is still asked for, without its event.
    engine::Prefs::SetInt(PrefKeys::IOSRequest, 3);
    // A day later the daily limit no longer stands in the way, so the request count alone decides
    // about the event. The count goes from 3 to 4, while the number of events stays at 2.
    engine::Clock::Advance(std::chrono::hours(24));
    main->OpenPoll(false);
    RunFor(0.3);
    main->CloseFloating();
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::IOSRequest), 4);
    EXPECT_EQ(EventsWith("RateUsNative", "Shown", "Screen", "DailyPollClose"), 2);
}

// Opening runs in steps: the panel fades in, the tile grows from its place on the page, and then
// the sections appear. Closing fades the whole panel and switches its parts off at the end.
TEST_F(FloatingPanels, PackPanelGrowsTheTileThenShowsItsSectionsAndFadesBack) {
    auto& pack = main->floatingPackResults->object();
    ASSERT_EQ(pack.name(), "PackContainer");
    auto* group = pack.GetComponent<engine::AlphaGroup>();
    // The path goes by child position: child 2 of the panel holds the sections at 0 to 2 and the
    // growing tile at 3. Reordering these children in the panel breaks the lookups here.
    auto* top = pack.ChildAt({2, 3});
    auto* picture = top->GetChild(0);
    auto* backdrop = pack.GetChild(0)->GetComponent<engine::Image>();
    auto* backdropTop = pack.ChildAt({0, 0})->GetComponent<engine::Image>();
    auto sectionsShown = [&] {
        int n = 0;
        for (size_t i = 0; i < 3; ++i) n += Shown(pack.ChildAt({2, static_cast<int>(i)}));
        return n;
    };
    EXPECT_FALSE(TouchLandsOn(pack)) << "closed, the panel takes no touch";

    // The first argument is where the tile starts. From 120, -300 it moves to 0, 0 while its
    // picture grows from 510 by 510 to 1080 by 885.
    main->OpenPackFloating({120, -300}, true);
    EXPECT_EQ(main->currentfloating.Get(), main->floatingPackResults.Get());
    EXPECT_FALSE(Shown(landing->nav.Get()));
    RunFor(0.05);
    EXPECT_EQ(top->Rect().anchoredPosition, (engine::Vec2{120, -300})) << "the tile waits for the fade";
    EXPECT_EQ(picture->Rect().sizeDelta, (engine::Vec2{510, 510}));
    RunFor(0.1);
    // At 0.15 s the fade is complete but the sections are still hidden, as they wait for the tile
    // to finish growing.
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(sectionsShown(), 0);
    RunFor(0.35);
    EXPECT_EQ(top->Rect().anchoredPosition, (engine::Vec2{0, 0}));
    EXPECT_EQ(picture->Rect().sizeDelta, (engine::Vec2{1080, 885}));
    EXPECT_EQ(sectionsShown(), 3);
    EXPECT_TRUE(backdropTop->enabled);

    // Closing from a category fades the home page's scroll view and the panel together.
    engine::Prefs::SetString(PrefKeys::CatOpend, "3");
    // The backdrop images go off at once, while the sections stay until the fade has ended, so
    // they are still counted at 0.25 s and gone at 0.6 s.
    main->CloseFloating();
    EXPECT_FALSE(backdrop->enabled);
    EXPECT_FALSE(backdropTop->enabled);
    EXPECT_EQ(EventsWith("Main", "close", "section", "Goals"), 1);
    RunFor(0.25);
    EXPECT_GT(group->alpha, 0);
    EXPECT_EQ(sectionsShown(), 3);
    RunFor(0.35);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(sectionsShown(), 0);
    for (int i : {1, 2, 3}) EXPECT_FALSE(pack.GetChild(i)->activeSelf()) << i;
    EXPECT_FALSE(TouchLandsOn(pack)) << "faded out, the panel lets touches through";

    // Opened again, the same panel comes back whole.
    main->OpenPackFloating({0, -500}, true);
    // The close left alpha at 0 and the children inactive, so this opening has to restore both; it
    // also starts from a different place than the first.
    RunFor(0.6);
    EXPECT_EQ(sectionsShown(), 3);
    EXPECT_TRUE(TouchLandsOn(pack));
}

// The second argument tells the openers apart: with false a missing partner stops the opening and
// leads to pairing, with true the panel opens regardless.
TEST_F(FloatingPanels, TheHomePagesPackOpenersWithoutAPartnerOpenThePairingSheet) {
    GameData::myPartner.reset();
    GameData::myUser->data->partnerId.reset();
    // The refused opening must leave the current panel as it was, so it is compared with its
    // earlier value and not with null.
    const auto before = main->currentfloating.Get();
    main->OpenPackFloating({0, 0}, false);
    RunFor(0.6);
    EXPECT_EQ(main->currentfloating.Get(), before);
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_EQ(log().Count("Categories no partner, can't playing the game"), 1);
    // A category tile of the packs page opens the panel all the same.
    main->OpenPackFloating({200, 100}, true);
    EXPECT_EQ(main->currentfloating.Get(), main->floatingPackResults.Get());
}

// On closing the pack panel, the stored category index names the section: "0" gives QualityTime
// and "5" Longdistance, while "6" and an empty value send nothing. A visible game view takes
// precedence, so "2" then gives Game instead of DailyLife.
TEST_F(FloatingPanels, CloseSectionEventsFollowThePanelAndTheOpenedCategory) {
    struct Case {
        const char* catOpend;
        bool gameShown;
        const char* section;  // nullptr: no section event
    };
    auto& pack = main->floatingPackResults->object();
    // The game view is found as the last child, and the name check below stops the test if another
    // child is added after it.
    auto* gameView = pack.GetChild(pack.childCount() - 1);
    ASSERT_EQ(gameView->name(), "GameView");
    for (auto c :
         {Case{"0", false, "QualityTime"}, Case{"1", false, "Communication"}, Case{"2", false, "DailyLife"},
          Case{"3", false, "Goals"}, Case{"4", false, "Intimacy"}, Case{"5", false, "Longdistance"},
          Case{"6", false, nullptr}, Case{"", false, nullptr}, Case{"2", true, "Game"}}) {
        SCOPED_TRACE(std::string(c.catOpend) + (c.gameShown ? " game" : ""));
        engine::Prefs::SetString(PrefKeys::CatOpend, c.catOpend);
        main->OpenPackFloating({0, 0}, false);
        RunFor(0.6);
        // Set once the opening has run its course, so the close sees exactly the state that the
        // case asks for.
        gameView->SetActive(c.gameShown);
        // Remembers where this close's events begin, so the loop below does not count those of the
        // opening or of earlier cases.
        const size_t before = events.size();
        main->CloseFloating();
        int sections = 0;
        std::string section;
        for (size_t i = before; i < events.size(); ++i) {
            if (events[i].name != "Main") continue;
            ++sections;
            for (const auto& [key, value] : events[i].parameters) {
                if (key == "section") section = LudraAnalyticsManager::ValueText(value);
            }
        }
        EXPECT_EQ(sections, c.section ? 1 : 0);
        if (c.section) {
            EXPECT_EQ(section, c.section);
        }
        // Lets the closing fade finish before the next case opens the same panel again.
        RunFor(0.6);
    }
    // The results panel sends none; the check-in its own.
    main->currentfloating = &main->floatingPollResults->Rect();
    const size_t before = events.size();
    main->CloseFloating();
    EXPECT_EQ(events.size(), before);
    // Closing a check-in that was never started still sends the Main section event, but logs a
    // warning in place of the checkin close event. After StartDailyCheckIn the same steps send
    // that event too.
    main->OpenDailyCheckIn();
    main->CloseFloating();
    EXPECT_EQ(EventsWith("Main", "close", "section", "Checkin"), 1);
    EXPECT_EQ(log().Count("the dailyCheck not open but we try to close it!", engine::LogLevel::Warning), 1);
    EXPECT_EQ(EventCount("checkin", "close"), 0);
    DailyCheckIn::Instance->StartDailyCheckIn(false);
    main->OpenDailyCheckIn();
    main->CloseFloating();
    EXPECT_EQ(EventCount("checkin", "close"), 1);
}

// The current streak popup follows the close of each of the three panels. The golden milestone
// follows the check-in and the pack panel, and stays pending after the poll.
TEST_F(FloatingPanels, WaitingPopupsShowAfterTheirPanelsClose) {
    struct Case {
        const char* panel;
        bool golden;  // the golden milestone popup follows this panel's close
    };
    for (auto c : {Case{"Poll", false}, Case{"DailyCheckIn", true}, Case{"PackContainer", true}}) {
        SCOPED_TRACE(c.panel);
        const std::string name = c.panel;
        // Hides what the previous case left open, so a popup seen at the end was shown by this
        // close.
        for (auto& popup : home->popUpPanels) popup->SetActive(false);
        // Both flags are set anew for each case, since showing a popup clears its flag.
        landing->showGoldenPopup = true;
        home->showCurrentStreak = true;
        if (name == "Poll") main->OpenPoll(false);
        if (name == "DailyCheckIn") main->OpenDailyCheckIn();
        if (name == "PackContainer") main->OpenPackFloating({0, 0}, false);
        RunFor(0.6);
        main->CloseFloating();
        RunFor(0.6);
        EXPECT_FALSE(home->showCurrentStreak);
        EXPECT_TRUE(Shown(home->popUpPanels.at(8).Get())) << "the current streak";
        // A flag still set after the poll means that the milestone was held back and not lost.
        EXPECT_EQ(landing->showGoldenPopup, !c.golden);
        EXPECT_EQ(Shown(home->popUpPanels.at(9).Get()), c.golden) << "the golden milestone";
    }
}

// The connectivity watchdog: pings every 2 s from the first frame; only a ping left unanswered
// for 1.5 s brings up the no-connection screen, whose button reloads the app once.
#include <optional>

#include "support/app/startup/IntroScene.h"
#include "app/startup/InternetChecker.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {

using engine::net::PingResult;

// A ping answered after `ms` of frame time (none: never), done or failed.
engine::Task<PingResult> AnswerAfter(std::optional<int> ms, bool completed) {
    co_await engine::Delay(ms.value_or(3600 * 1000));
    PingResult r;
    r.completed = completed;
    r.roundTripMs = completed ? *ms : 0;
    co_return r;
}

class Watchdog : public IntroScene {
  protected:
    void TearDown() override {
        InternetChecker::sender = nullptr;
        IntroScene::TearDown();
    }
    // The scene with a watchdog whose pings are answered as `answer` says; records when each went out.
    void StartWatchdog(std::optional<int> answerMs, bool completed = true) {
        InternetChecker::sender = [this, answerMs, completed] {
            sentAt.push_back(engine::Time::time);
            return AnswerAfter(answerMs, completed);
        };
        BuildScene([](engine::SceneObject&) {
            engine::SceneObject::Create("InternetChecker").AddComponent<InternetChecker>();
        });
    }
    bool NoConnectionShown() { return landing().noConnectionCanvas->activeInHierarchy(); }

    std::vector<double> sentAt;
};

TEST_F(Watchdog, OnlyAPingUnansweredForItsTimeOutShowsTheNoConnectionScreen) {
    struct Case {
        const char* what;
        std::optional<int> answerMs;
        bool completed;
        bool shown;
        const char* logLine;
    };
    for (auto c : {Case{"answered at 1.4 s", 1400, true, false, nullptr},
                   Case{"failed at once", 50, false, false, "Ping failed"},
                   Case{"no answer", std::nullopt, true, true, "Ping timed out"}}) {
        SCOPED_TRACE(c.what);
        StartWatchdog(c.answerMs, c.completed);
        WaitingManager::Instance->ShowWaiting(false);
        landing().LandingCanvasGroup->SetActive(false);
        RunFor(1.6);
        EXPECT_EQ(NoConnectionShown(), c.shown);
        EXPECT_EQ(WaitingManager::Instance->IsShowing(), !c.shown) << "the overlay is hidden with the screen";
        EXPECT_EQ(landing().LandingCanvasGroup->activeSelf(), c.shown) << "the welcome screen comes with it";
        if (c.logLine) {
            EXPECT_TRUE(log().Contains(c.logLine));
        }
        EXPECT_FALSE(log().Contains(c.shown ? "Ping failed" : "Ping timed out"));
        TearDown();
        SetUp();
    }
}

TEST_F(Watchdog, PingsFromTheFirstFrameEveryTwoSecondsAndKeepsTheScreenUp) {
    StartWatchdog(std::nullopt);
    RunFor(7);
    ASSERT_GE(sentAt.size(), 4u);
    EXPECT_LT(sentAt[0], 0.05) << "the first ping goes out in the first frame";
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(sentAt[i] - sentAt[i - 1], 2.0, 0.02);
    EXPECT_TRUE(NoConnectionShown());
    // Several time-outs later the reload button still reloads once per tap.
    EXPECT_EQ(landing().reOpenAppButton->onClick.ListenerCount(), 1u);
    auto tap = engine::Input::Tap(landing().reOpenAppButton->object());
    ASSERT_TRUE(tap.received());
    RunFor(0.1);
    EXPECT_EQ(scene().reloadCount(), 1);
    EXPECT_EQ(builds, 2);
}

TEST_F(Watchdog, TheScreenShowsOverARestoredAccountToo) {
    StartWatchdog(std::nullopt);
    // A restored account hides the landing screens with their controller's object.
    landing().object().SetActive(false);
    RunFor(1.6);
    EXPECT_TRUE(NoConnectionShown());
    EXPECT_TRUE(engine::Input::Tap(landing().reOpenAppButton->object()).received());
}

TEST_F(Watchdog, LaterAnswersDoNotTakeTheScreenDown) {
    int pings = 0;
    InternetChecker::sender = [&pings] {
        return AnswerAfter(++pings == 1 ? std::nullopt : std::optional(100), true);
    };
    BuildScene([](engine::SceneObject&) {
        engine::SceneObject::Create("InternetChecker").AddComponent<InternetChecker>();
    });
    RunFor(5);
    EXPECT_GE(pings, 3);
    EXPECT_TRUE(NoConnectionShown());
}

}  // namespace

/*
 * Runs coroutine routines on components and checks when they resume, stop and end. StartRoutine
 * runs a routine to its first wait; after that the stepped frames of the test clock drive it. Host
 * supplies the routines that several tests share and notes their progress in stamps and steps,
 * while tests with special needs declare their own component. Whatever a routine records is read
 * between steps, so the expected counts depend on how much time was stepped.
 */
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RoutineTest : public testing_support::EngineTest {};

struct Host : Behaviour {
    // Ticker and RealTicker append clock times here, Inner and Outer the plain markers 1 and 2.
    // Routines running on the same Host share the list.
    std::vector<double> stamps;
    int steps = 0;

    Routine Ticker(double every) {
        while (true) {
            co_await WaitSeconds(every);
            stamps.push_back(Time::time);
        }
    }
    Routine RealTicker(double every) {
        while (true) {
            co_await WaitRealSeconds(every);
            stamps.push_back(Time::unscaledTime);
        }
    }
    Routine Frames() {
        ++steps;
        co_await NextFrame();
        ++steps;
        co_await NextFrame();
        ++steps;
    }
    Routine Inner() {
        co_await WaitSeconds(1);
        stamps.push_back(1);
    }
    // Awaiting another routine holds this one until it ends, so 2 can only follow 1.
    Routine Outer() {
        co_await Inner();
        stamps.push_back(2);
    }
};

TEST_F(RoutineTest, RunsUpToItsFirstWaitAtOnceAndOneStepPerFrame) {
    auto& h = SceneObject::Create("H").AddComponent<Host>();
    h.StartRoutine(h.Frames());
    EXPECT_EQ(h.steps, 1);
    Step();
    EXPECT_EQ(h.steps, 2);
    Step();
    EXPECT_EQ(h.steps, 3);
    // The third step ran to the end of the routine, and a finished routine is no longer counted.
    EXPECT_EQ(h.RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsFollowsTimeScaleAndWaitRealSecondsDoesNot) {
    auto& a = SceneObject::Create("A").AddComponent<Host>();
    auto& b = SceneObject::Create("B").AddComponent<Host>();
    a.StartRoutine(a.Ticker(1));
    b.StartRoutine(b.RealTicker(1));
    // At half speed, 4 real seconds are 2 scaled ones: the scaled ticker fires twice, the
    // real-time one 4 times.
    Time::timeScale = 0.5;
    RunFor(4);
    EXPECT_EQ(a.stamps.size(), 2u);
    EXPECT_EQ(b.stamps.size(), 4u);
    EXPECT_NEAR(b.stamps[0], 1.0, 1e-6);
}

TEST_F(RoutineTest, StopsAtItsNextWaitWhenDeactivatedOrDestroyed) {
    auto& obj = SceneObject::Create("H");
    auto& h = obj.AddComponent<Host>();
    h.StartRoutine(h.Ticker(1));
    // Stops halfway through the second wait, so a routine that survived deactivation would add
    // more stamps in the runs below.
    RunFor(1.5);
    EXPECT_EQ(h.stamps.size(), 1u);
    obj.SetActive(false);
    RunFor(3);
    obj.SetActive(true);
    RunFor(3);
    EXPECT_EQ(h.stamps.size(), 1u);  // reactivation does not restart it

    struct Counting : Behaviour {
        int* ticks = nullptr;
        Routine Tick() {
            while (true) {
                co_await WaitSeconds(1);
                ++*ticks;
            }
        }
    };
    // The counter lives outside the component so that it can still be read after the object is
    // destroyed.
    int ticks = 0;
    auto& obj2 = SceneObject::Create("H2");
    auto& h2 = obj2.AddComponent<Counting>();
    h2.ticks = &ticks;
    h2.StartRoutine(h2.Tick());
    RunFor(1.5);
    EXPECT_EQ(ticks, 1);
    Destroy(obj2);
    RunFor(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutines) {
    auto& h = SceneObject::Create("H").AddComponent<Host>();
    auto r = h.StartRoutine(h.Ticker(1));
    h.StartRoutine(h.RealTicker(1));
    h.StopRoutine(r);
    RunFor(2.5);
    // At 2.5 seconds each ticker would have fired twice; had the stopped one gone on, the shared
    // list would hold 4.
    EXPECT_EQ(h.stamps.size(), 2u);  // only the real-time one
    h.StopAllRoutines();
    RunFor(2);
    EXPECT_EQ(h.stamps.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilAndWhileAndNestedRoutines) {
    struct Waiter : Behaviour {
        bool flag = false;
        int after = 0;
        Routine Until() {
            co_await WaitUntil([this] { return flag; });
            ++after;
            co_await WaitWhile([this] { return flag; });
            ++after;
        }
    };
    auto& w = SceneObject::Create("W").AddComponent<Waiter>();
    w.StartRoutine(w.Until());
    StepFrames(3);
    EXPECT_EQ(w.after, 0);
    w.flag = true;
    Step();
    EXPECT_EQ(w.after, 1);
    // The flag is still set, so WaitWhile keeps holding. Only clearing it lets the routine finish.
    StepFrames(2);
    EXPECT_EQ(w.after, 1);
    w.flag = false;
    Step();
    EXPECT_EQ(w.after, 2);

    auto& h = SceneObject::Create("H").AddComponent<Host>();
    h.StartRoutine(h.Outer());
    RunFor(0.5);
    EXPECT_TRUE(h.stamps.empty());
    // Brings the total to 1.1 seconds, just past the 1 second wait in Inner. Both markers must
    // then be there, which shows that Outer went on without a wait of its own.
    RunFor(0.6);
    EXPECT_EQ(h.stamps, (std::vector<double>{1, 2}));
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    struct SelfStopper : Behaviour {
        int ran = 0;
        Routine Go() {
            co_await NextFrame();
            ++ran;
            // The call comes from inside the running routine, which goes on to its next wait and
            // isn't resumed from there, so ran stays at 1.
            object().SetActive(false);
            co_await NextFrame();
            ++ran;
        }
    };
    auto& s = SceneObject::Create("S").AddComponent<SelfStopper>();
    s.StartRoutine(s.Go());
    StepFrames(4);
    EXPECT_EQ(s.ran, 1);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsOnlyThatRoutine) {
    struct Bad : Behaviour {
        Routine Go() {
            // Waiting first makes the throw happen during a later frame rather than inside
            // StartRoutine.
            co_await NextFrame();
            throw std::runtime_error("routine broke");
        }
    };
    auto& b = SceneObject::Create("B").AddComponent<Bad>();
    auto& h = SceneObject::Create("H").AddComponent<Host>();
    b.StartRoutine(b.Go());
    h.StartRoutine(h.Ticker(0.1));
    RunFor(1);
    EXPECT_EQ(log().Count("routine broke", LogLevel::Error), 1);
    // Ten ticks fit into the second; one may slip past the end because routines resume on whole
    // frames.
    EXPECT_GE(h.stamps.size(), 9u);
}

}  // namespace

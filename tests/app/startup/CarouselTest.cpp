// The welcome carousel: it moves on 8 s after each change, on a tap and on a swipe; on the last
// slide it shakes the start button instead, and the dots follow the slide shown.
#include <cmath>

#include "support/app/startup/IntroScene.h"
#include "app/startup/SlidesSwipe.h"
#include "engine/input/Input.h"

namespace {

class Carousel : public IntroScene {
  protected:
    void SetUp() override {
        IntroScene::SetUp();
        BuildScene();
        Step();
    }
    SlidesSwipe& carousel() { return *landing().slidesSwipe.Get(); }
    // The slides a person sees, in order.
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (size_t i = 0; i < carousel().slideAnimator.size(); ++i)
            if (carousel().slideAnimator[i]->object().activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    engine::Color DotColor(int i) {
        return carousel().PageDotsIndicator->GetChild(i)->GetComponent<engine::Graphic>()->color;
    }
    engine::Vec2 StartButton() { return carousel().startCTA->anchoredPosition; }
    // Runs `seconds` and tells whether the start button left its resting place meanwhile.
    bool ShakesWithin(double seconds) {
        bool moved = false;
        for (double t = 0; t < seconds; t += testing_support::Harness::kFrame) {
            Step();
            if ((StartButton() - SlidesSwipe::startCTARest).Length() > 0.5f) moved = true;
        }
        return moved;
    }
    // A touch that goes down at the screen's centre, moves `dx` over a few frames and lifts.
    void Touch(float dx) {
        engine::Vec2 at{0, 300};
        engine::Input::PointerDown(at);
        Step();
        engine::Input::PointerMove({at.x + dx / 2, at.y});
        Step();
        engine::Input::PointerUp({at.x + dx, at.y});
        Step();
    }
    void Swipe(engine::Vec2 by) {
        engine::Vec2 at{0, 300};
        engine::Input::Drag(at, at + by, 6);
    }
};

TEST_F(Carousel, AdvancesEightSecondsAfterEachChangeAndShakesTheStartOnTheLastSlide) {
    EXPECT_EQ(Shown(), std::vector<int>{0});
    RunFor(7.9);
    EXPECT_EQ(carousel().slideIndex, 0);
    RunFor(0.2);
    EXPECT_EQ(carousel().slideIndex, 1);
    EXPECT_TRUE(carousel().onAnimation);
    RunFor(1);
    EXPECT_EQ(Shown(), std::vector<int>{1}) << "after the change only the new slide is shown";
    EXPECT_EQ(DotColor(0), SlidesSwipe::inactiveDot);
    EXPECT_EQ(DotColor(1), SlidesSwipe::activeDot);
    // The next change comes 8 s after the last one ended (at 8.5 s), not after it started.
    RunFor(7.3);
    EXPECT_EQ(carousel().slideIndex, 1);
    RunFor(0.3);
    EXPECT_EQ(carousel().slideIndex, 2);
    RunFor(1);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    // On the last slide the timer shakes the start button every 8 s and leaves the slide.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(ShakesWithin(6.4));
        EXPECT_TRUE(ShakesWithin(1.0));
        RunFor(0.6);
        EXPECT_EQ(StartButton(), SlidesSwipe::startCTARest) << "the button settles where it rests";
        EXPECT_EQ(carousel().slideIndex, 2);
        EXPECT_EQ(Shown(), std::vector<int>{2});
    }
}

TEST_F(Carousel, ATapIsATouchThatMovesLessThanTenPixelsOnceTheCarouselHasRested) {
    struct Case {
        const char* what;
        double restAfterChange;
        float moved;
        int slideAfter;
    };
    for (auto c : {Case{"a still tap", 1.0, 0, 1}, Case{"a tap that moved 9 px", 1.0, 9, 1},
                   Case{"a touch that moved 10 px", 1.0, 10, 0}, Case{"a tap too soon", 0.2, 0, 0}}) {
        SCOPED_TRACE(c.what);
        carousel().ResetToFirstSlide();
        carousel().timer = 0;
        RunFor(c.restAfterChange);
        // Below the slides, so the movement is no swipe of the carousel.
        engine::Vec2 at{0, -1000};
        engine::Input::PointerDown(at);
        Step();
        engine::Input::PointerUp({at.x, at.y + c.moved});
        Step();
        EXPECT_EQ(carousel().slideIndex, c.slideAfter);
        RunFor(1);
        EXPECT_EQ(Shown(), std::vector<int>{c.slideAfter});
    }
}

TEST_F(Carousel, SwipesMoveEitherWayAndShakeTheStartAtTheEnds) {
    RunFor(1);
    Swipe({300, 0});
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 0) << "a swipe back on the first slide does nothing";
    Swipe({-300, 0});
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 1);
    EXPECT_EQ(Shown(), std::vector<int>{1}) << "one swipe moves one slide";
    Swipe({300, 0});
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 0);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(DotColor(0), SlidesSwipe::activeDot);
    EXPECT_EQ(DotColor(1), SlidesSwipe::inactiveDot);
    Swipe({0, -300});
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 1) << "a swipe with no sideways movement moves forward";
    Swipe({-300, 0});
    RunFor(1);
    ASSERT_EQ(carousel().slideIndex, 2);
    engine::Input::Drag({0, 300}, {-300, 300}, 6);
    EXPECT_TRUE(ShakesWithin(0.4)) << "a swipe on the last slide shakes the start button";
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 2);
    EXPECT_EQ(StartButton(), SlidesSwipe::startCTARest);
}

TEST_F(Carousel, IgnoresTapsSwipesAndTheTimerWhileAChangePlays) {
    RunFor(1);
    Swipe({-300, 0});
    RunFor(0.2);
    ASSERT_TRUE(carousel().onAnimation) << "the change is halfway";
    carousel().timer = carousel().interval;
    Touch(0);
    Swipe({-300, 0});
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 1);
    EXPECT_EQ(Shown(), std::vector<int>{1});
}

TEST_F(Carousel, StartsOverAtTheFirstSlideWhenShownAgain) {
    RunFor(1);
    Swipe({-300, 0});
    RunFor(1);
    ASSERT_EQ(carousel().slideIndex, 1);
    landing().LandingCanvasGroup->SetActive(false);
    Step();
    landing().LandingCanvasGroup->SetActive(true);
    RunFor(1);
    EXPECT_EQ(carousel().slideIndex, 0);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(DotColor(0), SlidesSwipe::activeDot);
    EXPECT_EQ(DotColor(1), SlidesSwipe::inactiveDot);
}

}  // namespace

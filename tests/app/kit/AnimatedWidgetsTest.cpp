// The self-running widgets: the countdown and its fill, the loading pulse, the bounce, the spin
// and the backdrop material, sampled on the virtual clock.
#include <chrono>
#include <cmath>
#include <functional>

#include "support/app/core/AppCoreTest.h"
#include "app/kit/Theme.h"
#include "app/kit/CountdownTimer.h"
#include "app/kit/DoBouncy.h"
#include "app/kit/DoRotate.h"
#include "app/kit/GrabPass.h"
#include "app/kit/SkeletonLoading.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Material.h"

namespace {

// Gives each test a stretched root to hang its widgets on, and a sampler that walks the virtual
// clock from one checkpoint to the next.
class Animated : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        root = &ui::Root("Main").Stretch().object();
    }
    // Samples `value` at each time (seconds since the widget started) against the expected value.
    void Sample(const std::function<float()>& value, std::initializer_list<std::pair<double, float>> points,
                float tolerance) {
        // RunFor takes a duration, so the absolute times are turned into differences and must be
        // listed in ascending order. For 0.25, 0.5 and 1.0 it runs 0.25, 0.25 and 0.5 s.
        double now = 0;
        for (auto [at, expected] : points) {
            RunFor(at - now);
            now = at;
            EXPECT_NEAR(value(), expected, tolerance) << "at " << at << " s";
        }
    }
    engine::SceneObject* root = nullptr;
};

}  // namespace

TEST_F(Animated, TheCountdownShowsHoursAndMinutesAndFillsAsTheEndNears) {
    using namespace std::chrono;
    struct Case {
        seconds left;
        const char* text;
        float percentage, fill;
        bool running;
    };
    // The percentage is 1 minus the seconds left over 86400, so 90 minutes give 1 - 5400 / 86400 =
    // 0.9375. With 25 hours left it is slightly negative, the fill stops at 0, and the text drops
    // the whole day and reads 01:00. A target in the past gives a full bar and a timer that is not
    // running.
    for (auto c :
         {Case{-minutes(5), "00:00", 1, 1, false}, Case{hours(25), "01:00", 1 - 90000 / 86400.f, 0, true},
          Case{minutes(90), "01:30", 0.9375f, 0.9375f, true},
          Case{hours(3) + minutes(7), "03:07", 1 - 11220 / 86400.f, 1 - 11220 / 86400.f, true}}) {
        SCOPED_TRACE(c.text);
        auto card = ui::Image(*root, "Card", Theme::paper).Size(400, 200);
        auto text = ui::Label(card, "Left");
        auto fill = ui::Image(card, "Fill", Theme::teal).Filled(0);
        auto& timer = card.object().AddComponent<CountdownTimer>();
        timer.countdownText = text;
        timer.counterPerc = fill;
        // A second to spare: the first frame moves the calendar on by a frame.
        timer.targetDate = engine::Clock::LocalNow() + c.left + seconds(1);
        Step();
        EXPECT_EQ(text->text(), c.text);
        // The spare second shifts the share by about 0.00001, well inside the tolerance.
        EXPECT_NEAR(timer.percentageRemaining, c.percentage, 1e-4);
        EXPECT_NEAR(fill->fillAmount, c.fill, 1e-4);
        EXPECT_EQ(timer.isTimerActive, c.running);
        engine::Destroy(&card.object());
        Step();
    }
}

TEST_F(Animated, TheCountdownStopsForGoodAtZero) {
    auto text = ui::Label(*root, "Left");
    auto& timer = text.object().AddComponent<CountdownTimer>();
    timer.countdownText = text;
    // After the first frame a little under 61 s remain, which still holds one whole minute.
    // Running 62 s then passes the end for certain.
    timer.targetDate = engine::Clock::LocalNow() + std::chrono::seconds(61);
    Step();
    EXPECT_EQ(text->text(), "00:01");
    RunFor(62);
    EXPECT_EQ(text->text(), "00:00");
    EXPECT_FALSE(timer.isTimerActive);
    // A marker the timer would overwrite if it wrote again. Both of its dates are moved ahead, so
    // neither can be the reason that it stays stopped.
    text->SetText("gone");
    timer.targetDate = timer.nextDay = engine::Clock::LocalNow() + std::chrono::hours(2);
    RunFor(1);
    EXPECT_EQ(text->text(), "gone") << "it never restarts";
}

TEST_F(Animated, TheLoadingPulseFadesInAndOutOnASineThenRests) {
    auto bar = ui::Image(*root, "Skeleton", Theme::line).Size(600, 60);
    auto& pulse = bar.object().AddComponent<SkeletonLoading>();
    pulse.loadingBarSkeleton = bar;
    pulse.delayBetweenAnimations = 0.5f;
    Step();
    EXPECT_NEAR(bar->color.a, 0, 0.01);
    EXPECT_EQ(bar->color.r, Theme::line.r) << "only the alpha moves";
    // Comes to about 0.146. The fade out passes the same value three quarters of the way through,
    // so one number serves both directions.
    const float sine = (1 - std::cos(3.14159265f * 0.25f)) / 2;  // in-out sine a quarter in
    // One second in, one second out and half a second of rest make a cycle of 2.5 s. So 2.75 s is
    // a quarter into the second fade in, and 6.0 s is 5.0 + 1.0, the peak of the third.
    Sample([&] { return bar->color.a; },
           {{0.25, sine}, {0.5, 0.5f}, {1.0, 1}, {1.75, sine}, {2.0, 0}, {2.4, 0}, {2.75, sine}, {6.0, 1}},
           0.04f);
}

TEST_F(Animated, TheBounceAndTheSpinRunForever) {
    auto heart = ui::Image(*root, "Heart", Theme::coral).Size(120, 120);
    heart.object().AddComponent<DoBouncy>();
    auto ring = ui::Image(*root, "Ring", Theme::teal).Size(120, 120).Rotation(30);
    ring.object().AddComponent<DoRotate>();
    Step();
    // The scale climbs to 1.1 in half a second and returns in the next. The samples past ten
    // seconds repeat the first ones, which shows that the loop neither ends nor drifts.
    Sample([&] { return heart.rect().localScale.x; },
           {{0.25, 1.05f}, {0.5, 1.1f}, {0.75, 1.05f}, {1.0, 1}, {10.25, 1.05f}, {10.5, 1.1f}}, 0.01f);
    // 10.5 s in: two turns and a tenth, clockwise from where it stood.
    EXPECT_NEAR(std::remainder(ring.rect().localRotation - (30 - 0.1f * 360), 360.f), 0, 2);
    // A turn takes 5 s, so 11.75 s make 2.35 turns. Clockwise lowers the angle, and the remainder
    // folds whole turns away, so it does not matter whether the angle is kept growing or wrapped.
    RunFor(1.25);
    EXPECT_NEAR(std::remainder(ring.rect().localRotation - (30 - 0.35f * 360), 360.f), 0, 2);
    EXPECT_FLOAT_EQ(heart.rect().localScale.y, heart.rect().localScale.x) << "it grows evenly";
}

TEST_F(Animated, TheBackdropDrawsWithTheBlurMaterialAndItsProperties) {
    auto backdrop = ui::Image(*root, "Backdrop", Theme::white).Stretch();
    auto& grab = backdrop.object().AddComponent<GrabPass>();
    // The material is there as soon as the component is added, while its properties are checked
    // only after a frame.
    ASSERT_TRUE(backdrop->material);
    EXPECT_EQ(backdrop->material->shader(), "Menu/BackdropBlur");
    Step();
    EXPECT_FLOAT_EQ(backdrop->material->GetFloat("_Distortion"), 1.25f);
    EXPECT_EQ(backdrop->material->GetColor("_Color"), engine::Color::White());
    // Changed fields must reach the material on the next frame, not just at the start.
    grab.Distortion = 3;
    grab.color = Theme::tealDeep;
    Step();
    EXPECT_FLOAT_EQ(backdrop->material->GetFloat("_Distortion"), 3);
    EXPECT_EQ(backdrop->material->GetColor("_Color"), Theme::tealDeep);
    // An unknown shader name gives null instead of a material that draws nothing.
    EXPECT_EQ(engine::Material::FromShader("Menu/Unknown"), nullptr);
}

/*
 * Drives a scroll view with simulated pointer input and checks the position of its content.
 * Content y is 0 at the top and grows as the content moves up, while the normalized position runs
 * from 1 at the top to 0 at the end. Movement after a release needs frames, so tests step the
 * clock before checking where the content came to rest.
 */
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A 1080 x 1000 list in the middle of the screen with 20 rows of 200: 4000 units of content.
class ScrollViewTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject& root = ui::Root("Main").Stretch();
        auto s = ui::Scroll(root, "List").Size(1080, 1000).ContentLayout();
        for (int i = 0; i < 20; ++i)
            ui::Panel(s.content(), "Row" + std::to_string(i)).Height(200).Color("#EEEEEE");
        scroll = &s.component();
        // The frame lets the layout size the content from its rows; the tests rely on that height
        // from their first line.
        Step();
    }
    float ContentY() { return scroll->content->anchoredPosition.y; }
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithTheFinger) {
    EXPECT_EQ(scroll->content->rect().height, 4000);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "starts at the top";
    Input::Drag({0, -200}, {0, 300}, 20);
    // The finger moves from -200 to 300, 500 units up, and the content follows. With 4000 units in
    // a 1000 viewport the range is 3000, so the normalized position falls to about 0.83.
    EXPECT_NEAR(ContentY(), 500, 0.5);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
    // The first row is now above the viewport: clipped, it cannot be touched there.
    auto* row0 = scroll->content->object().GetChild(0);
    EXPECT_TRUE(row0->Rect().WorldRect().Contains({0, 900}));
    EXPECT_EQ(Input::Raycast({0, 900}), nullptr);
    // Row 2 started at y -100 to 100 and now covers 400 to 600, so the point 450 hits it, still
    // inside the viewport that ends at 500.
    EXPECT_EQ(Input::Raycast({0, 450}), scroll->content->object().GetChild(2));
}

TEST_F(ScrollViewTest, FlingKeepsMovingSlowsDownAndStops) {
    // Long enough that the fling runs out before the end.
    for (int i = 20; i < 100; ++i)
        ui::Panel(scroll->content->object(), "Row" + std::to_string(i)).Height(200);
    Step();
    Input::Fling({0, -300}, {0, 300}, 3);
    float released = ContentY();
    float speed0 = scroll->velocity.y;
    EXPECT_GT(speed0, 1000);
    RunFor(0.25);
    float speed1 = scroll->velocity.y;
    EXPECT_GT(ContentY(), released + 100) << "it keeps going after the release";
    EXPECT_LT(speed1, speed0);
    // Waits for a speed of exactly 0, not merely a small one, and gives up after 10 seconds. The
    // position must then hold still.
    EXPECT_TRUE(RunUntil([&] { return scroll->velocity.y == 0; }, 10));
    float stopped = ContentY();
    RunFor(0.5);
    EXPECT_EQ(ContentY(), stopped);
    // 100 rows of 200 make 20000 units, so the content can move 19000. Stopping short of that
    // shows the fling ran out by itself rather than at the end.
    EXPECT_LT(ContentY(), 20000 - 1000) << "it came to rest before the end";
}

TEST_F(ScrollViewTest, PositionPastTheEndsSpringsBackOrIsClamped) {
    struct Case {
        ScrollView::MovementType type;
        float set, immediately, later;
    };
    using M = ScrollView::MovementType;
    // With a range of 3000, 1.3 puts the content 900 units past the top. Elastic accepts that and
    // returns within the second, Clamped limits it at once.
    for (auto c :
         {Case{M::Elastic, -0.2f, -0.2f, 0}, Case{M::Elastic, 1.3f, 1.3f, 1}, Case{M::Clamped, 1.5f, 1, 1}}) {
        SCOPED_TRACE(c.set);
        scroll->movementType = c.type;
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.immediately, 1e-3);
        RunFor(1);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.later, 1e-3);
    }
}

TEST_F(ScrollViewTest, PullingPastTheTopStretchesLessThanTheFingerAndSpringsBack) {
    int changes = 0;
    scroll->onValueChanged.AddListener([&](Vec2) { ++changes; });
    Input::PointerDown({0, 0});
    Input::PointerMove({0, -400});
    // The finger has pulled 400 down but is still pressed, so the content must lag behind it
    // without springing back yet.
    Step();
    EXPECT_LT(ContentY(), -50);
    EXPECT_GT(ContentY(), -400);
    Input::PointerUp({0, -400});
    RunFor(1);
    EXPECT_NEAR(ContentY(), 0, 0.5);
    EXPECT_GT(changes, 1);
}

}  // namespace

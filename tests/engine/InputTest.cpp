/*
 * Checks how pointer input given to Input finds its receiver and what the ui controls make of it.
 * The tests build a screen, inject taps or single pointer events at screen positions measured from
 * the centre, and look at the returned tap result, at click counters or at the control's value.
 * Blocking overlays, disabled groups, sibling order and canvas order decide who receives a tap; a
 * probe component shows the touch phases as a behaviour sees them from one step to the next.
 */
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public testing_support::EngineTest {
  protected:
    SceneObject& Screen() { return ui::Root("Main").Stretch(); }
};

TEST_F(InputTest, OverlayThatBlocksRaycastsStopsTapsUntilItIsClearAndStopsBlocking) {
    auto& root = Screen();
    int clicks = 0;
    auto button = ui::ButtonWithLabel(root, "Pair", "Pair").OnClick([&] { ++clicks; });
    auto overlay = ui::Panel(root, "Loading").Stretch().Color("#00000080").Alpha(1);

    auto blocked = Input::Tap(button);
    EXPECT_FALSE(blocked.Reached(button));
    // The overlay is what was hit even though the button did not get the tap, so hit and receiver
    // are separate answers.
    EXPECT_EQ(blocked.hit.Get(), &overlay.object());
    EXPECT_EQ(clicks, 0);

    auto* group = overlay.object().GetComponent<AlphaGroup>();
    group->alpha = 0;
    EXPECT_FALSE(Input::Tap(button).received())
        << "a transparent overlay still takes touches while it blocks";
    group->blocksRaycasts = false;
    EXPECT_TRUE(Input::Tap(button).Reached(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, NonInteractableButtonGetsNoClick) {
    auto& root = Screen();
    int clicks = 0;
    auto panel = ui::Panel(root, "Sheet").Stretch();
    auto button = ui::Button(panel, "Go").OnClick([&] { ++clicks; });

    button->SetInteractable(false);
    EXPECT_FALSE(Input::Tap(button).received());
    button->SetInteractable(true);
    // Alpha stays 1, so the interactable flag is the only thing that changes. The button itself is
    // enabled again by now, which leaves the group as the sole reason for refusing the tap.
    panel.Alpha(1, /*interactable=*/false);
    EXPECT_FALSE(Input::Tap(button).received()) << "a non-interactable group above the button";
    panel.Alpha(1, true);
    EXPECT_TRUE(Input::Tap(button).Reached(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TopmostSiblingAndHigherCanvasWinAndInactiveObjectsAreNotHit) {
    auto& root = Screen();
    // Both buttons are 400 square at the same place, so the point {0, 0} lies in both and only
    // their order decides.
    auto a = ui::Button(root, "A").Size(400, 400);
    auto b = ui::Button(root, "B").Size(400, 400);
    EXPECT_TRUE(Input::TapAt({0, 0}).Reached(b)) << "the later sibling is on top";

    a.object().SetAsLastSibling();
    EXPECT_TRUE(Input::TapAt({0, 0}).Reached(a));

    a.object().SetActive(false);
    EXPECT_TRUE(Input::TapAt({0, 0}).Reached(b));
    EXPECT_FALSE(Input::Tap(a).received()) << "an inactive object cannot be tapped";
    a.object().SetActive(true);

    // A root drawn on a higher canvas is on top of a later root.
    auto popup = ui::Root("Popup").Stretch().Canvas(10);
    auto& top = ui::Button(popup, "Top").Size(200, 200).object();
    auto later = ui::Root("Later").Stretch().Canvas(0);
    ui::Button(later, "Below").Size(200, 200);
    EXPECT_TRUE(Input::TapAt({0, 0}).Reached(top));
    // With its canvas disabled the popup no longer takes the tap, which falls to the later root
    // and not to A in the first one.
    popup->object().GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(Input::TapAt({0, 0}).receiver.Get()->name(), "Below");
}

TEST_F(InputTest, ClickHandlersRunInOrderAndOneMayRemoveItselfWhileInvoked) {
    auto& root = Screen();
    std::vector<std::string> calls;
    auto button = ui::Button(root, "B");
    // Declared before the listener because the lambda captures it by reference; it holds the real
    // id by the time a tap runs the lambda.
    int selfId = 0;
    button->onClick.AddListener([&] { calls.push_back("first"); });
    selfId = button->onClick.AddListener([&] {
        calls.push_back("once");
        button->onClick.RemoveListener(selfId);
    });
    button->onClick.AddListener([&] { calls.push_back("last"); });
    Input::Tap(button);
    Input::Tap(button);
    // The first tap runs all three, so removing "once" during the call does not skip "last"; the
    // second tap runs the two that remain.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once", "last", "first", "last"}));
}

TEST_F(InputTest, DragAwayFromButtonInsideScrollViewCancelsItsClick) {
    auto& root = Screen();
    auto scroll = ui::Scroll(root, "List").Size(1080, 1000).ContentLayout();
    int clicks = 0;
    ui::Button(scroll.content(), "Row").Height(300).OnClick([&] { ++clicks; });
    Step();
    // The row is 300 high at the top of a view 1000 high, so it spans y from 200 to 500. The
    // pointer moves from 350 to 420 and stays inside it: the drag cancels the click, not leaving
    // the button.
    Input::PointerDown({0, 350});
    Input::PointerMove({0, 420});
    Input::PointerUp({0, 420});
    EXPECT_EQ(clicks, 0);
    RunFor(1);
    // A second later the row answers at its first position again, so the cancelled press has no
    // lasting effect.
    EXPECT_TRUE(Input::TapAt({0, 350}).received());
    EXPECT_EQ(clicks, 1);
}

class TouchProbe : public Behaviour {
  public:
    std::vector<TouchPhase> phases;
    // Adds one entry per frame that has a touch, and none for a frame without.
    void Update() override {
        if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    }
};

TEST_F(InputTest, BehavioursReadTouchPhasesFrameByFrame) {
    auto& probe = Screen().AddComponent<TouchProbe>();
    Step();
    Input::PointerDown({10, 10});
    Step();
    Step();
    Input::PointerMove({50, 10});
    Step();
    Input::PointerUp({50, 10});
    Step();
    Step();
    using P = TouchPhase;
    // Six steps give four entries: the first comes before the press and the last after the touch
    // has ended. Ended lasts for one step only.
    EXPECT_EQ(probe.phases, (std::vector<P>{P::Began, P::Stationary, P::Moved, P::Ended}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ToggleGroupKeepsOneOn) {
    auto& root = Screen();
    auto& group = root.AddComponent<ToggleGroup>();
    // A starts switched on, so the tap on B must also switch A off through the group.
    auto a = ui::Toggle(root, "A", true).At(-200, 0).Group(group);
    auto b = ui::Toggle(root, "B").At(200, 0).Group(group);
    Input::Tap(b);
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    Input::Tap(b);
    EXPECT_TRUE(b->isOn()) << "the group does not allow switching off";
}

}  // namespace

namespace {

TEST_F(InputTest, SliderFollowsTheFingerInWholeNumbers) {
    auto& root = Screen();
    std::vector<float> values;
    auto slider =
        ui::Slider(root, "Age").Size(600, 60).Range(0, 100).WholeNumbers().OnValueChanged([&](float v) {
            values.push_back(v);
        });
    Input::TapAt({150, 0});
    // The slider is 600 wide and centred, so x runs from -300 to 300: (150 + 300) / 600 is 0.75,
    // or 75 in the range 0 to 100.
    EXPECT_EQ(slider->value(), 75);
    Input::Drag({150, 0}, {-151, 0}, 4);
    // At -151 the share is 149 / 600, about 24.8, which whole numbers round to 25; cutting off the
    // fraction would give 24.
    EXPECT_EQ(slider->value(), 25);
    Input::Drag({-151, 0}, {-900, 0}, 2);
    EXPECT_EQ(slider->value(), 0) << "clamped at the minimum";
    // The first value reported is that of the first tap, so setting up the range reported none
    // before it.
    EXPECT_EQ(values.front(), 75);
}

}  // namespace

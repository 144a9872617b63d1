/*
 * Drives drags and taps through Input against scroll views and a popup, and checks which component
 * ends up with the gesture. The tests build a small screen with the ui builders, run a step before
 * the input, then feed pointer positions and read the resulting content offsets or recorded
 * events. The last test joins input to coroutines: a tapped button completes a TaskSource that a
 * suspended Ask() is waiting on, or the popup is destroyed while it waits.
 */
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class GestureTest : public testing_support::EngineTest {
  protected:
    SceneObject& Screen() { return ui::Root("Main").Stretch(); }
};

// A page scroller as the app's pagers are: it decides its snaps from begin, drag and end.
class Pager : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    std::vector<std::string> heard;
    void OnBeginDrag(PointerEventData&) override { heard.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // Repeated drags collapse into one entry, so the expected list holds however many moves
        // Input::Drag makes.
        if (heard.empty() || heard.back() != "drag") heard.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { heard.push_back("end"); }
};

TEST_F(GestureTest, APagerBesideItsScrollViewHearsTheWholeDragAndTheListStillScrolls) {
    auto& root = Screen();
    auto scroll = ui::Scroll(root, "Pages").Size(1080, 1000).HorizontalScroll().ContentLayout();
    for (int i = 0; i < 3; ++i) ui::Panel(scroll.content(), "Page" + std::to_string(i)).Width(1080);
    auto& pager = scroll.object().AddComponent<Pager>();
    Step();

    Input::Drag({300, 0}, {-300, 0}, 12);
    EXPECT_EQ(pager.heard, (std::vector<std::string>{"begin", "drag", "end"}));
    // Three pages of 1080 in a view 1080 wide leave 2160 to scroll, so the 600 moved from x 300 to
    // -300 shows up in full as -600.
    EXPECT_NEAR(scroll->content->anchoredPosition.x, -600, 1) << "the scroll view heard the drag too";
}

// A vertical list of rows, one of them a horizontal carousel of cards.
class NestedScrollTest : public GestureTest {
  protected:
    void SetUp() override {
        GestureTest::SetUp();
        auto& root = Screen();
        auto l = ui::Scroll(root, "List").Size(1080, 1200).Inertia(false).ContentLayout();
        auto c =
            ui::Scroll(l.content(), "Carousel").Height(400).HorizontalScroll().Inertia(false).ContentLayout();
        // The content outgrows the view on both axes: the cards need at least 3000 of width
        // against 1080, the carousel and rows at least 3400 of height against 1200. A drag of 300
        // therefore stops short of either end.
        for (int i = 0; i < 5; ++i) ui::Panel(c.content(), "Card" + std::to_string(i)).Width(600);
        for (int i = 0; i < 10; ++i) ui::Panel(l.content(), "Row" + std::to_string(i)).Height(300);
        list = &l.component();
        carousel = &c.component();
        Step();
    }
    // The carousel is the first row: y from 200 to 600 on the screen.
    Vec2 OnCarousel() const { return {0, 400}; }
    ScrollView* list = nullptr;
    ScrollView* carousel = nullptr;
};

TEST_F(NestedScrollTest, EachDragGoesToTheScrollerThatMovesAlongItsAxisAndStaysOnIt) {
    struct Case {
        const char* name;
        Vec2 move;
        float listY, carouselX;
    };
    for (auto c : {Case{"vertical on the carousel scrolls the list", {20, 300}, 300, 0},
                   Case{"horizontal on the carousel scrolls the carousel", {-300, 20}, 0, -300},
                   Case{"mostly vertical drag is locked to y", {-60, 300}, 300, 0}}) {
        SCOPED_TRACE(c.name);
        // Both scrollers are shared by the cases, so each case starts again from zero offsets.
        list->content->anchoredPosition = {0, 0};
        carousel->content->anchoredPosition = {0, 0};
        Step();
        Input::Drag(OnCarousel(), OnCarousel() + c.move, 12);
        EXPECT_NEAR(list->content->anchoredPosition.y, c.listY, 1);
        EXPECT_NEAR(carousel->content->anchoredPosition.x, c.carouselX, 1);
    }
}

TEST_F(GestureTest, ADragThatTurnsAfterTheThresholdKeepsTheAxisItStartedOn) {
    auto& root = Screen();
    auto map = ui::Scroll(root, "Map").Size(1000, 1000).Inertia(false);
    map->horizontal = true;
    // Content three times the view's size leaves room on either axis, so a y of 0 at the end comes
    // from the kept axis and not from a lack of room.
    map->content->sizeDelta = {3000, 3000};
    Step();
    Input::PointerDown({0, 0});
    Input::PointerMove({-40, 0});  // past the threshold, sideways
    Step();
    Input::PointerMove({-40, 400});  // then up
    Step();
    Input::PointerUp({-40, 400});
    EXPECT_NEAR(map->content->anchoredPosition.x, -40, 1);
    EXPECT_NEAR(map->content->anchoredPosition.y, 0, 0.5) << "the drag left its axis";
}

// A popup that awaits a person's answer from its own buttons.
class Popup : public Behaviour {
  public:
    TaskSource<bool> answer{*this};
    std::vector<std::string>* trace = nullptr;

    // Suspends until the answer is set. The trace pointer must be assigned before that, as it is
    // used without a check. If the popup is destroyed first, the code after the second await does
    // not run and nothing is recorded.
    Task<void> Ask() {
        auto self = co_await Bind(this);
        bool yes = co_await answer.GetTask();
        trace->push_back(yes ? "yes" : "no");
    }
};

TEST_F(GestureTest, APopupAwaitsTheAnswerTappedAndEndsQuietlyWhenClosedUnanswered) {
    std::vector<std::string> trace;
    auto& root = Screen();
    for (bool tapYes : {true, false}) {
        SCOPED_TRACE(tapYes ? "answered" : "closed");
        auto panel = ui::Panel(root, "Popup").Size(800, 600);
        auto& popup = panel.object().AddComponent<Popup>();
        popup.trace = &trace;
        auto yes = ui::Button(panel, "Yes").Size(300, 120).At(0, -150).OnClick([&popup] {
            popup.answer.SetResult(true);
        });
        Handle<Popup> handle = popup;
        auto asked = popup.Ask();
        Step();
        if (tapYes) {
            EXPECT_TRUE(Input::Tap(yes).Reached(yes));
        } else {
            Destroy(panel.object());
        }
        Step();
        EXPECT_TRUE(asked.IsDone());
        // Only the answered pass insists that the task did not fail; the closed pass asks just
        // that it is done.
        EXPECT_FALSE(asked.Failed() && tapYes);
        if (tapYes) Destroy(panel.object());
        Step();
    }
    // Two passes leave one entry: a popup closed unanswered records not even "no".
    EXPECT_EQ(trace, (std::vector<std::string>{"yes"}));
    EXPECT_EQ(log().Count("", LogLevel::Error), 0);
}

}  // namespace

// A strip of five pages 400 wide (1600 units of travel, so one page is 0.25 of the range), swiped
// and scrolled as a person and as code would.
#include <string>
#include <utility>
#include <vector>

#include "support/app/core/AppCoreTest.h"
#include "app/kit/Theme.h"
#include "app/home/PageSlider.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

// Builds a strip of labelled pages with its dots and drives it by swipes, by code and by page
// button, then checks where it comes to rest. A page change runs from a started event through a
// snap to an ended event, and both are recorded as pairs of from and to. The chosen page also
// feeds the landing manager's relationship status and points, so those are checked alongside the
// position. Time has to run between a release and the checks, because the snap takes 0.3 s.
const char* const kStages[] = {"Dating", "Engaged", "Married", "Long distance", "Living together"};

class PageStrip : public AppCoreTest {
  public:  // the table's change functions drive it
    void SetUp() override {
        AppCoreTest::SetUp();
        shell = &ui::Root("Main").Stretch().object();
        landing = &shell->AddComponent<LandingManager>();
        landing->relationShipStatus = ui::Label(*shell, "Status").Size(600, 80).At(0, 800);
        auto badge = ui::Panel(*shell, "XpBadge").Size(100, 78).At(0, -800);
        xp = ui::Label(badge, "Xp").Size(100, 78);
        landing->xPointsUIText = {xp};
    }
    // A scrollTo of -1 asks for no starting page, and `stages` decides whether page changes count
    // as choosing a relationship stage. The labels come from kStages, so `pages` must not exceed
    // five.
    PageSlider& Build(int pages, bool stages = true, int scrollTo = -1) {
        PageSlider::Strip strip{.pageSize = {400, 300},
                                .multipleDrag = true,
                                .scrollTo = scrollTo,
                                .stringModification = stages,
                                .pages = {}};
        for (int i = 0; i < pages; ++i) strip.pages.push_back(PageSlider::LabelPage(kStages[i], Theme::lime));
        slider = &PageSlider::Build(*shell, "Stages", strip);
        scroller = slider->_scroller.Get();
        scroller->OnPageChangeStarted.AddListener([this](int a, int b) { started.emplace_back(a, b); });
        scroller->OnPageChangeEnded.AddListener([this](int a, int b) { ended.emplace_back(a, b); });
        // Runs one frame before the strip is used; a start page to the right is already reached in
        // it.
        Step();
        return *slider;
    }
    // Normalised over the 1600 units of travel: with five pages, page 3 rests at 0.75.
    float Position() { return scroller->FindScrollRect()->horizontalNormalizedPosition(); }
    std::string Status() const { return landing->relationShipStatus->text(); }
    // A swipe from near the strip's right edge, `units` to the left.
    void Swipe(float units, int frames) { engine::Input::Drag({190, 36}, {190 - units, 36}, frames); }
    void Settle() { RunFor(0.5); }
    engine::Color DotColour(int i) { return slider->_dotsIndicator->Dot(i)->myImage->color; }
    // Brings the strip to a starting page and then drops the events this caused, so that a test
    // sees only those of its own swipe.
    void Rest(int page) {
        scroller->ScrollToPage(page, false);
        Settle();
        started.clear(), ended.clear();
    }

    engine::SceneObject* shell = nullptr;
    LandingManager* landing = nullptr;
    engine::Handle<engine::Label> xp;
    PageSlider* slider = nullptr;
    PageScroller* scroller = nullptr;
    std::vector<std::pair<int, int>> started, ended;
};

}  // namespace

TEST_F(PageStrip, AShortReleaseSnapsBackAndStillSendsTheStage) {
    Build(5);
    // Starts from an empty status, so the "Dating" below can only have been sent by the snap back.
    landing->RelationShipStatus("");
    Swipe(30, 6);  // 30 of the 40 units a tenth of a page would need
    Settle();
    EXPECT_EQ(scroller->currentPage(), 0);
    EXPECT_NEAR(Position(), 0, 1e-4);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(ended, (std::vector<std::pair<int, int>>{{0, 0}})) << "the snap back ends on the page it left";
    EXPECT_EQ(Status(), "Dating");
}

// A drag of 480 units is 480 / 1600 = 0.3 of the range, more than one page, and ends two pages on.
// From page 3 that would be page 5, which does not exist, so it stops at page 4.
TEST_F(PageStrip, AFlingOfThreeTenthsMovesTwoPagesLinearlyAndStopsAtTheLast) {
    struct Case {
        int from, to;
    };
    Build(5);
    for (auto c : {Case{0, 2}, Case{3, 4}}) {
        SCOPED_TRACE(c.from);
        Rest(c.from);
        Swipe(480, 3);
        const float released = Position();
        RunFor(0.15);
        // Half way in time is half way in distance: the snap is linear over 0.3 s (from inside
        // the strip; past its end the scroll view's spring helps).
        if (c.from == 0) {
            // If the release came at 0.3 on the way to 0.5, the strip should be at 0.4 after 0.15
            // s.
            EXPECT_NEAR(Position(), (released + c.to * 0.25f) / 2, 0.01);
        }
        Settle();
        EXPECT_EQ(scroller->currentPage(), c.to);
        EXPECT_NEAR(Position(), c.to * 0.25f, 1e-4);
        EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{c.from, c.to}}));
        EXPECT_EQ(ended, (std::vector<std::pair<int, int>>{{c.from, c.to}}));
        EXPECT_EQ(Status(), kStages[c.to]);
        // What the page shows: the chosen stage large and bold with its highlight, the others small.
        for (int i = 0; i < 5; ++i) {
            const bool on = i == c.to;
            EXPECT_EQ(slider->Label(i)->font, on ? engine::Font::Bold : engine::Font::Regular);
            EXPECT_FLOAT_EQ(slider->Label(i)->maxFontSize, on ? 72 : 33.18f);
            EXPECT_EQ(DotColour(i) == PageDot::kActiveColor, on) << i;
        }
    }
}

// Taking hold of a moving strip closes the running change: the ended event comes with the original
// pair, the target becomes the current page and the snap stops, although the strip itself is still
// on its way.
TEST_F(PageStrip, ADragDuringASnapEndsTheChangeAtOnce) {
    Build(5);
    scroller->ScrollToPage(3, false);
    RunFor(0.1);
    ASSERT_TRUE(ended.empty());
    engine::Input::PointerDown({0, 36});
    // The press alone is not yet a drag; the move is what makes it one.
    engine::Input::PointerMove({-20, 36});
    EXPECT_EQ(ended, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(scroller->currentPage(), 3);
    EXPECT_LT(Position(), 0.5f) << "the strip had not arrived";
    EXPECT_FALSE(scroller->snapping());
    engine::Input::PointerUp({-20, 36});
    Settle();
    // Released short of page 3's threshold: the strip goes on to the page it was heading for.
    EXPECT_EQ(scroller->currentPage(), 3);
    EXPECT_NEAR(Position(), 0.75, 1e-4);
}

// The start page is applied on enabling, and the direction decides how: to the right at once, to
// the left with a glide.
TEST_F(PageStrip, EnablingJumpsRightOrGlidesLeftToScrollTo) {
    Build(5, false, 3);
    EXPECT_NEAR(Position(), 0.75, 1e-4) << "a page to the right is reached in the first frame";
    Settle();
    auto& root = slider->object();
    root.SetActive(false);
    // Set while the slider is inactive, so that the enabling on the next line picks it up.
    scroller->scrollTo = 1;
    root.SetActive(true);
    RunFor(0.1);
    // The glide covers the 0.5 from page 3 to page 1 in 0.3 s, which is 1.666667 per second; after
    // 0.1 s the strip should be near 0.583.
    EXPECT_NEAR(Position(), 0.75f - 0.1f * 1.666667f, 0.01) << "a page to the left glides";
    Settle();
    EXPECT_NEAR(Position(), 0.25, 1e-4);
    EXPECT_EQ(scroller->currentPage(), 1);
}

TEST_F(PageStrip, ASinglePageNeverMoves) {
    Build(1);
    // The count is 0, not 1, for a lone page, so code using it must not take 0 to mean an empty
    // strip.
    EXPECT_EQ(scroller->GetPageCount(), 0);
    scroller->ScrollToPage(0, false);
    Swipe(200, 6);
    Settle();
    EXPECT_NEAR(scroller->Content()->anchoredPosition.x, 0, 0.5);
    EXPECT_EQ(scroller->currentPage(), 0);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(slider->_dotsIndicator->object().activeSelf()) << "one page shows no dots";
}

TEST_F(PageStrip, OnlyAPersonChoosingAStageEarnsTheFivePointsOncePerRun) {
    struct Case {
        const char* how;
        bool stages;
        // A plain function pointer: the lambdas below capture nothing and get the fixture as an
        // argument.
        void (*change)(PageStrip&);
        int points;
    };
    auto byCode = [](PageStrip& t) { t.scroller->ScrollToPage(2, false); };
    // The open settings page follows the change, yet no points are given, since code made it. The
    // page is destroyed so that it does not listen in the later cases.
    auto bySettings = [](PageStrip& t) {
        auto& page = engine::SceneObject::Create("Settings").AddComponent<SettingsPageManager>();
        t.scroller->ScrollToPage(3, false);
        EXPECT_EQ(page.relationshipStage, "Long distance");
        engine::Destroy(&page.object());
    };
    auto bySwipe = [](PageStrip& t) { t.Swipe(160, 6); };
    auto byTwoSwipes = [](PageStrip& t) {
        t.Swipe(160, 6);
        // Lets the first change finish, so the second swipe is a change of its own that must earn
        // nothing more.
        t.Settle();
        t.Swipe(160, 6);
    };
    auto byButton = [](PageStrip& t) { t.scroller->ScrollToPageButton(4); };
    for (auto c : {Case{"code", true, byCode, 0}, Case{"settings", true, bySettings, 0},
                   Case{"a swipe on a day pager", false, bySwipe, 0}, Case{"a swipe", true, bySwipe, 5},
                   Case{"two swipes", true, byTwoSwipes, 5}, Case{"a page button", true, byButton, 5}}) {
        SCOPED_TRACE(c.how);
        // These fields outlive the slider, and without the reset the points earned in one case
        // would block those of the next.
        landing->statsChanged = false;
        landing->userSetInformation = false;
        landing->xPoints = 0;
        if (slider) engine::Destroy(&slider->object());
        Build(5, c.stages);
        c.change(*this);
        Settle();
        // Guards the cases expecting 0 points, which would also pass if the strip had not moved.
        EXPECT_NE(scroller->currentPage(), 0) << "the page changed";
        EXPECT_EQ(landing->xPoints, c.points);
        EXPECT_EQ(landing->userSetInformation, c.points > 0);
        if (c.points > 0) {
            EXPECT_EQ(xp->text(), "5");
        }
    }
}

TEST_F(PageStrip, AStageOutsideThePickerLeavesTheStatus) {
    Build(5);
    slider->_pages.pop_back();  // the picker lists four of the strip's five pages
    landing->RelationShipStatus("Engaged");
    // The strip does have a page 4, but the picker's list now ends at 3, so the status is refused
    // while the strip still scrolls.
    scroller->ScrollToPage(4, false);
    EXPECT_TRUE(log().Contains("_targetPage (4) is out of range. Valid range is 0 to 3"));
    EXPECT_EQ(Status(), "Engaged");
    scroller->ScrollToPage(9, false);
    Settle();
    EXPECT_NEAR(Position(), 1, 1e-4) << "a page the strip lacks moves nothing";
}

TEST_F(PageStrip, TheTargetPagesDotLightsItsEmojiAndTheLastDotStandsForPagesBeyondTheDots) {
    Build(5, false);
    // Four emoji dots for five pages: each dot's badge, whose second child is the emoji.
    auto& dots = *slider->_dotsIndicator;
    dots._dots.pop_back();
    for (auto& handle : dots._dots) {
        auto badge = ui::Image(handle->object(), "EmojiBG", Theme::white).Size(30, 30);
        ui::Image(badge, "Frame", Theme::white);
        ui::Image(badge, "Emoji", Theme::white);
        handle->emojiBG = badge;
    }
    // Gives one digit per dot, 1 for lit, and checks on the way that the emoji is opaque when its
    // badge is enabled and half transparent when not.
    auto lit = [&] {
        std::string out;
        for (auto& handle : dots._dots) {
            auto& badge = *handle->emojiBG;
            const float alpha = badge.object().GetChild(1)->GetComponent<engine::Image>()->color.a;
            EXPECT_FLOAT_EQ(alpha, badge.enabled ? 1.f : 128 / 255.f);
            out += badge.enabled ? '1' : '0';
        }
        return out;
    };
    struct Case {
        int to;
        const char* whileMoving;
        const char* arrived;  // after dot 0 was lit by hand on the way
    };
    // Page 4 has no dot of its own, so dot 3 lights for it. Dot 0, lit by hand on the way, then
    // stays on at arrival, giving "1001", while pages 2 and 1 have dots and their arrival clears
    // it again.
    for (auto c : {Case{2, "0010", "0010"}, Case{4, "0001", "1001"}, Case{1, "0100", "0100"}}) {
        SCOPED_TRACE(c.to);
        scroller->ScrollToPage(c.to, false);
        EXPECT_EQ(lit(), c.whileMoving);
        dots._dots[0]->EnableEmoji();
        Settle();
        // The end of a change redraws the emojis only for a page that has a dot.
        EXPECT_EQ(lit(), c.arrived);
    }
}

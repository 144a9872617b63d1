// The questionnaire animations: the heights the shapes rest at, when each step's button shows,
// and the state each entrance and fade-out leaves behind.
#include <functional>
#include <string>

#include "support/app/core/AppCoreTest.h"
#include "app/kit/Theme.h"
#include "app/startup/OnBoardAnimation.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

using engine::Color;
using engine::SceneObject;

// Plays the step animations on hand-built element trees in simulated time, then reads back
// positions, scales, colours and alphas. Build makes the trees, assigns them to the component and
// runs one frame, and the tests then start phases and advance the clock with RunFor. Elements are
// addressed by child index, so the paths given to Fill and those read by the helpers have to
// agree. Tests that loop over cases tear down and set up the fixture between them, so each case
// gets its own objects.
constexpr double kFrame = testing_support::Harness::kFrame;

// The child at `path` below `root`, made (with any missing siblings before it) when absent.
SceneObject& Node(SceneObject& root, std::vector<int> path) {
    SceneObject* at = &root;
    for (int i : path) {
        // Children are appended until index i exists, so asking an empty root for {2} makes c0, c1
        // and c2. An existing child is reused, which lets later paths extend the same branch.
        while (static_cast<int>(at->childCount()) <= i)
            at->CreateChild("c" + std::to_string(at->childCount()));
        at = at->GetChild(i);
    }
    return *at;
}

// Kinds of element: scaled only, a text, an image, an alpha group.
enum Kind { S, T, I, A };

// An S entry adds no component; it only makes sure the object exists so its scale can be read.
// Parents and skipped siblings come from Node, so they need no entry unless they carry a
// component.
void Fill(SceneObject& root, std::initializer_list<std::pair<std::vector<int>, Kind>> nodes) {
    for (auto& [path, kind] : nodes) {
        auto& n = Node(root, path);
        if (kind == T) n.AddComponent<engine::Label>();
        if (kind == I) n.AddComponent<engine::Image>();
        if (kind == A) n.AddComponent<engine::AlphaGroup>();
    }
}

class OnBoarding : public AppCoreTest {
  protected:
    // The three steps' element trees and six shapes in a container `width` wide.
    OnBoardAnimation& Build(float width) {
        // The shapes sit three levels below Container, under Back and Cards. The width set on it
        // is the one the first test expects back as canvasWidth.
        auto& container = SceneObject::Create("Container");
        container.Rect().sizeDelta = {width, 2340};
        auto& shapes = container.CreateChild("Back").CreateChild("Cards");
        auto& one = SceneObject::Create("Step1");
        Fill(one, {{{0}, S},
                   {{1}, S},
                   {{1, 1}, T},
                   {{2}, A},
                   {{2, 0}, I},
                   {{2, 0, 0}, I},
                   {{2, 0, 1}, T},
                   {{2, 1}, A},
                   {{3}, A},
                   {{3, 0}, I},
                   {{3, 0, 0}, I},
                   {{3, 0, 1}, T},
                   {{3, 1}, T},
                   {{3, 2, 0, 0}, T},
                   {{3, 2, 1, 0}, T},
                   {{3, 2, 2, 0}, T},
                   {{3, 3}, S}});
        auto& two = SceneObject::Create("Step2");
        Fill(two, {{{3}, A}, {{3, 0}, A}, {{4}, A}, {{4, 0}, A}});
        auto& three = SceneObject::Create("Step3");
        Fill(three, {{{1}, A}, {{2, 0}, I}, {{2, 1}, I}, {{2, 2}, I}, {{8}, T}, {{28}, A}});
        // The six tiles are the children of {28, 0}, and each has its label two levels further
        // down. Scale is read on the tile itself, colour on that label.
        for (int i = 0; i < 6; ++i) Fill(three, {{{28, 0, i, 0, 0}, T}});
        auto& anim = SceneObject::Create("OnBoardAnimation").AddComponent<OnBoardAnimation>();
        anim.targetTransform = &one.Rect();
        anim.targetSecondTransform = &two.Rect();
        anim.targetThirdTransform = &three.Rect();
        anim.firstPhaseCTA = &SceneObject::Create("CTA1");
        anim.secondPhaseCTA = &SceneObject::Create("CTA2");
        anim.thirdPhaseCTA = &SceneObject::Create("CTA3");
        // Pointers to the six separately named handles let one loop assign them by index.
        engine::Handle<engine::RectTransform>* slots[] = {&anim.Shape0, &anim.Shape1, &anim.Shape2,
                                                          &anim.Shape3, &anim.Shape4, &anim.Shape5};
        for (int i = 0; i < 6; ++i) {
            auto& shape = shapes.CreateChild("Shape" + std::to_string(i));
            // Every shape starts at a different x, from 10 for Shape0 to 60 for Shape5, so a test
            // can tell whether an animation kept or replaced it.
            shape.Rect().anchoredPosition = {10.f * (i + 1), 0};
            *slots[i] = &shape.Rect();
        }
        // All handles must be assigned before this frame: by the time Build returns, Shape1 has
        // already left the position given above, though no phase has been started.
        Step();
        return anim;
    }
    // Reads through the Graphic base, so one helper serves labels and images. The path must lead
    // to an element filled as T or I.
    static Color ColorAt(const engine::Handle<engine::RectTransform>& root, std::vector<int> path) {
        return root->object().ChildAt(path)->GetComponent<engine::Graphic>()->color;
    }
    static float ScaleAt(const engine::Handle<engine::RectTransform>& root, std::vector<int> path) {
        return root->object().ChildAt(path)->Rect().localScale.x;
    }
    // Only elements filled as A have a group to read here.
    static float AlphaAt(const engine::Handle<engine::RectTransform>& root, std::vector<int> path) {
        return root->object().ChildAt(path)->GetComponent<engine::AlphaGroup>()->alpha;
    }
};

// The tolerance absorbs float rounding but is smaller than one 8-bit colour step (1/255 is about
// 0.0039), so a neighbouring shade still fails.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-3);
    EXPECT_NEAR(got.g, want.g, 1e-3);
    EXPECT_NEAR(got.b, want.b, 1e-3);
    EXPECT_NEAR(got.a, want.a, 1e-3);
}

constexpr Color Clear(Color c) { return {c.r, c.g, c.b, 0}; }

TEST_F(OnBoarding, TheFirstPhaseSetsTheRestingHeightsFromTheContainerWidth) {
    struct Case {
        float width, parked, resting;
    };
    // The two heights depend on width differently: going from 1127 to 1080 takes off 47, which
    // lowers the parked height by 47 (-1047 to -1094) but the resting height by 94 (-23 to -117).
    for (auto c : {Case{1127, -1047, -23}, Case{1080, -1094, -117}}) {
        SCOPED_TRACE(c.width);
        auto& anim = Build(c.width);
        EXPECT_EQ(anim.canvasWidth, c.width);
        EXPECT_EQ(anim.Shape1->anchoredPosition, (engine::Vec2{0, c.width - 43}));
        anim.OnboardFirstPhase();
        EXPECT_EQ(anim.finalPosY1047, c.parked);
        EXPECT_EQ(anim.finalPosY24, c.resting);
        RunFor(2);
        EXPECT_FLOAT_EQ(anim.Shape0->anchoredPosition.y, c.parked) << "the first shape bounced back";
        EXPECT_FLOAT_EQ(anim.Shape1->anchoredPosition.y, c.resting);
        // The shape is one unit less high than wide: 978 by 977 for a width of 1080.
        EXPECT_EQ(anim.Shape5->sizeDelta, (engine::Vec2{c.width - 102, c.width - 103}));
        TearDown();
        // The test framework tears the fixture down once more after the body, so the loop has to
        // end with it set up.
        SetUp();
    }
}

TEST_F(OnBoarding, EachStepShowsItsButtonWhenItsChainReachesIt) {
    struct Case {
        const char* step;
        // Member pointers let one loop body run each phase and check the button that belongs to
        // it.
        void (OnBoardAnimation::*phase)();
        engine::Handle<SceneObject> OnBoardAnimation::*cta;
        double at;
    };
    for (auto c :
         {Case{"step 1", &OnBoardAnimation::OnboardFirstPhase, &OnBoardAnimation::firstPhaseCTA, 0.96},
          Case{"step 2", &OnBoardAnimation::OnboardSecondPhase, &OnBoardAnimation::secondPhaseCTA, 0.74},
          Case{"step 3", &OnBoardAnimation::OnboardThirdPhase, &OnBoardAnimation::thirdPhaseCTA, 0.9}}) {
        SCOPED_TRACE(c.step);
        auto& anim = Build(1080);
        anim.ResetAllTheAnimations();
        (anim.*c.phase)();
        // The button is checked three frames before and three frames after its nominal time, which
        // leaves room for frame rounding while still pinning the moment.
        RunFor(c.at - 3 * kFrame);
        EXPECT_FALSE((anim.*c.cta)->activeSelf());
        RunFor(6 * kFrame);
        EXPECT_TRUE((anim.*c.cta)->activeSelf());
        TearDown();
        SetUp();
    }
}

TEST_F(OnBoarding, TheEntrancesEndWithEveryElementShownInItsColour) {
    auto& anim = Build(1080);
    // All three entrances start in the same frame and overlap, so this also shows that none of
    // them disturbs the end state of another.
    anim.OnboardFirstPhase();
    anim.OnboardSecondPhase();
    anim.OnboardThirdPhase();
    RunFor(4);
    const auto& one = anim.targetTransform;
    for (auto path : std::vector<std::vector<int>>{{0}, {1}, {2}, {3}, {3, 2, 0}, {3, 2, 2}, {3, 3}})
        EXPECT_EQ(ScaleAt(one, path), 1.f);
    // An alpha of 116/255 is about 0.455, so these images end partly see-through on purpose, not
    // short of a full fade.
    Color translucentWhite{1, 1, 1, 116.f / 255.f};
    struct Shade {
        std::vector<int> path;
        Color color;
    };
    for (const auto& s :
         {Shade{{1, 1}, Theme::tealDeep}, Shade{{2, 0}, translucentWhite}, Shade{{2, 0, 1}, Theme::tealDeep},
          Shade{{3, 0}, translucentWhite}, Shade{{3, 1}, Theme::ink}, Shade{{3, 2, 1, 0}, Theme::tealDeep}}) {
        SCOPED_TRACE(::testing::PrintToString(s.path));
        ExpectColor(ColorAt(one, s.path), s.color);
    }
    EXPECT_EQ(AlphaAt(one, {2, 1}), 1.f);
    EXPECT_EQ(AlphaAt(anim.targetSecondTransform, {4, 0}), 1.f);
    for (int tile = 0; tile < 6; ++tile) {
        EXPECT_EQ(ScaleAt(anim.targetThirdTransform, {28, 0, tile}), 1.f);
        ExpectColor(ColorAt(anim.targetThirdTransform, {28, 0, tile, 0, 0}), Theme::paper);
    }
    EXPECT_FLOAT_EQ(anim.Shape3->anchoredPosition.y, anim.finalPosY24);
    EXPECT_FLOAT_EQ(anim.Shape5->anchoredPosition.y, anim.finalPosY24);
}

TEST_F(OnBoarding, FadingOutAStepMovesTheShapesOnWhileTheNextStepComesIn) {
    auto& anim = Build(1080);
    anim.OnboardFirstPhase();
    RunFor(2);
    anim.FadeOutFirstPhase();
    RunFor(0.6);
    // Together with the check 0.2 s later this brackets the fall: unfinished at 0.6 s, complete by
    // 0.8 s.
    EXPECT_GT(anim.Shape0->anchoredPosition.y, -2500) << "still falling when the next step shows";
    RunFor(0.2);
    EXPECT_EQ(AlphaAt(anim.targetTransform, {3}), 0.f);
    EXPECT_FLOAT_EQ(anim.Shape0->anchoredPosition.y, -2500);
    // As Shape0 drops away, Shape1 moves from the resting height to the parked one, -117 to -1094
    // at this width. The second fade-out repeats the handover with Shape2 and Shape3.
    EXPECT_FLOAT_EQ(anim.Shape1->anchoredPosition.y, anim.finalPosY1047);
    anim.OnboardSecondPhase();
    RunFor(2);
    anim.FadeOutSecondPhase();
    RunFor(0.8);
    EXPECT_FLOAT_EQ(anim.Shape2->anchoredPosition.y, -2500);
    EXPECT_FLOAT_EQ(anim.Shape3->anchoredPosition.y, anim.finalPosY1047);
    // Build gave Shape4 an x of 10 * (4 + 1) = 50, and it must survive the move.
    EXPECT_EQ(anim.Shape4->anchoredPosition, (engine::Vec2{50, anim.finalPosY1047})) << "placed at its own x";
}

TEST_F(OnBoarding, TheFinalFadeOutDarkensTheLimeImagesUntilTheNextFirstPhase) {
    auto& anim = Build(1080);
    anim.OnboardFirstPhase();
    anim.OnboardThirdPhase();
    RunFor(2);
    anim.FadeOutFinalPhase();
    RunFor(0.6);
    {
        SCOPED_TRACE("it waits 650 ms first");
        ExpectColor(ColorAt(anim.targetThirdTransform, {2, 0}), OnBoardAnimation::progressDot);
    }
    // This brings the total to 0.9 s, so after the 650 ms wait the fade has at most 250 ms to
    // finish.
    RunFor(0.3);
    // The target is ink with zero alpha, so the red, green and blue values have to change too, not
    // just the opacity.
    for (int i = 0; i < 3; ++i) ExpectColor(ColorAt(anim.targetThirdTransform, {2, i}), Clear(Theme::ink));
    EXPECT_EQ(AlphaAt(anim.targetThirdTransform, {28}), 0.f);
    anim.OnboardFirstPhase();
    // No time passes after the call, so the first phase must restore these colours at once and not
    // through a tween.
    for (int i = 0; i < 3; ++i)
        ExpectColor(ColorAt(anim.targetThirdTransform, {2, i}), OnBoardAnimation::progressDot);
    EXPECT_EQ(AlphaAt(anim.targetThirdTransform, {28}), 1.f);
}

}  // namespace

/*
 * Pins down when the engine calls a behaviour's methods and what happens to objects that are
 * switched off, destroyed or carried over a reload. Probes append their tag and the method name to
 * one shared list, so a comparison checks both which calls came and their order, across objects
 * too. Step() runs one frame; calls made outside it, such as Awake on creation, are already in the
 * list before the frame. Tests clear the list midway to look at one stretch alone. The final tests
 * cover lookup, exceptions and rectangles.
 */
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Shared by all probes and tests in this file, so it outlives a single test and has to be emptied
// in SetUp.
std::vector<std::string> calls;

class Probe : public Behaviour {
  public:
    explicit Probe(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

Probe& AddProbe(SceneObject& o, std::string tag) { return o.AddComponent<Probe>(std::move(tag)); }

class LifecycleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, ObjectCreatedActiveAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& o = SceneObject::Create("A");
    AddProbe(o, "a");
    // Both calls happen inside AddComponent, with no frame run yet; Start waits for the frame.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivatedAndNeverStartsTwice) {
    auto& parent = SceneObject::Create("P");
    // Switched off before the child exists; on an active parent the probe would get Awake as soon
    // as it was added.
    parent.SetActive(false);
    auto& child = parent.CreateChild("C");
    AddProbe(child, "c");
    StepFrames(2);
    EXPECT_TRUE(calls.empty());
    // The child's own flag stays true while its parent is off, which is why switching the parent
    // on is enough to wake it.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
    Step();
    parent.SetActive(false);
    parent.SetActive(true);
    // Drops the calls made by switching off and on, so the list shows that the next frame brings
    // Update without a second Start.
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesActiveChildrenOnly) {
    auto& root = SceneObject::Create("R");
    auto& a = root.CreateChild("A");
    auto& b = root.CreateChild("B");
    AddProbe(a, "a");
    AddProbe(b, "b");
    // B is already off when the root goes off, so it must not get OnDisable a second time.
    b.SetActive(false);
    Step();
    calls.clear();
    root.SetActive(false);
    EXPECT_EQ(calls, (Calls{"a.OnDisable"}));
    calls.clear();
    Step();
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DestroyInTheMiddleOfAFrameStopsCallbacksAndEmptiesHandles) {
    auto& victim = SceneObject::Create("Victim");
    auto& child = victim.CreateChild("Child");
    auto& probe = AddProbe(victim, "v");
    Handle<Probe> h(probe);
    // Watches a child that is never destroyed directly; its handle must empty along with its
    // parent.
    Handle<SceneObject> ho(child);

    // A behaviour created before the victim destroys it during Update.
    struct Killer : Behaviour {
        Handle<SceneObject> target;
        void Update() override {
            // Get() gives null once the target is gone, so the Update calls of later frames do
            // nothing.
            if (auto t = target.Get()) Destroy(t);
        }
    };
    auto& killerObj = SceneObject::Create("Killer");
    auto& killer = killerObj.AddComponent<Killer>();
    killer.target = Handle<SceneObject>(victim);
    calls.clear();
    Step();  // the killer's Update comes after the victim's (creation order), before LateUpdate
    // Destroy calls OnDisable and OnDestroy within the same frame, and LateUpdate no longer
    // reaches the victim.
    EXPECT_EQ(calls, (Calls{"v.Start", "v.Update", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(ho);
    EXPECT_EQ(scene().Find("Victim"), nullptr);
    calls.clear();
    StepFrames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene().roots().size(), 1u);  // left the tree at the end of the frame
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            // Without this guard each frame would spawn another probe and add its calls to the
            // list.
            if (done) return;
            done = true;
            AddProbe(SceneObject::Create("Spawned"), "s");
        }
    };
    SceneObject::Create("S").AddComponent<Spawner>();
    Step();
    Step();
    // The first frame spawns the probe and gives it Awake and OnEnable; the other three calls come
    // from the second. Starting in the first frame would put a second Update in the list.
    EXPECT_EQ(calls, (Calls{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, ReloadKeepsOnlyDontDestroyOnLoadRoots) {
    int builds = 0;
    scene().SetBuilder([&](Scene&) {
        ++builds;
        SceneObject::Create("Screen").CreateChild("Button");
    });
    scene().Build();
    auto& kept = SceneObject::Create("ApiManager");
    DontDestroyOnLoad(&kept);
    auto& keptProbe = AddProbe(kept, "api");
    // The rebuilt screen has the same name, so a lookup by name could not tell old from new; the
    // handle follows the old object itself.
    Handle<SceneObject> oldScreen(scene().Find("Screen"));
    scene().Reload();
    Step();
    // One run from Build() and one from Reload().
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldScreen);
    ASSERT_NE(scene().Find("Screen/Button"), nullptr);
    EXPECT_NE(scene().Find("ApiManager"), nullptr);
    EXPECT_TRUE(Handle<Probe>(keptProbe));
    // The new Screen and the kept ApiManager; a leftover old screen would make it 3.
    EXPECT_EQ(scene().roots().size(), 2u);
}

TEST_F(LifecycleTest, FindsByNamePathAndChildIndex) {
    auto& root = SceneObject::Create("Root");
    auto& a = root.CreateChild("A");
    a.CreateChild("X");
    auto& y = a.CreateChild("Y");
    root.CreateChild("B");
    EXPECT_EQ(root.Find("A/Y"), &y);
    EXPECT_EQ(scene().Find("Root/A/Y"), &y);
    // One index per level: child 0 of Root is A, and child 1 of A is Y. An index past the end
    // gives null.
    EXPECT_EQ(root.ChildAt({0, 1}), &y);
    EXPECT_EQ(root.ChildAt({0, 5}), nullptr);
    EXPECT_EQ(scene().FindDeep("Y"), &y);
    y.SetSiblingIndex(0);
    EXPECT_EQ(root.ChildAt({0, 0}), &y);
    EXPECT_EQ(y.Path(), "Root/A/Y");
    y.SetParent(&root);
    // A new parent takes the child at the end of its list: A is 0, B is 1 and Y becomes 2.
    EXPECT_EQ(root.GetChild(2), &y);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    SceneObject::Create("T").AddComponent<Thrower>();
    AddProbe(SceneObject::Create("P"), "p");
    Step();
    EXPECT_EQ(log().Count("boom", LogLevel::Error), 1);
    // The thrower was created first, so its Update runs before this one; finding p.Update shows
    // that the exception did not end the round of updates.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "p.Update"), calls.end());
}

TEST_F(LifecycleTest, RectTransformPlacesChildrenOnTheReferenceScreen) {
    auto& root = SceneObject::Create("Canvas");
    root.Rect().StretchToParent();
    // The reference screen is 1080 x 2340 with its centre at zero, so the lower left corner is at
    // minus half of each.
    EXPECT_EQ(root.Rect().WorldRect(), (Rect{-540, -1170, 1080, 2340}));
    auto& panel = root.CreateChild("Panel");
    panel.Rect().sizeDelta = {200, 100};
    panel.Rect().anchoredPosition = {0, -2500};
    // The panel is centred at y = -2500, far below the screen, and is not clamped to it: its
    // bottom is -2500 - 50.
    EXPECT_EQ(panel.Rect().WorldRect(), (Rect{-100, -2550, 200, 100}));
    auto& corner = root.CreateChild("Corner");
    // With both anchors on one point, sizeDelta is the size itself and not an addition to the
    // parent's size.
    corner.Rect().anchorMin = corner.Rect().anchorMax = {0, 1};
    corner.Rect().pivot = {0, 1};
    corner.Rect().sizeDelta = {100, 50};
    // Anchor and pivot are both top left, so the top stays at 1170 and the bottom is 1170 - 50 =
    // 1120.
    EXPECT_EQ(corner.Rect().WorldRect(), (Rect{-540, 1120, 100, 50}));
    root.Rect().localScale = {0.5f, 0.5f, 1};
    // The root's scale halves the child's offset as well as its size: -2550 becomes -1275. No
    // frame is needed for the change to show.
    EXPECT_EQ(panel.Rect().WorldRect(), (Rect{-50, -1275, 100, 50}));
}

}  // namespace

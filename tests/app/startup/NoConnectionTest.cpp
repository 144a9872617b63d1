// The no-connection screen's reload button starts the app over once per tap.
#include "support/app/core/AppCoreTest.h"
#include "app/home/WaitingManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

// Counts how often the scene is built while the no-connection panel is shown twice and its button
// tapped once, so a repeated action appears in the counters.
class NoConnection : public AppCoreTest {};

}  // namespace

TEST_F(NoConnection, ReloadButtonOfTheNoConnectionScreenIsWiredOnce) {
    int builds = 0;
    scene().SetBuilder([&](engine::Scene&) {
        ++builds;
        auto& shell = engine::SceneObject::Create("Shell");
        auto& landing = shell.AddComponent<LandingManager>();
        shell.AddComponent<WaitingManager>();
        landing.noConnectionCanvas = &engine::ui::Panel(shell, "NoConnection").Stretch().object();
        landing.noConnectionCanvas->SetActive(false);
        landing.reOpenAppButton = engine::ui::ButtonWithLabel(*landing.noConnectionCanvas, "ReOpen", "Retry");
    });
    scene().Build();
    auto* landing = LandingManager::Instance.Get();
    landing->ShowNoConnection();
    // Showing the panel again is the point of the test: the listener count below must still be 1.
    landing->ShowNoConnection();
    EXPECT_TRUE(landing->noConnectionCanvas->activeSelf());
    EXPECT_EQ(landing->reOpenAppButton->onClick.ListenerCount(), 1u);
    auto tap = engine::Input::Tap(landing->reOpenAppButton->object());
    ASSERT_TRUE(tap.received());
    EXPECT_EQ(tap.receiver->Path(), "Shell/NoConnection/ReOpen");
    RunFor(0.1);
    // The explicit Build() above is the first build, and the reload caused by the tap is the
    // second.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene().reloadCount(), 1);
}

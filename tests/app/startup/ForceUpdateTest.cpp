// The forced-update page: shown 3.5 s after the shell opens it; its main buttons open the store
// page and quit, its small button swaps the page for the detail panel.
#include "support/app/startup/IntroScene.h"
#include "app/core/AppSettings.h"
#include "engine/device/Script.h"
#include "engine/input/Input.h"

namespace {

using engine::device::DeviceRequest;
using engine::device::Script;

class ForceUpdatePage : public IntroScene {
  protected:
    void SetUp() override {
        IntroScene::SetUp();
        BuildScene();
        // Opening the page here starts its wait, so the times in the tests count from the end of
        // SetUp.
        UIManager::Instance->OpenForceUpdate();
    }
    ForceUpdate& page() { return *UIManager::Instance->forceUpdate->GetComponent<ForceUpdate>(); }
};

TEST_F(ForceUpdatePage, ItsMainButtonsOpenTheStorePageAndQuit) {
    // 3.4 s falls just short of the wait and 3.4 + 0.2 = 3.6 s just past it, so the page must
    // appear between the two checks without the test pinning the exact frame.
    RunFor(3.4);
    EXPECT_FALSE(UIManager::Instance->forceUpdate->activeSelf());
    RunFor(0.2);
    ASSERT_TRUE(UIManager::Instance->forceUpdate->activeSelf());
    for (auto* button : {page().mainCTA1.Get(), page().mainCTA2.Get()}) {
        SCOPED_TRACE(button->object().name());
        // Emptied for each button, so the counts of one below belong to this tap alone and not to
        // the button before it.
        Script::ClearRequests();
        ASSERT_TRUE(engine::Input::Tap(*button).received());
        auto opened = Script::RequestsOf(DeviceRequest::Kind::OpenUrl);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].args.at(0), AppSettings::StorePageUrl());
        EXPECT_EQ(Script::RequestsOf(DeviceRequest::Kind::Quit).size(), 1u);
    }
}

TEST_F(ForceUpdatePage, ItsSmallButtonShowsTheDetailPanelInItsPlace) {
    RunFor(3.6);
    ASSERT_TRUE(engine::Input::Tap(*page().smallCTA).received());
    EXPECT_TRUE(page().detailPopup->activeSelf());
    EXPECT_FALSE(page().object().activeSelf());
    Script::ClearRequests();
    // The panel is reached through the page, whose component can still be read while its object is
    // inactive.
    auto* update = page().detailPopup->Find("UpdateNow");
    ASSERT_TRUE(update && engine::Input::Tap(*update).received())
        << "the detail panel leads to the store too";
    EXPECT_EQ(Script::RequestsOf(DeviceRequest::Kind::Quit).size(), 1u);
}

}  // namespace

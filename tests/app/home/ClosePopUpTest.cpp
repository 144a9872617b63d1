// The message popup: its text, and its one button leading to the settings page from whatever page
// it was shown over.
#include "support/app/home/ShellScene.h"
#include "app/home/ClosePopUp.h"

namespace {

class MessagePopUp : public ShellScene {};

}  // namespace

TEST_F(MessagePopUp, ItsButtonClosesItAndOpensTheSettingsPageFromAnyPage) {
    SignIn(true);
    for (const char* page : {"home", "chat", "settings"}) {
        SCOPED_TRACE(page);
        shell->CreatePageMain();
        if (std::string(page) == "chat") shell->CreateChatePanelButton();
        if (std::string(page) == "settings") shell->CreateSettingMain();
        Step();
        auto& popup = ClosePopUp::Build(shell->object());
        popup.SetPopUpMessage("Your partner has left the couple");
        engine::Handle<engine::SceneObject> shown(&popup.object());
        Step();
        EXPECT_EQ(popup.myMessageText->text(), "Your partner has left the couple");
        // Modal: a touch beside the card, over the bottom bar, lands on the popup.
        EXPECT_EQ(engine::Input::Raycast({0, -1100}), &popup.object());

        log().Clear();
        // The tap removes the button with its popup, so only what follows from it can be checked.
        engine::Input::Tap(popup.closeButton->object());
        RunFor(0.5);
        EXPECT_FALSE(shown) << "the popup is gone";
        EXPECT_EQ(shell->currentPage, 3);
        EXPECT_EQ(LandingManager::currentScreen, "Settings");
        ASSERT_TRUE(SettingsPageManager::Instance);
        EXPECT_TRUE(TouchLandsOn(SettingsPageManager::Instance->object()));
        EXPECT_TRUE(log().Contains("Close PopUp"));
    }
}

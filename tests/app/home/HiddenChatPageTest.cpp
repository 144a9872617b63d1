// The chat page made at the end of a join: one page, last, invisible and taking no touch, until
// the chat is opened.
#include "app/chat/ChatManager.h"
#include "support/app/core/AppCoreTest.h"
#include "app/home/UIManager.h"
#include "engine/input/Input.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

TEST_F(AppCoreTest, HiddenChatPageIsOneLastPageThatTakesNoTouchUntilOpened) {
    auto& shell = ui::Root("Shell").Stretch().object();
    auto& shellUi = shell.AddComponent<UIManager>();
    shell.AddComponent<LandingManager>();
    // The home page lies in the shell's page container, under the pages made later.
    auto& pages = ui::Panel(shell, "Pages").Stretch().object();
    bool homeTapped = false;
    ui::Button(pages, "Home").Stretch().OnClick([&] { homeTapped = true; });
    shellUi.CreateHiddenChatPanel();
    engine::Handle<ChatManager> first = ChatManager::Instance;
    shellUi.CreateHiddenChatPanel();
    auto* page = shellUi.ChatPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(ChatManager::Instance);
    EXPECT_FALSE(first) << "the second call replaces the first page and its chat controller";
    Step();
    EXPECT_EQ(&ChatManager::Instance->object(), page);
    EXPECT_EQ(pages.children().back().get(), page) << "one page, the last child";
    EXPECT_EQ(pages.childCount(), 2u);
    ui::Image(*page, "Background").Stretch();
    auto* group = page->GetComponent<engine::AlphaGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(engine::Input::Tap(shell).received());
    EXPECT_TRUE(homeTapped) << "the touch goes through the hidden page";
    // Opened with a partner, the same page shows and takes touches.
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->partnerId = 2;
    GameData::myPartner = VelmorClass::User{};
    shellUi.CreateChatPanel(0, "test");
    EXPECT_EQ(shellUi.ChatPage(), page);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    homeTapped = false;
    engine::Input::Tap(shell);
    EXPECT_FALSE(homeTapped);
}

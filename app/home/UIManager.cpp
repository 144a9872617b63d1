#include "app/home/UIManager.h"

#include "app/chat/ChatManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/MainManager.h"
#include "app/kit/BottomBar.h"
#include "app/settings/SettingsPageManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

namespace {

bool PartnerLoaded() {
    return GameData::myPartner && GameData::myUser && GameData::myUser->data &&
           GameData::myUser->data->partnerId;
}

LandingManager* Landing(const engine::Handle<LandingManager>& given) {
    if (auto* landing = given.Get()) return landing;
    return LandingManager::Instance.Get();
}

}  // namespace

void UIManager::Awake() {
    if (auto* current = Instance.Get(); current && current != this) {
        engine::Destroy(&object());
        return;
    }
    Instance = this;
}

void UIManager::Start() {
    currentPage = -1;
    ScreenWidth = engine::Screen::width;
    ScreenHeight = engine::Screen::height;
}

engine::RectTransform& UIManager::Container() {
    if (auto* container = CanvasUIContainer.Get()) return *container;
    auto* pages = object().Find("Pages");
    if (!pages) {
        // Pages lie under everything else the shell's object holds.
        pages = &ui::Panel(object(), "Pages").Stretch().object();
        pages->SetAsFirstSibling();
    }
    CanvasUIContainer = &pages->Rect();
    return *CanvasUIContainer;
}

engine::SceneObject& UIManager::MainPanel() {
    if (auto* panel = mainPanel.Get()) return panel->object();
    auto* page = BuildHomePage(Container().object());
    mainPanel = &page->Rect();
    return *page;
}

engine::SceneObject* UIManager::MakePage(const engine::services::ScreenBuilder& builder) {
    if (!builder) return nullptr;
    auto* page = builder(Container().object());
    if (page) page->Rect().SetAsLastSibling();
    return page;
}

void UIManager::ShowChatPage(engine::SceneObject& page, bool shown) {
    page.SetActive(true);
    auto* group = page.GetComponent<engine::AlphaGroup>();
    if (!group) group = &page.AddComponent<engine::AlphaGroup>();
    group->alpha = shown ? 1.0f : 0.0f;
    // Hidden, the chat page lets every touch through to the page under it.
    group->interactable = group->blocksRaycasts = shown;
}

void UIManager::EnsurePackPage() {
    if (packPage_) return;
    if (!packRect) packRect = BuildPackPage;
    packPage_ = MakePage(packRect);
}

engine::Task<void> UIManager::CreatePage(std::string type) {
    if (auto* current = currentPageRect.Get()) {
        auto* chat = current->object().GetComponent<ChatManager>();
        if (chat) ShowChatPage(current->object(), false);
    }
    // A left packs page stays alive but hidden, so the page made current is the one on screen.
    if (auto* packs = packPage_.Get(); packs && type != "pack") packs->SetActive(false);
    // The settings page lies over the others and lives only while it is current: any page made
    // current removes it, a new settings page replaces the old one.
    if (auto* settings = SettingsPageManager::Instance.Get()) engine::Destroy(&settings->object());
    if (type == "main") {
        if (!MainManager::Instance) {
            auto& page = MainPanel();
            page.SetActive(true);
            currentPageRect = &page.Rect();
            if (auto* main = page.GetComponent<MainManager>()) main->SetupDataInTopContainer();
        } else {
            MainManager::Instance->SetupDataInTopContainer();
        }
        LandingManager::currentScreen = "Main";
    } else if (type == "pack") {
        if (!packRect) packRect = BuildPackPage;
        // The packs page's container keeps a single instance: a live packs page is shown again
        // instead of a second one that would remove itself.
        auto* page = packPage_.Get();
        if (page) {
            page->SetActive(true);
            page->Rect().SetAsLastSibling();
        } else {
            page = MakePage(packRect);
            packPage_ = page;
        }
        if (page) currentPageRect = &page->Rect();
    } else if (type == "settings") {
        if (!settingRect) settingRect = BuildSettingsPage;
        if (auto* page = MakePage(settingRect)) currentPageRect = &page->Rect();
    } else if (type == "chat") {
        if (!chatPanel) chatPanel = BuildChatPage;
        if (auto* page = ChatPage()) {
            ShowChatPage(*page, true);
            page->Rect().SetAsLastSibling();
        } else if (auto* made = MakePage(chatPanel)) {
            chatPanelRect = &made->Rect();
        }
        currentPageRect = chatPanelRect;
    }
    co_return;
}

void UIManager::CreatePageMain() {
    LandingManager::currentScreen = "Main";
    // A home page that was removed (the dashboard's Back) is made again.
    if (currentPage == 0 && mainPanel) return;
    // With a partner the chat page is made before the first home view (the couple's channel is
    // joined early); the home page then hides it again.
    if (!ChatManager::Instance && GameData::myPartner) {
        LandingManager::currentScreen = "Chat";
        CreatePage("chat");
    }
    CreatePage("main");
    LandingManager::currentScreen = "Main";
    LudraAnalyticsManager::Send("Main", "Home", LandingManager::GetEventNormalParameters());
    currentPage = 0;
    SetupNavColor();
}

void UIManager::CreatePackMain() {
    if (currentPage == 1) return;
    CreatePage("pack");
    currentPage = 1;
    SetupNavColor();
    LandingManager::currentScreen = "Main";
}

void UIManager::CreateSettingMain() {
    LandingManager::currentScreen = "Settings";
    // A settings page that is gone (the unpair removes it) is made again.
    if (currentPage != 3 || !SettingsPageManager::Instance) {
        CreatePage("settings");
        LudraAnalyticsManager::Send("Main", "Settings", LandingManager::GetEventNormalParameters());
        currentPage = 3;
        SetupNavColor();
    }
    // The bar shows over the settings page.
    if (auto* landing = Landing(landingManager)) landing->EnableNav();
}

void UIManager::CreateChatePanelButton() {
    LandingManager::currentScreen = "Chat";
    LudraAnalyticsManager::Send("Main", "Chat", LandingManager::GetEventNormalParameters());
    CreateChatPanel(0.5f, "None");
}

void UIManager::CreateChatPanel(float openSpeed, std::string openFrom) {
    if (currentPage == 2) {
        if (auto* chat = ChatManager::Instance.Get()) chat->OpenChat(openSpeed, openFrom);
        return;
    }
    LandingManager::currentScreen = "Chat";
    if (!PartnerLoaded()) {
        OpenPairingLanding();
        return;
    }
    CreatePage("chat");
    currentPage = 2;
    if (auto* chat = ChatManager::Instance.Get()) chat->OpenChat(openSpeed, openFrom);
    SetupNavColor();
}

void UIManager::CreateHiddenChatPanel() {
    if (!chatPanel) chatPanel = BuildChatPage;
    // One chat page and one chat controller: a page made before is replaced.
    if (auto* old = ChatPage()) engine::Destroy(old);
    auto* page = MakePage(chatPanel);
    if (!page) return;
    chatPanelRect = &page->Rect();
    currentPageRect = chatPanelRect;
    engine::Log::Info("Create page: {}", page->name());
    if (page->GetComponent<ChatManager>()) {
        ShowChatPage(*page, false);
    } else if (engine::Prefs::GetString(PrefKeys::Chat, "") != "Dont") {
        engine::Destroy(page);
    }
}

void UIManager::SetupNavColor() {
    if (IconAndTexts.empty()) return;
    auto* bar = bottomBar.Get();
    if (!bar) return;
    // Only the home and settings pages mark their button; the others leave the bar as it was.
    if (currentPage == 0) bar->SetCurrent("Home");
    if (currentPage == 3) bar->SetCurrent("Settings");
}

void UIManager::OpenPairingLanding() {
    auto* landing = Landing(landingManager);
    if (!landing) return;
    landing->object().SetActive(true);
    landing->GoToPairingPage();
    landing->OpenPairingSplash(true);
}

void UIManager::OpenSplashForPairing() {
    if (auto* landing = Landing(landingManager)) landing->OpenPairingSplash(true);
    if (!MainManager::Instance) CreatePageMain();
}

void UIManager::CloseSplashForPairing() {
    if (auto* landing = Landing(landingManager)) landing->OpenPairingSplash(false);
    if (!MainManager::Instance) CreatePageMain();
}

void UIManager::OpenFinishPair() {
    auto* landing = Landing(landingManager);
    if (!landing) return;
    landing->object().SetActive(true);
    landing->SetupFinishPairedCanvasGroup();
    landing->NewPartnerNotification();
}

void UIManager::OpenLandingManager() {
    auto* landing = Landing(landingManager);
    if (!landing) return;
    landing->object().SetActive(true);
    landing->StartUp();
}

void UIManager::OpenForceUnpair() {
    if (auto* landing = Landing(landingManager)) landing->object().SetActive(true);
}

void UIManager::OpenForceUpdate() { ForceUpdateTask(); }

engine::Task<void> UIManager::ForceUpdateTask() {
    auto self = co_await engine::Bind(this);
    co_await engine::Delay(3500);
    if (auto* config = EconomyServices::Instance.Get()) config->loaded = false;
    auto* page = forceUpdate.Get();
    if (page) page->SetActive(true);
    auto* landing = Landing(landingManager);
    engine::Log::Info("landing: {}", landing ? landing->object().name() : std::string("none"));
    auto* button = page && page->childCount() > 0 ? page->GetChild(page->childCount() - 1) : nullptr;
    engine::Log::Info("button: {}", button ? button->name() : std::string("none"));
}

void UIManager::CloseForceUpdate() {
    if (auto* page = forceUpdate.Get()) page->SetActive(false);
}

#include "app/home/UIManager.h"

#include "app/chat/ChatManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/games/PackContainerManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Routine.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

void UIManager::CreateChatPanel(float openSpeed, std::string openFrom) {
    if (currentPage == 2) {
        if (auto* chat = ChatManager::Instance.Get()) {
            chat->OpenChat(openSpeed, openFrom);
            return;
        }
    }
    LandingManager::currentScreen = "Chat";
    if (!GameData::HasPartner()) {
        OpenPairingLanding();
        return;
    }
    auto* page = chatPage_.Get();
    if (!page) {
        page = &object().CreateChild("ChatPage");
        page->AddComponent<ChatManager>();
        chatPage_ = page;
    }
    page->SetActive(true);
    if (auto* group = page->GetComponent<engine::AlphaGroup>()) {
        group->alpha = 1;
        group->interactable = group->blocksRaycasts = true;
    }
    currentPage = 2;
    if (auto* chat = ChatManager::Instance.Get()) chat->OpenChat(openSpeed, openFrom);
}

void UIManager::CreateHiddenChatPanel() {
    auto* page = chatPage_.Get();
    if (!page) {
        page = &object().CreateChild("ChatPage");
        page->AddComponent<ChatManager>();
        chatPage_ = page;
    }
    auto& group = page->GetComponent<engine::AlphaGroup>() ? *page->GetComponent<engine::AlphaGroup>()
                                                           : page->AddComponent<engine::AlphaGroup>();
    group.alpha = 0;
    group.interactable = group.blocksRaycasts = false;
    page->Rect().SetAsLastSibling();
    page->SetActive(true);
}

void UIManager::OpenPairingLanding() {
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return;
    landing->object().SetActive(true);
    landing->GoToPairingPage();
    landing->OpenPairingSplash(true);
}

void UIManager::OpenSplashForPairing() {
    if (auto* landing = LandingManager::Instance.Get()) landing->OpenPairingSplash(true);
}

namespace {

engine::Routine ForceUpdateAfterDelay(engine::Handle<UIManager> ui) {
    co_await engine::WaitRealSeconds(3.5);
    if (auto* config = EconomyServices::Instance.Get()) config->loaded = false;
    auto* self = ui.Get();
    if (!self) co_return;
    self->forceUpdateShown = true;
    if (auto* page = self->forceUpdatePage.Get()) page->SetActive(true);
}

}  // namespace

void UIManager::OpenForceUpdate() { StartRoutine(ForceUpdateAfterDelay(this)); }

void UIManager::CloseForceUpdate() {
    forceUpdateShown = false;
    if (auto* page = forceUpdatePage.Get()) page->SetActive(false);
}

engine::SceneObject& UIManager::PageContainer() {
    if (auto* pages = object().Find("Pages")) return *pages;
    return object();
}

void UIManager::ShowOnly(engine::SceneObject* page) {
    for (auto* other : {homePage_.Get(), packPage_.Get()}) {
        if (other && other != page) other->SetActive(false);
    }
    if (page) page->SetActive(true);
}

void UIManager::EnsurePackPage() {
    if (packPage_) return;
    auto page = ui::Panel(PageContainer(), "PackPage").Stretch();
    packPage_ = &page.object();
    page.object().AddComponent<PackContainerManager>();
}

void UIManager::CreatePageMain() {
    LandingManager::currentScreen = "Main";
    if (currentPage == 0 && homePage_) return;
    // The home page and its dashboard are made once; later calls only switch back to it.
    if (!homePage_) {
        auto page = ui::Panel(PageContainer(), "HomePage").Stretch();
        page.object().AddComponent<MainManager>();
        auto& home = page.object().AddComponent<HomePage>();
        home.Build(page.object());
        homePage_ = &page.object();
    }
    LandingManager::currentScreen = "Main";
    LudraAnalyticsManager::Send("Main", "Home", LandingManager::GetEventNormalParameters());
    ShowOnly(homePage_.Get());
    currentPage = 0;
}

void UIManager::CreatePackMain() {
    if (currentPage == 1 && packPage_) return;
    EnsurePackPage();
    ShowOnly(packPage_.Get());
    currentPage = 1;
    LandingManager::currentScreen = "Main";
}

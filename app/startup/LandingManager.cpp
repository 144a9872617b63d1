#include "app/startup/LandingManager.h"

#include "app/core/AddressableManager.h"
#include "app/core/ApiManager.h"
#include "app/core/AppSettings.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/HttpUtility.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/NotificationManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/MainCategories.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/json/Plain.h"
#include "engine/push/PushClient.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/AlphaGroup.h"

void LandingManager::Awake() {
    Instance = this;
    InstallCoreHooks();
    appBuild = AppSettings::AppBuildNumber();
}

void LandingManager::Start() { StartUp(); }

void LandingManager::StartUp() {
    Instance = this;
    if (auto* bar = nav.Get()) bar->SetActive(false);

    GameData::mainPackCategories.clear();
    for (size_t i = 0; i < MainCategories::table.size(); ++i) {
        const auto& row = MainCategories::table[i];
        VelmorClass::VL_Main_category category;
        category.mainCategory = static_cast<int>(i);
        category.title = LxLocManager::text("MainCategories/" + std::string(row.stem) + "Cat");
        category.des = LxLocManager::text("MainCategories/" + std::string(row.stem) + "CatDes");
        category.engTitle = row.engTitle;
        category.iconName = row.iconName();
        category.iconBG = row.iconBG();
        category.lightColor = row.lightColor;
        category.darkColor = row.darkColor;
        GameData::mainPackCategories.push_back(std::move(category));
    }

    // The sign-in, onboarding and pairing buttons are wired by their own flows' builders. The
    // preference defaults are written with the session record, once the app is initialised.
}

void LandingManager::StorePreferenceDefaults() {
    if (!engine::Prefs::HasKey(PrefKeys::IOSRequest)) engine::Prefs::SetInt(PrefKeys::IOSRequest, 0);
    engine::Prefs::SetString(PrefKeys::OpenPoll, "No");
}

void LandingManager::Update() {
    // The developer test sign-in (Space) and the Apple sign-in tick run from the sign-in sheet.
    if (!checkedAppVersion) CheckAppVersion();
}

void LandingManager::CheckAppVersion() {
    auto* config = EconomyServices::Instance.Get();
    auto* assets = AddressableManager::Instance.Get();
    if (!config || !assets || !config->loaded || !assets->isLoaded || checkedAppVersion) return;
    if (config->buildNumber > appBuild) {
        engine::Log::Info("Open Update Page");
        if (auto* ui = UIManager::Instance.Get()) ui->OpenForceUpdate();
    } else if (!appUpToDate) {
        appUpToDate = true;
        if (auto* ui = UIManager::Instance.Get()) ui->CloseForceUpdate();
        InitializeApp();
    }
    checkedAppVersion = true;
}

namespace {

// Hides a landing screen: one with an alpha group fades out of sight and input and keeps its
// state (the welcome carousel keeps its slide); another is switched off.
void Hide(engine::SceneObject* screen) {
    if (!screen) return;
    if (auto* group = screen->GetComponent<engine::AlphaGroup>()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
        return;
    }
    screen->SetActive(false);
}

}  // namespace

engine::Task<void> LandingManager::InitializeApp() {
    auto self = co_await engine::Bind(this);
    {
        // The start's keys are one write, made on the store's writer thread: each write is a
        // file replace with a sync to disk, which would otherwise hold up this frame. All of
        // them are written again at every start, so a crash in between loses nothing lasting.
        engine::Prefs::Batch batch;
        StorePreferenceDefaults();
        GameData::NewSessionStarting();
    }
    selectedInterests = {};
    Hide(LandingCanvasGroup.Get());
    Hide(CreateProfileCanvasGroup.Get());
    Hide(FinishPairCanvasGroup.Get());
    Hide(StageOfRelationshipAndInterestCanvasGroup.Get());
    pathProfileImg = engine::DataFolder::Root() + "/profilePic.jpeg";
    pathPartnerImg = engine::DataFolder::Root() + "/partnerPic.jpeg";

    co_await GetUserInfo();

    if (engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile)) {
        engine::Log::Info("App board registered user.");
        Hide(LoginPanelCanvasGroup.Get());
        co_return;
    }
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->firstTime = true;
    engine::Log::Info("App board new fresh user.");
    LudraAnalyticsManager::Send("Onboarding", "WelcomeShown", GetEventNormalParameters());
    user = VelmorClass::User{};
    user.data = VelmorClass::UserData{};
    if (oneSignalIsUp) {
        engine::Log::Info("OneSignal is already up");
    } else {
        InitialOneSignal();
    }
    GameData::hasProfilePic = false;
    Hide(CreateProfileCanvasGroup.Get());
    Hide(FinishPairCanvasGroup.Get());
    Hide(StageOfRelationshipAndInterestCanvasGroup.Get());
    if (isFirstSession) {
        if (auto* label = LoginText.Get()) label->SetText(LxLocManager::text("Startup/logIn"));
    }
}

engine::Task<void> LandingManager::GetUserInfo() {
    auto self = co_await engine::Bind(this);
    std::string url =
        engine::Settings::GeolocationBaseUrl() + "/json/?key=" + engine::Settings::GeolocationKey();
    // An empty form, sent url-encoded (a multipart body without parts is malformed).
    std::map<std::string, std::string> headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    auto request = HttpUtility::GeneratePostRequest(url, std::vector<uint8_t>{}, headers);
    auto response = co_await HttpUtility::PostRequestAsync(std::move(request));
    if (!response.Success) {
        engine::Log::Info("Error: {}", response.Message);
        co_return;
    }
    // Where the user is counts as personal data: the answer is logged at debug level only.
    engine::Log::Debug("User information: {}", response.Text);
    auto read = engine::json::FromPlainJson<VelmorClass::UserInfo>(response.Text);
    if (!read.Ok() || !read.value) {
        engine::Log::Info("User info error");
        co_return;
    }
    GameData::user_info = std::move(read.value);
}

void LandingManager::RemoveAllPrefs() {
    engine::Prefs::DeleteAll();
    StartRoutine([](engine::Handle<LandingManager> self) -> engine::Routine {
        co_await engine::WaitSeconds(1);
        if (auto* me = self.Get()) me->CloseTheApp();
    }(this));
}

void LandingManager::CloseTheApp() { engine::device::Device::Quit(); }

void LandingManager::UpdateTheApp() {
    auto* config = EconomyServices::Instance.Get();
    if (!config) return;
    appBuild = config->GetRemoteInt("Build");
    config->loaded = true;
}

void LandingManager::HideFirstLoading() {
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}

void LandingManager::GetStart() { engine::Destroy(&object()); }

void LandingManager::ShowNoConnection() {
    // The screen is one of the landing screens: once an account has come back the landing
    // object is hidden, and the screen must show all the same.
    object().SetActive(true);
    if (auto* canvas = noConnectionCanvas.Get()) canvas->SetActive(true);
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
    if (auto* welcome = LandingCanvasGroup.Get()) welcome->SetActive(true);
    noConnectionShown = true;
    if (auto* button = reOpenAppButton.Get(); button && !reopenWired_) {
        reopenWired_ = true;
        engine::Handle<LandingManager> self(this);
        button->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->ReOpenApp();
        });
    }
}

void LandingManager::ReOpenApp() {
    engine::MainThread::Post([] {
        if (auto* runtime = engine::Runtime::TryCurrent()) runtime->scene().Reload();
    });
}

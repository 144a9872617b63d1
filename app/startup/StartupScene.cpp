#include "app/startup/StartupScene.h"

#include "app/core/AddressableManager.h"
#include "app/core/ApiManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/home/NotificationManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/ForceUpdate.h"
#include "app/kit/IconList.h"
#include "app/startup/InternetChecker.h"
#include "app/startup/LandingManager.h"
#include "app/kit/Pictures.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"

// The scene's long-lived objects, in the order start-up needs them:
//   "ApiManager"  the REST client (it keeps itself through a reload; a reloaded scene's copy goes)
//   "Services"    the store (language first), localisation, analytics, the icon catalogue, remote
//                 configuration and the start-up asset loader, and the push sender
//   "Main"        the page shell: the page background, the container of the pages it creates and
//                 the bottom bar
//   "Landing"     the landing controller and its screens (welcome, sign-in, onboarding, pairing,
//                 no connection, forced update) and the connectivity watchdog
//   "Loading"     the loading overlay with the splash, over everything
// Every object finds the others through their Instance handles; start-up goes on by flags each
// step tests once per frame.
void BuildStartupScene(engine::Scene&) {
    // The first local date (the session record, at the version gate) needs the zone database;
    // it is read meanwhile, while the scene is built and the configuration is on its way.
    engine::Clock::PrepareZones();
    if (auto error = LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        !error.empty()) {
        engine::Log::Warning("[loc] {}", error);
    }

    engine::SceneObject::Create("ApiManager").AddComponent<ApiManager>();

    auto& services = engine::SceneObject::Create("Services");
    services.AddComponent<GlobalDataStore>();
    services.AddComponent<LxLocManager>();
    services.AddComponent<LudraAnalyticsManager>();
    auto& catalogue = services.AddComponent<IconList>();
    if (auto error = catalogue.Fill(Pictures::Art(), Pictures::ContentFolder() + "/art/catalogue.json");
        !error.empty()) {
        engine::Log::Error("[art] {}", error);
    }
    services.AddComponent<NotificationManager>();
    services.AddComponent<AddressableManager>();
    services.AddComponent<EconomyServices>();
    // The watchdog runs for the whole run, so it lives with the services: the landing controller's
    // object is switched off once an account is restored.
    services.AddComponent<InternetChecker>();

    auto main = ui::Root("Main").Stretch().Canvas(0);
    auto& shell = main.object().AddComponent<UIManager>();
    ui::Image(main, "Background", Theme::paper).Stretch();
    shell.Build(main.object());

    auto landing = ui::Root("Landing").Stretch().Canvas(10);
    auto& controller = landing.object().AddComponent<LandingManager>();
    controller.BuildScreens(landing.object());
    controller.BuildBottomBar(main.object());
    shell.landingManager = &controller;
    if (auto* bar = controller.nav.Get()) shell.BindNav(*bar);
    shell.forceUpdate = &ForceUpdate::Build(landing.object()).object();

    auto loading = ui::Root("Loading").Stretch();
    auto& waiting = loading.object().AddComponent<WaitingManager>();
    waiting.BuildSplash(catalogue);
}

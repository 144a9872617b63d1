#pragma once
// A landing controller with the welcome screen, the questionnaire, the cropper's screen, the
// no-connection screen, the forced-update page and the loading overlay, on the app fixture. The
// welcome screen's start button leads to the questionnaire, as start-up wires it.
#include "support/app/core/AppCoreTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/ForceUpdate.h"
#include "app/startup/LandingManager.h"
#include "engine/ui/Builder.h"

class IntroScene : public AppCoreTest {
  protected:
    // Builds the scene; `extra` adds to it (called inside the scene's builder).
    void BuildScene(std::function<void(engine::SceneObject& shell)> extra = {}) {
        scene().SetBuilder([this, extra](engine::Scene&) {
            ++builds;
            // The landing screens lie under the controller's object, as in the app.
            auto& shell = ui::Root("Shell").Stretch().Canvas(0).object();
            shell.AddComponent<GlobalDataStore>();
            auto& landing = shell.AddComponent<LandingManager>();
            auto& pages = shell.AddComponent<UIManager>();
            // Start-up's overlay is gone by the time a person uses these screens.
            shell.AddComponent<WaitingManager>().HideWaiting();
            auto& main = shell;
            landing.BuildWelcomeScreen(main);
            landing.BuildOnboarding(main);
            landing.BuildCropperScreen(main);
            engine::Handle<LandingManager> self(&landing);
            landing.finishLandingBtn->onClick.AddListener([self] {
                if (auto* me = self.Get()) me->StartRoutine(me->GoNextFromFirstPage());
            });
            landing.BuildNoConnectionScreen(main);
            pages.forceUpdate = &ForceUpdate::Build(main).object();
            if (extra) extra(shell);
        });
        scene().Build();
    }
    LandingManager& landing() { return *LandingManager::Instance.Get(); }

    int builds = 0;
};

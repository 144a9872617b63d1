#include "app/startup/StartupScene.h"

#include "app/core/LxLocManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"

// A full-screen canvas named "Main" with a plain background and a loading label.
void BuildStartupScene(engine::Scene&) {
    if (auto error = LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        !error.empty()) {
        engine::Log::Warning("[loc] {}", error);
    }
    auto main = ui::Root("Main").Stretch().Canvas(0);
    ui::Image(main, "Background", engine::Color::Hex("#FFF5F7")).Stretch();
    ui::Label(main, "Loading", LxLocManager::text("Startup/loading")).Size(900, 120).FontSize(56).Center().Color("#3A2E39");
}

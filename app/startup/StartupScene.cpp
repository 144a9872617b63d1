#include "app/startup/StartupScene.h"

#include "app/core/LxLocManager.h"
#include "app/core/Theme.h"
#include "app/startup/IconList.h"
#include "app/startup/Pictures.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"

// The picture catalogue, then a full-screen canvas named "Main": the page background, the
// hearts and a loading label.
void BuildStartupScene(engine::Scene&) {
    if (auto error = LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        !error.empty()) {
        engine::Log::Warning("[loc] {}", error);
    }
    auto& catalogue = engine::SceneObject::Create("IconList").AddComponent<IconList>();
    if (auto error = catalogue.Fill(Pictures::Art(), Pictures::ContentFolder() + "/art/catalogue.json");
        !error.empty()) {
        engine::Log::Error("[art] {}", error);
    }

    auto main = ui::Root("Main").Stretch().Canvas(0);
    ui::Image(main, "Background", Theme::paper).Stretch();
    auto hearts = catalogue.GetSprite("pairedPopupHearts", "LandingIcons");
    ui::Image(main, "Hearts")
        .Sprite(hearts ? hearts->icon : nullptr)
        .NativeSize()
        .At(0, Theme::space8 + Theme::space6)
        .Raycast(false);
    ui::Label(main, "Loading", LxLocManager::text("Startup/loading"))
        .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::body.lineHeight())
        .At(0, -Theme::space8)
        .FontSize(Theme::body.size)
        .Font(Theme::body.font)
        .Center()
        .Color(Theme::inkSoft);
}

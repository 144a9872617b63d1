#pragma once
// The page shell of the main canvas: which of the four pages (home, packs, chat, settings) is
// current, the pages made from their templates, the chat page kept alive (hidden) once made, the
// home or settings button of the bottom bar marked for the current page, and small openers of the
// landing controller's screens. UIManager.cpp holds the switching and the openers,
// UIManagerView.cpp the page templates and the binding to the bar.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/BottomBar.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/media/Sprite.h"
#include "engine/services/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class LandingManager;

class UIManager : public engine::Behaviour {
  public:
    struct IconAndText {
        engine::Handle<engine::Label> text;
        engine::Handle<engine::Image> icon;
        engine::Handle<engine::Button> btn;
    };

    static inline engine::Handle<UIManager> Instance;

    // The home page; it carries the dashboard, which comes into being when the page is first
    // activated. Made (inactive) by the home page template when the shell is given none.
    engine::Handle<engine::RectTransform> mainPanel;
    engine::Handle<LandingManager> landingManager;
    // Page templates (each makes its page under the parent it is given and returns it).
    engine::services::ScreenBuilder packRect;
    engine::services::ScreenBuilder settingRect;
    engine::services::ScreenBuilder chatPanel;
    // -1 none, 0 home, 1 packs, 2 chat, 3 settings.
    int currentPage = -1;
    float ScreenWidth = engine::Screen::width;
    float ScreenHeight = engine::Screen::height;
    // The nav entries; SetupNavColor does nothing while the list is empty.
    std::vector<IconAndText> IconAndTexts;
    // Every page made is placed under it as its last child ("Pages", else the shell's object).
    engine::Handle<engine::RectTransform> CanvasUIContainer;
    engine::Color notSelectedColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    // The live chat page, and the page made current last.
    engine::Handle<engine::RectTransform> chatPanelRect;
    engine::Handle<engine::RectTransform> currentPageRect;
    // The forced-update page; its last child holds the update button.
    engine::Handle<engine::SceneObject> forceUpdate;
    // The icons of the bottom bar's home and settings buttons: each icon's parent holds the
    // button's background image as its first child and its label as its third (the bar builds
    // and paints them; BindNav takes them from it).
    engine::Handle<engine::Image> homeButtonIcon;
    engine::Handle<engine::Image> settingsButtonIcon;
    // [0] the unselected look, [1] the selected one.
    std::array<std::shared_ptr<engine::media::Sprite>, 2> homeButtonSprites;
    std::array<std::shared_ptr<engine::media::Sprite>, 2> settingsButtonSprites;

    // The first shell becomes Instance; a later one removes its own object.
    void Awake() override;
    void Start() override;

    // Gives the shell its page container, the default templates and the packs page (whose
    // container starts the catalogue loading) under `main` (UIManagerView.cpp).
    void Build(engine::SceneObject& main);
    // Takes the bottom bar's tabs as the nav entries and its home and settings buttons, with
    // their looks and colours; SetupNavColor then marks the current page's button through it.
    void BindNav(engine::SceneObject& nav);
    engine::Handle<kit::BottomBar> bottomBar;

    // Makes one page current ("main", "pack", "settings", "chat"); complete when it returns.
    engine::Task<void> CreatePage(std::string type);
    void CreatePageMain();
    void CreatePackMain();
    void CreateSettingMain();
    void CreateChatePanelButton();
    // Opens the chat page (making it the first time); without a partner the pairing sheet.
    void CreateChatPanel(float openSpeed, std::string openFrom);
    // Makes the chat page hidden (alpha 0, taking no touch) right after pairing, replacing a chat
    // page made before, so there is one page and one chat controller.
    void CreateHiddenChatPanel();
    void SetupNavColor();
    void OpenPairingLanding();
    // Make the home page when no dashboard exists; nothing otherwise.
    void OpenSplashForPairing();
    void CloseSplashForPairing();
    void OpenFinishPair();
    void OpenLandingManager();
    void OpenForceUnpair();
    // After 3500 ms marks the configuration as not loaded and shows the forced-update page.
    void OpenForceUpdate();
    void CloseForceUpdate();

    // Makes the packs page at start-up unless one exists (its container loads the catalogue).
    void EnsurePackPage();
    // Shows the page shell (the main panel) under the landing screens.
    void ShowMainPanel() { object().SetActive(true); }
    // The home page, made (inactive) from its template on first use.
    engine::SceneObject& MainPanel();

    engine::SceneObject* HomePageObject() const { return mainPanel ? &mainPanel->object() : nullptr; }
    engine::SceneObject* PackPageObject() const { return packPage_.Get(); }
    engine::SceneObject* ChatPage() const { return chatPanelRect ? &chatPanelRect->object() : nullptr; }

    // The default templates: titled pages of the packs, settings and chat subsystems, and the
    // home page with its dashboard (UIManagerView.cpp).
    static engine::SceneObject* BuildPackPage(engine::SceneObject& parent);
    static engine::SceneObject* BuildSettingsPage(engine::SceneObject& parent);
    static engine::SceneObject* BuildChatPage(engine::SceneObject& parent);
    static engine::SceneObject* BuildHomePage(engine::SceneObject& parent);

  private:
    engine::Handle<engine::SceneObject> packPage_;
    engine::RectTransform& Container();
    engine::SceneObject* MakePage(const engine::services::ScreenBuilder& builder);
    void ShowChatPage(engine::SceneObject& page, bool shown);
    engine::Task<void> ForceUpdateTask();
};

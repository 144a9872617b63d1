// Builds the login sheet (Apple, Facebook and e-mail, with the legal links) and the create-account
// screen with its e-mail field.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "app/kit/Pictures.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kSheetHeight = 1420;

// Once per frame: the developer test sign-in on the Space key (it does nothing unless the
// developer aids are on), then the Apple sign-in client's answers, on the UI thread.
class SignInFrame : public engine::Behaviour {
  public:
    engine::Handle<LandingManager> landing;
    void Update() override {
        auto* l = landing.Get();
        if (!l) return;
        if (engine::Input::GetKeyDown(engine::Key::Space) && l->DeveloperTestSignIn()) return;
        if (l->_appleAuthManager) l->_appleAuthManager->Update();
    }
};

ui::ButtonBuilder Pill(engine::SceneObject& parent, const std::string& name, const std::string& term,
                       engine::Color fill, float y, float width = engine::Screen::width - 2 * Theme::pageMargin) {
    auto b = ui::ButtonWithLabel(parent, name, LxLocManager::text(term))
                 .Size(width, Theme::primaryButtonHeight)
                 .At(0, y)
                 .Color(fill);
    if (auto* g = b->targetGraphic.Get()) {
        if (auto* image = dynamic_cast<engine::Image*>(g)) image->SetCornerRadius(Theme::PillRadius(Theme::primaryButtonHeight));
    }
    if (auto* l = b.label().Get()) {
        l->fontSize = Theme::label.size;
        l->font = Theme::label.font;
        l->color = Theme::TextOn(fill);
    }
    return b;
}

ui::LabelBuilder Text(engine::SceneObject& parent, const std::string& name, const std::string& term,
                      const engine::TextStyle& style, engine::Color color, float y, float lines = 1) {
    return ui::Label(parent, name, LxLocManager::text(term))
        .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::LineHeight(style) * lines)
        .At(0, y)
        .FontSize(style.size)
        .Font(style.font)
        .Center()
        .Wrap(lines > 1)
        .Color(color)
        .Raycast(false);
}

}  // namespace

void LandingManager::BuildSignIn(engine::SceneObject& root) {
    engine::Handle<LandingManager> self(this);
    auto tapped = [self](void (LandingManager::*fn)()) {
        return [self, fn] {
            if (auto* me = self.Get()) (me->*fn)();
        };
    };

    // The login panel holds the dimmed page and the sheet, parked below the screen.
    auto panel = ui::Panel(root, "LoginPanel").Stretch();
    LoginPanelCanvasGroup = &panel.object();
    panel.object().AddComponent<SignInFrame>().landing = self;
    auto blur = ui::Image(panel, "BackgroundBlure", engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch();
    blur->enabled = false;
    backgroundBlure = &blur.component();

    auto sheet = ui::Panel(panel, "FloatingLogin").Size(engine::Screen::width, engine::Screen::height).At(0, -2500);
    floatingLogin = &sheet.rect();
    auto card = ui::Image(sheet, "Card", Theme::paper)
                    .Size(engine::Screen::width, kSheetHeight)
                    .Anchor(0.5f, 0)
                    .Pivot(0.5f, 0)
                    .At(0, 0)
                    .Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0);
    const float top = kSheetHeight / 2;
    // Positions inside the card are from its centre; the card's pivot is its bottom edge.
    auto content = ui::Panel(card, "Content").Stretch();
    auto close = ui::Button(content, "Close").Size(Theme::minTapTarget, Theme::minTapTarget).At(
        engine::Screen::width / 2 - Theme::pageMargin - Theme::minTapTarget / 2, top - Theme::space6 - Theme::minTapTarget / 2);
    ui::Image(close, "Icon").Sprite(Pictures::Icon("close", Theme::iconSize, Theme::inkSoft)).Size(Theme::iconSize, Theme::iconSize).Raycast(false);
    if (auto* g = close->targetGraphic.Get()) g->color = engine::Color(0, 0, 0, 0);  // the icon is what shows
    floatingLoginClose = &close.component();

    Text(content, "Title", "SignIn/title", Theme::heading, Theme::ink, top - 260);
    Text(content, "Subtitle", "SignIn/subtitle", Theme::body, Theme::inkSoft, top - 380, 2);
    appleLoginButton = Pill(content, "SignInWithApple", "SignIn/apple", Theme::tealDeep, top - 580)
                           .OnClick(tapped(&LandingManager::SignInWithApple));
    facebookLoginButton = Pill(content, "SignInWithFB", "SignIn/facebook", Theme::teal, top - 760)
                              .OnClick(tapped(&LandingManager::SignInWithFB));
    auto mail = Pill(content, "SignUpWithEmail", "SignIn/email", Theme::paper, top - 940)
                    .OnClick(tapped(&LandingManager::OpenCreateAccountPanel));
    if (auto* image = dynamic_cast<engine::Image*>(mail->targetGraphic.Get())) image->SetBorder(3, Theme::teal);
    if (auto* l = mail.label().Get()) l->color = Theme::teal;
    emailLoginButton = &mail.component();

    // The legal texts, one tap away.
    Text(content, "LegalNote", "SignIn/legalNote", Theme::caption, Theme::inkSoft, top - 1130, 2);
    auto legal = ui::Panel(content, "LegalLinks").Size(engine::Screen::width, Theme::minTapTarget).At(0, top - 1260);
    for (auto [name, term, arg, x] : {std::tuple{"Terms", "Legal/termsLink", "terms", -220.f},
                                      std::tuple{"Privacy", "Legal/privacyLink", "privacy", 220.f}}) {
        std::string which = arg;
        auto link = ui::ButtonWithLabel(legal, name, LxLocManager::text(term))
                        .Size(400, Theme::minTapTarget)
                        .At(x, 0)
                        .OnClick([self, which] {
                            if (auto* me = self.Get()) me->ClickTermsPrivacy(which);
                        });
        if (auto* g = link->targetGraphic.Get()) g->color = engine::Color(0, 0, 0, 0);
        if (auto* l = link.label().Get()) {
            l->fontSize = Theme::caption.size;
            l->font = engine::Font::Bold;
            l->color = Theme::teal;
        }
    }

    // The create-account screen: the e-mail sign-up.
    auto create = ui::Image(root, "CreateAccount", Theme::paper).Stretch().Active(false);
    CreateAccountCanvasGroup = &create.object();
    const float screenTop = engine::Screen::height / 2;
    Text(create, "Title", "SignIn/createTitle", Theme::title, Theme::ink, screenTop - Theme::topSafeArea - 160);
    Text(create, "Body", "SignIn/createBody", Theme::body, Theme::inkSoft, screenTop - Theme::topSafeArea - 330, 2);
    auto field = ui::Input(create, "EmailInput")
                     .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::textFieldHeight)
                     .At(0, screenTop - Theme::topSafeArea - 560)
                     .ContentType(engine::TextInput::ContentType::EmailAddress)
                     .Placeholder(LxLocManager::text("SignIn/emailPlaceholder"))
                     .FontSize(Theme::body.size)
                     .Color(Theme::white);
    if (auto* image = dynamic_cast<engine::Image*>(field->targetGraphic.Get())) {
        image->SetCornerRadius(Theme::PillRadius(Theme::textFieldHeight));
        image->SetBorder(3, Theme::line);
    }
    if (auto* area = field.object().Find("TextArea")) {
        area->Rect().SetOffsetMin({Theme::space4, 0});
        area->Rect().SetOffsetMax({-Theme::space4, 0});
    }
    if (auto* p = field->placeholder.Get()) p->color = Theme::mist;
    if (auto* t = field->textComponent.Get()) t->color = Theme::ink;
    emailInputText = &field.component();
    auto error = Text(create, "EmailError", "SignIn/emailError", Theme::caption, Theme::alert,
                      screenTop - Theme::topSafeArea - 700, 2)
                     .Active(false);
    emailErrorText = &error.component();
    emailContinueButton = Pill(create, "Continue", "SignIn/continue", Theme::teal, -screenTop + Theme::bottomSafeArea + 200)
                              .OnClick(tapped(&LandingManager::CheckAndSignUpWithEmail));
}

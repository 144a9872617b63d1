// Builds the login sheet (Apple, Facebook and e-mail, with the legal links) and the create-account
// screen with its e-mail field.
#include "app/core/LxLocManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

// Height of the visible card; the text and button positions on it are worked out from half of
// this, so changing it moves them along with the top edge.
constexpr float kSheetHeight = 1420;

// Once per frame: the developer test sign-in on the Space key (it does nothing unless the
// developer aids are on), then the Apple sign-in client's answers, on the UI thread.
class SignInFrame : public engine::Behaviour {
  public:
    // A handle, not a pointer: Update looks it up each frame and does nothing once the controller
    // is gone.
    engine::Handle<LandingManager> landing;
    void Update() override {
        auto* l = landing.Get();
        if (!l) return;
        // When the test sign-in takes the key press, the frame ends here and the Apple client is
        // not updated until the next one.
        if (engine::Input::GetKeyDown(engine::Key::Space) && l->DeveloperTestSignIn()) return;
        // The client may not exist, hence the test; when it does, its answers depend on this call
        // being made regularly.
        if (l->_appleAuthManager) l->_appleAuthManager->Update();
    }
};

}  // namespace

// Builds both sign-in screens under `root` and stores the parts that the controller's other
// methods work with in its members. Nothing is shown yet: the sheet is parked off-screen and the
// create-account screen is inactive.
void LandingManager::BuildSignIn(engine::SceneObject& root) {
    engine::Handle<LandingManager> self(this);
    // Turns a member function into a click callback. The handle is resolved at the moment of the
    // tap, so a button that outlives the controller does nothing instead of calling into a dead
    // object.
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
    // Only the graphic is switched off, not the object, so showing the dim means enabling this
    // component.
    blur->enabled = false;
    backgroundBlure = &blur.component();

    auto sheet =
        ui::Panel(panel, "FloatingLogin").Size(engine::Screen::width, engine::Screen::height).At(0, -2500);
    floatingLogin = &sheet.rect();
    // Anchor and pivot both on the bottom edge keep the card flush with the bottom of the sheet,
    // which is why only the upper two corners are rounded.
    auto card = ui::Image(sheet, "Card", Theme::paper)
                    .Size(engine::Screen::width, kSheetHeight)
                    .Anchor(0.5f, 0)
                    .Pivot(0.5f, 0)
                    .At(0, 0)
                    .Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0);
    // Half of 1420 gives 710, the card's upper edge measured from its centre. The title then lies
    // at 450, and the three sign-in buttons at 130, -50 and -230, 180 apart.
    const float top = kSheetHeight / 2;
    // Positions inside the card are from its centre; the card's pivot is its bottom edge.
    auto content = ui::Panel(card, "Content").Stretch();
    // Half a tap target is taken off on both axes because the position is that of the button's
    // centre; its outer edge then lines up with the page margin.
    floatingLoginClose = kit::IconButton(content, "Close", "close", Theme::inkSoft)
                             .At(engine::Screen::width / 2 - Theme::pageMargin - Theme::minTapTarget / 2,
                                 top - Theme::space6 - Theme::minTapTarget / 2);

    const float width = kit::Screen::contentWidth;
    const float tall = Theme::primaryButtonHeight;
    kit::Text(content, "Title", LxLocManager::text("SignIn/title"), Theme::heading, Theme::ink, 1)
        .At(0, top - 260);
    kit::Text(content, "Subtitle", LxLocManager::text("SignIn/subtitle"), Theme::body, Theme::inkSoft, 2)
        .At(0, top - 380);
    appleLoginButton = kit::PillButton(content, "SignInWithApple", LxLocManager::text("SignIn/apple"),
                                       Theme::tealDeep, width, tall)
                           .At(0, top - 580)
                           .OnClick(tapped(&LandingManager::SignInWithApple));
    facebookLoginButton = kit::PillButton(content, "SignInWithFB", LxLocManager::text("SignIn/facebook"),
                                          Theme::teal, width, tall)
                              .At(0, top - 760)
                              .OnClick(tapped(&LandingManager::SignInWithFB));
    // The e-mail way in is the quieter one: an outlined pill.
    auto mail = kit::PillButton(content, "SignUpWithEmail", LxLocManager::text("SignIn/email"), Theme::paper,
                                width, tall)
                    .At(0, top - 940)
                    .OnClick(tapped(&LandingManager::OpenCreateAccountPanel));
    // The border belongs to Image while the button only holds a general graphic, so the cast
    // checks the kind; a null or different graphic leaves the pill without an outline.
    if (auto* image = dynamic_cast<engine::Image*>(mail->targetGraphic.Get()))
        image->SetBorder(3, Theme::teal);
    // The fill is the card's own paper colour, so the label takes the teal text colour to match
    // the outline.
    if (auto* l = mail.label().Get()) l->color = Theme::tealText;
    emailLoginButton = &mail.component();

    // The legal texts, one tap away.
    kit::Text(content, "LegalNote", LxLocManager::text("SignIn/legalNote"), Theme::caption, Theme::inkSoft, 2)
        .At(0, top - 1130);
    // The row lays out its children itself, so the links below are given a width but no position.
    auto legal = ui::Panel(content, "LegalLinks")
                     .Size(engine::Screen::width, Theme::minTapTarget)
                     .At(0, top - 1260)
                     .Horizontal(Theme::space2, {}, false, engine::TextAnchor::MiddleCenter);
    // Each entry holds the object's name, the key of its text and the argument for
    // ClickTermsPrivacy.
    for (auto [name, term, arg] : {std::tuple{"Terms", "Legal/termsLink", "terms"},
                                   std::tuple{"Privacy", "Legal/privacyLink", "privacy"}}) {
        // A named copy for the callback to own: before C++20 a lambda cannot capture a structured
        // binding such as `arg`.
        std::string which = arg;
        kit::LinkButton(legal, name, LxLocManager::text(term), Theme::tealText, 400).OnClick([self, which] {
            if (auto* me = self.Get()) me->ClickTermsPrivacy(which);
        });
    }

    // The create-account screen: the e-mail sign-up.
    auto create = ui::Image(root, "CreateAccount", Theme::paper).Stretch().Active(false);
    CreateAccountCanvasGroup = &create.object();
    // Positions on this screen are from its centre: subtracting from this value measures down from
    // the top edge, and starting at its negative measures up from the bottom.
    const float screenTop = engine::Screen::height / 2;
    kit::Text(create, "Title", LxLocManager::text("SignIn/createTitle"), Theme::title, Theme::ink, 1)
        .At(0, screenTop - Theme::topSafeArea - 160);
    kit::Text(create, "Body", LxLocManager::text("SignIn/createBody"), Theme::body, Theme::inkSoft, 2)
        .At(0, screenTop - Theme::topSafeArea - 330);
    auto field = ui::Input(create, "EmailInput")
                     .Size(width, Theme::textFieldHeight)
                     .At(0, screenTop - Theme::topSafeArea - 560)
                     .ContentType(engine::TextInput::ContentType::EmailAddress)
                     .Placeholder(LxLocManager::text("SignIn/emailPlaceholder"))
                     .FontSize(Theme::body.size)
                     .Color(Theme::white);
    if (auto* image = dynamic_cast<engine::Image*>(field->targetGraphic.Get())) {
        image->SetCornerRadius(Theme::PillRadius(Theme::textFieldHeight));
        image->SetBorder(3, Theme::line);
    }
    // Insets the text on both sides so it keeps clear of the rounded ends. The right offset is
    // negative because it is measured from the right edge inwards.
    if (auto* area = field.object().Find("TextArea")) {
        area->Rect().SetOffsetMin({Theme::space4, 0});
        area->Rect().SetOffsetMax({-Theme::space4, 0});
    }
    if (auto* p = field->placeholder.Get()) p->color = Theme::mistText;
    if (auto* t = field->textComponent.Get()) t->color = Theme::ink;
    emailInputText = &field.component();
    // Built with its final text and kept inactive, so reporting a bad address only takes
    // activating it.
    auto error = kit::Text(create, "EmailError", LxLocManager::text("SignIn/emailError"), Theme::caption,
                           Theme::alertText, 2)
                     .At(0, screenTop - Theme::topSafeArea - 700)
                     .Active(false);
    emailErrorText = &error.component();
    emailContinueButton = kit::PrimaryButton(create, "Continue", LxLocManager::text("SignIn/continue"), width)
                              .At(0, -screenTop + Theme::bottomSafeArea + 200)
                              .OnClick(tapped(&LandingManager::CheckAndSignUpWithEmail));
}

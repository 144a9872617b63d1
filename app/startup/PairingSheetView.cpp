// Builds the pairing sheet (own code, sharing, partner code, pair button), its three popups
// (code sent, connecting, not found), the confirm-to-connect screen and the paired screen.
#include "app/core/LxLocManager.h"
#include "app/kit/Avatar.h"
#include "app/kit/Buttons.h"
#include "app/kit/Fields.h"
#include "app/kit/Pictures.h"
#include "app/kit/Popup.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/pairing/FinishPairingTriggerEvent.h"
#include "app/pairing/PairingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/ui/Builder.h"

namespace {

using kit::Avatar;
using kit::Card;
using kit::CodeField;
using kit::IconButton;
using kit::kMessageCardInner;
using kit::kMessageCardWidth;
using kit::LinkButton;
using kit::MakeAvatar;
using kit::MessageCard;
using kit::PillButton;
using kit::Popup;
using kit::Text;
// How far down the closed sheet sits. The sheet is as tall as the screen, so this drop has to stay
// larger than the screen height or a strip of it would show.
constexpr float kParkedY = -2500;
constexpr float kFieldWidth = 760;
// Diameter of the photos on the paired screen. The width and the height offset of the names under
// them are worked out from it, so they follow when it changes.
constexpr float kAvatar = 300;
constexpr float kHearts = 400;

}  // namespace

// Builds the screens under root and stores what later code has to reach (fields, buttons, labels,
// whole screens) in members of the manager. Run it before BuildPairingController, which copies
// three of the label handles set here.
void LandingManager::BuildPairingSheet(engine::SceneObject& root) {
    engine::Handle<LandingManager> self(this);
    // Turns a member function into a click callback. The callback holds a handle instead of a bare
    // this, so a click that arrives after the manager is gone finds null and does nothing.
    auto call = [self](void (LandingManager::*fn)()) {
        return [self, fn] {
            if (auto* me = self.Get()) (me->*fn)();
        };
    };

    // The sheet: full screen, parked below it until opened. Under its close button it is one
    // column: the picture and the title, the own code with the two ways to share it, the
    // partner's code and the pair button.
    auto sheet = ui::Image(root, "PairingSheet", Theme::paper)
                     .Size(engine::Screen::width, engine::Screen::height)
                     .Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0)
                     .At(0, kParkedY);
    {
        // The top padding keeps the column clear of the close button. That button's centre is half
        // a tap target below the safe area, so a button one tap target tall ends exactly where the
        // column begins. Change the two together.
        auto& column = sheet.object().AddComponent<engine::VerticalLayoutGroup>();
        column.spacing = Theme::space3;
        column.padding.top = Theme::topSafeArea + Theme::minTapTarget;
        column.childAlignment = engine::TextAnchor::UpperCenter;
    }
    floatingPairing = &sheet.rect();

    // Anchored to the sheet's top left corner and taken out of the layout; otherwise the vertical
    // group would place it as the first row of the column. Adding half a tap target to the page
    // margin puts its left edge, not its centre, on the margin.
    auto close =
        IconButton(sheet, "Close", "close", Theme::ink)
            .Anchor(0, 1)
            .At(Theme::pageMargin + Theme::minTapTarget / 2, -Theme::topSafeArea - Theme::minTapTarget / 2)
            .IgnoreLayout();
    // The close button and the skip link at the bottom of the column share this array, as two ways
    // out of the same sheet.
    skipPairingBtn[0] = close;
    ui::Image(sheet, "Hearts")
        .Sprite(Pictures::Illustration("landing/pairIcons"))
        .PreserveAspect()
        .Size(kHearts, kHearts)
        .Raycast(false);
    Text(sheet, "Title", LxLocManager::text("Pairing/title"), Theme::title, Theme::ink);
    Text(sheet, "Hint", LxLocManager::text("Pairing/hint"), Theme::body, Theme::inkSoft, 2);
    Text(sheet, "MyCodeCaption", LxLocManager::text("Pairing/myCode"), Theme::caption, Theme::inkSoft);
    myCodeInput = CodeField(sheet, "MyCode", true);
    shareMyPairLink = PillButton(sheet, "ShareLink", LxLocManager::text("Pairing/shareLink"), Theme::teal,
                                 kFieldWidth, Theme::secondaryButtonHeight)
                          .OnClick(call(&LandingManager::SharePairingLink));
    shareMyPairCode = PillButton(sheet, "ShareCode", LxLocManager::text("Pairing/shareCode"), Theme::tealDeep,
                                 kFieldWidth, Theme::secondaryButtonHeight)
                          .OnClick(call(&LandingManager::SharePairingCode));

    // The partner's code, with a cover over the field that focuses it while the code is incomplete.
    auto partner =
        ui::Panel(sheet, "PartnerCode")
            .Size(kFieldWidth, Theme::LineHeight(Theme::caption) + Theme::space1 + Theme::textFieldHeight)
            .Vertical(Theme::space1, {}, false, engine::TextAnchor::UpperCenter);
    // The panel is exactly as tall as the caption line, the gap and the field together. The field
    // therefore ends at the panel's bottom edge, which is where the cover below is anchored. Any
    // extra row or spacing has to be added to that sum, or cover and field drift apart.
    PartnerCodeCanvasGroup = &partner.object();
    Text(partner, "Caption", LxLocManager::text("Pairing/partnerCode"), Theme::caption, Theme::inkSoft)
        .Width(kFieldWidth);
    auto field = CodeField(partner, "PartnerInput", false);
    myPartnerInput = field;
    // Runs on each change of the field. The new text is dropped, so the check has to read the code
    // for itself. The call helper doesn't fit here because its callbacks take no argument.
    field.OnValueChanged([self](std::string) {
        if (auto* me = self.Get()) me->CheckingPartnerCodeInput();
    });
    // The cover lies over the field, apart from the column.
    auto cover = ui::Button(partner, "SelectPartnerCode")
                     .Size(kFieldWidth, Theme::textFieldHeight)
                     .Anchor(0.5f, 0)
                     .Pivot(0.5f, 0)
                     .At(0, 0)
                     .IgnoreLayout();
    // Only the colour is made transparent. The graphic itself stays, so that the cover remains a
    // touch target while the field shows through.
    cover->targetGraphic->color = engine::Color(1, 1, 1, 0);
    selectPartnerCodeInputBTN = cover;

    // Not interactable until the partner's code is complete.
    auto pair = PillButton(sheet, "PairButton", LxLocManager::text("Pairing/pair"), Theme::teal, kFieldWidth,
                           Theme::primaryButtonHeight)
                    .Interactable(false);
    // Two members refer to the one pair button, one to the button and one to its scene object.
    // Replacing the button means setting both.
    paringBtn = pair;
    PairingButton = &pair.object();
    skipPairingBtn[1] = LinkButton(sheet, "Skip", LxLocManager::text("Pairing/skip"), Theme::tealText);
    // Closed means both parked and inactive, so opening the sheet takes activating it as well as
    // moving it up.
    sheet.object().SetActive(false);

    // Shown when the sheet opens right after sign-up, for apps built to connect at once.
    auto confirm = ui::Image(root, "ConfirmPair", Theme::paper).Stretch();
    Text(confirm, "Title", LxLocManager::text("Pairing/confirmTitle"), Theme::title, Theme::ink).At(0, 200);
    ConfirmPairCanvasGroup = &confirm.object();
    // It fills its parent with the paper colour, so it has to start inactive or it would cover the
    // sheet.
    confirm.object().SetActive(false);

    // Code sent: the partner types it on their phone; this one learns of it by polling.
    auto sent = Popup(root, "PopupCodeSent");
    PopupCodeSent = &sent.object();
    auto& sentCard = MessageCard(sent, LxLocManager::text("Pairing/codeSentTitle"), Theme::ink,
                                 LxLocManager::text("Pairing/codeSentBody"));
    // Both buttons of this popup lead to the same handler, so the choice between them makes no
    // difference to what follows.
    goHomeCodeSent[0] = PillButton(sentCard, "GoHome", LxLocManager::text("Pairing/goHome"), Theme::teal,
                                   kMessageCardInner, Theme::primaryButtonHeight)
                            .At(0, -120)
                            .OnClick(call(&LandingManager::GoHomeCodeSent));
    goHomeCodeSent[1] = LinkButton(sentCard, "Later", LxLocManager::text("Pairing/later"))
                            .At(0, -270)
                            .OnClick(call(&LandingManager::GoHomeCodeSent));

    // Connecting: the join is running.
    auto connecting = Popup(root, "PopupConnecting");
    PopupConnecting = &connecting.object();
    auto& connectingCard = Card(connecting, kMessageCardWidth);
    ui::Image(connectingCard, "Hearts")
        .Sprite(Pictures::Illustration("landing/pairingPopupHearts"))
        .PreserveAspect()
        .Size(280, 280)
        .At(0, 180)
        .Raycast(false);
    pairingConnectingText = Text(connectingCard, "Connecting", LxLocManager::text("Pairing/connecting"),
                                 Theme::heading, Theme::ink)
                                .Width(kMessageCardInner)
                                .At(0, -20);
    // Sits at the same spot as the connecting text, so the two must not be visible together.
    connectedText = Text(connectingCard, "Connected", LxLocManager::text("Pairing/connected"), Theme::heading,
                         Theme::teal)
                        .Width(kMessageCardInner)
                        .At(0, -20);
    // Hidden through alpha and not by disabling the label, because the Connected state fades it in
    // by writing alpha alone. The same goes for the question below.
    connectedText->color.a = 0;
    areYouText =
        Text(connectingCard, "AreYou", LxLocManager::text("Pairing/areYouReady"), Theme::body, Theme::inkSoft)
            .Width(kMessageCardInner)
            .At(0, -110);
    areYouText->color.a = 0;
    pairingCTAText =
        Text(connectingCard, "Cta", LxLocManager::text("Pairing/wait"), Theme::caption, Theme::mistText)
            .Width(kMessageCardInner)
            .At(0, -250);

    // Not found: the code matches no partner.
    auto failed = Popup(root, "PopupPairingFaild");
    PopupPairingFaild = &failed.object();
    auto& failedCard = MessageCard(failed, LxLocManager::text("Pairing/notFoundTitle"), Theme::alertText,
                                   LxLocManager::text("Pairing/notFoundBody"));
    tryAgainPairingBtn = PillButton(failedCard, "TryAgain", LxLocManager::text("Pairing/tryAgain"),
                                    Theme::teal, kMessageCardInner, Theme::primaryButtonHeight)
                             .At(0, -170)
                             .OnClick(call(&LandingManager::TryAgainToPairing));

    // The paired screen: both photos (or initials on a blank), both names, and the way on.
    auto finish = ui::Image(root, "FinishPair", Theme::paper).Stretch();
    FinishPairCanvasGroup = &finish.object();
    ui::Image(finish, "Hearts")
        .Sprite(Pictures::Illustration("landing/pairedPopupHearts"))
        .PreserveAspect()
        .Size(600, 600)
        .At(0, 640)
        .Raycast(false);
    Text(finish, "Title", LxLocManager::text("Pairing/pairedTitle"), Theme::display, Theme::ink).At(0, 260);
    // One row per person. The pointers lead to the manager's own handle members, so a single loop
    // body can fill either person's set.
    struct Side {
        const char* name;
        float x;
        engine::Color color;
        engine::Handle<engine::Image>* photo;
        engine::Handle<engine::SceneObject>* blank;
        engine::Handle<engine::Label>* initial;
        engine::Handle<engine::Label>* label;
    };
    for (const Side& s :
         {Side{"Me", -220, Theme::me, &finishPairedMyProfileImg, &blankProfilePicFinishPairObj,
               &myShortNameTmp, &finishPairedMyNameTmp},
          Side{"Partner", 220, Theme::partner, &finishPairedPartnerProfileImg,
               &blankPartnerProfilePicFinishPairObj, &partnerShortNameTmp, &finishPairedPartnerNameTmp}}) {
        // With centres at -220 and 220 and a width of 300, the photos span -370 to -70 and 70 to
        // 370, leaving 140 between them. Their lower edge is at -80 - 150 = -230, and the name
        // goes one gap and half a line below that. Names are 300 plus two space4 wide with centres
        // 440 apart, so they would overlap if space4 went above 70.
        auto avatar = MakeAvatar(finish, s.name, kAvatar, s.color, s.x, -80);
        *s.blank = avatar.blank;
        *s.initial = avatar.initial;
        *s.photo = avatar.photo;
        *s.label = Text(finish, std::string(s.name) + "Name", "", Theme::heading, Theme::ink)
                       .Width(kAvatar + 2 * Theme::space4)
                       .Ellipsis()
                       .At(s.x, -80 - kAvatar / 2 - Theme::space3 - Theme::LineHeight(Theme::heading) / 2);
    }
    // The offset is to the button's centre, so half its height is added to keep its lower edge
    // above the bottom safe area.
    closeCompletePairedBtn =
        PillButton(finish, "StartPlaying", LxLocManager::text("Pairing/startPlaying"), Theme::teal,
                   kFieldWidth, Theme::primaryButtonHeight)
            .Anchor(0.5f, 0)
            .At(0, Theme::bottomSafeArea + Theme::space6 + Theme::primaryButtonHeight / 2);
    finish.object().SetActive(false);
}

// Puts the pairing logic, its event component and the animator on one object and describes the
// popup's animation as states. Nothing here starts it: the states change through the two named
// triggers at the end.
void LandingManager::BuildPairingController(engine::SceneObject& root) {
    auto& object = root.CreateChild("Pairing");
    auto& pairing = object.AddComponent<PairingManager>();
    object.AddComponent<FinishPairingTriggerEvent>();
    auto& anim = object.AddComponent<engine::Animator>();
    pairing.pairingAnim = &anim;
    // The label handles are copied, so the animation callbacks don't depend on the landing
    // manager. Copies taken before the labels exist would stay empty, and the callbacks would then
    // quietly do nothing.
    engine::Handle<engine::Label> connecting = pairingConnectingText;
    engine::Handle<engine::Label> connected = connectedText;
    engine::Handle<engine::Label> question = areYouText;
    // Makes a curve target that writes the curve's value into a label's alpha, looking the label
    // up again each time in case it has been destroyed.
    auto alpha = [](engine::Handle<engine::Label> label) {
        return [label](float a) {
            if (auto* l = label.Get()) l->color.a = a;
        };
    };
    // Rests here without curves or events until a trigger comes. In Connected, the first text is
    // full at 0.4, the question fades in from 0.2 to 0.6, and the call to action changes just as
    // the question is full. That leaves 0.6 to read it before the closing events at 1.2.
    anim.AddState("Waiting", 0);
    // The connecting text gives way to "connected" and the question, then the paired screen.
    anim.AddState("Connected", 1.2)
        .OnEnter([connecting] {
            // Done on entry, before the first fade begins, since the connected text appears in the
            // same place.
            if (auto* l = connecting.Get()) l->enabled = false;
        })
        .AddCurve(alpha(connected), {{0, 0}, {0.4, 1}})
        .AddCurve(alpha(question), {{0.2, 0}, {0.6, 1}})
        .AddEvent(0.6, "ChangeCTAText")
        .AddEvent(1.2, "FinishPair")
        .AddEvent(1.2, "FinishPairingEvent")
        .Then("Paired");
    // Entered when Connected has run its 1.2, the time its last two events also carry. Changing
    // that length means moving those events with it.
    anim.AddState("Paired", 0);
    // A brief pass-through state: it fires its event at once and falls back to Waiting after 0.05,
    // ready for another attempt.
    anim.AddState("Again", 0.05).AddEvent(0, "DoItAgain").Then("Waiting");
    // The star stands for whichever state is current, so both triggers work at any point of the
    // sequence, even halfway through Connected. The trigger strings must match the ones set on the
    // animator exactly, as the compiler can't check them.
    anim.AddTransition("*", "pairing_connected", "Connected");
    anim.AddTransition("*", "repairing", "Again");
}

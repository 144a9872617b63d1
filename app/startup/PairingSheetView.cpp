// Builds the pairing sheet (own code, sharing, partner code, pair button), its three popups
// (code sent, connecting, not found), the confirm-to-connect screen and the paired screen.
#include "app/core/LxLocManager.h"
#include "app/core/Theme.h"
#include "app/startup/LandingManager.h"
#include "app/startup/PairingViewParts.h"
#include "app/startup/Pictures.h"
#include "engine/ui/Builder.h"

namespace {

using namespace PairingViewParts;
constexpr float kParkedY = -2500;
constexpr float kFieldWidth = 760;
constexpr float kAvatar = 300;
constexpr float kCard = 760;
constexpr float kCardInner = kCard - 2 * Theme::cardPadding;

}  // namespace

void LandingManager::BuildPairingSheet(engine::SceneObject& root) {
    engine::Handle<LandingManager> self(this);
    auto call = [self](void (LandingManager::*fn)()) {
        return [self, fn] {
            if (auto* me = self.Get()) (me->*fn)();
        };
    };

    // The sheet: full screen, parked below it until opened.
    auto sheet =
        ui::Image(root, "PairingSheet", Theme::paper).Size(engine::Screen::width, engine::Screen::height);
    sheet->SetCornerRadius(0);
    sheet.Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0).At(0, kParkedY);
    floatingPairing = &sheet.rect();
    sheet.object().SetActive(false);

    float y = engine::Screen::height / 2 - Theme::topSafeArea - Theme::minTapTarget / 2;
    skipPairingBtn[0] = IconButton(sheet, "Close", "close", Theme::ink)
                            .At(-engine::Screen::width / 2 + Theme::pageMargin + Theme::minTapTarget / 2, y);
    y -= Theme::minTapTarget / 2 + Theme::space2 + 200;
    ui::Image(sheet, "Hearts")
        .Sprite(Pictures::Illustration("landing/pairIcons"))
        .PreserveAspect()
        .Size(400, 400)
        .At(0, y)
        .Raycast(false);
    y -= 200 + Theme::space4;
    Text(sheet, "Title", LxLocManager::text("Pairing/title"), Theme::title, Theme::ink).At(0, y);
    y -= Theme::title.lineHeight() + Theme::space1;
    Text(sheet, "Hint", LxLocManager::text("Pairing/hint"), Theme::body, Theme::inkSoft)
        .Height(2 * Theme::body.lineHeight())
        .Wrap()
        .At(0, y - Theme::body.lineHeight() / 2);
    y -= 2 * Theme::body.lineHeight() + Theme::space4;

    Text(sheet, "MyCodeCaption", LxLocManager::text("Pairing/myCode"), Theme::caption, Theme::inkSoft)
        .At(0, y);
    y -= Theme::caption.lineHeight() / 2 + Theme::space1 + Theme::textFieldHeight / 2;
    myCodeInput = CodeField(sheet, "MyCode", true).At(0, y);
    y -= Theme::textFieldHeight / 2 + Theme::space3 + Theme::secondaryButtonHeight / 2;
    const float halfRow = (kFieldWidth - Theme::space2) / 2;
    shareMyPairLink = PillButton(sheet, "ShareLink", LxLocManager::text("Pairing/shareLink"), Theme::teal,
                                 halfRow, Theme::secondaryButtonHeight)
                          .At(-(halfRow + Theme::space2) / 2, y)
                          .OnClick(call(&LandingManager::SharePairingLink));
    shareMyPairCode = PillButton(sheet, "ShareCode", LxLocManager::text("Pairing/shareCode"), Theme::tealDeep,
                                 halfRow, Theme::secondaryButtonHeight)
                          .At((halfRow + Theme::space2) / 2, y)
                          .OnClick(call(&LandingManager::SharePairingCode));
    y -= Theme::secondaryButtonHeight / 2 + Theme::space6;

    // The partner's code, with a cover over the field that focuses it while the code is incomplete.
    auto partner =
        ui::Panel(sheet, "PartnerCode")
            .Size(kFieldWidth, Theme::caption.lineHeight() + Theme::space1 + Theme::textFieldHeight)
            .At(0, y - (Theme::caption.lineHeight() + Theme::space1 + Theme::textFieldHeight) / 2);
    PartnerCodeCanvasGroup = &partner.object();
    Text(partner, "Caption", LxLocManager::text("Pairing/partnerCode"), Theme::caption, Theme::inkSoft)
        .Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, 0);
    auto field = CodeField(partner, "PartnerInput", false).Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0);
    myPartnerInput = field;
    field.OnValueChanged([self](std::string) {
        if (auto* me = self.Get()) me->CheckingPartnerCodeInput();
    });
    auto cover = ui::Button(partner, "SelectPartnerCode")
                     .Size(kFieldWidth, Theme::textFieldHeight)
                     .Anchor(0.5f, 0)
                     .Pivot(0.5f, 0)
                     .At(0, 0);
    cover->targetGraphic->color = engine::Color(1, 1, 1, 0);
    selectPartnerCodeInputBTN = cover;
    y -= Theme::caption.lineHeight() + Theme::space1 + Theme::textFieldHeight + Theme::space4 +
         Theme::primaryButtonHeight / 2;

    auto pair = PillButton(sheet, "PairButton", LxLocManager::text("Pairing/pair"), Theme::teal, kFieldWidth,
                           Theme::primaryButtonHeight)
                    .At(0, y);
    paringBtn = pair;
    PairingButton = &pair.object();
    y -= Theme::primaryButtonHeight / 2 + Theme::space2 + Theme::secondaryButtonHeight / 2;
    skipPairingBtn[1] = LinkButton(sheet, "Skip", LxLocManager::text("Pairing/skip")).At(0, y);

    // Shown when the sheet opens right after sign-up, for apps built to connect at once.
    auto confirm = ui::Image(root, "ConfirmPair", Theme::paper).Stretch();
    Text(confirm, "Title", LxLocManager::text("Pairing/confirmTitle"), Theme::title, Theme::ink).At(0, 200);
    ConfirmPairCanvasGroup = &confirm.object();
    confirm.object().SetActive(false);

    // Code sent: the partner types it on their phone; this one learns of it by polling.
    auto sent = Popup(root, "PopupCodeSent");
    PopupCodeSent = &sent.object();
    auto& sentCard = Card(sent, 760);
    Text(sentCard, "Title", LxLocManager::text("Pairing/codeSentTitle"), Theme::heading, Theme::ink)
        .Width(kCardInner)
        .At(0, 250);
    Text(sentCard, "Body", LxLocManager::text("Pairing/codeSentBody"), Theme::body, Theme::inkSoft)
        .Width(kCardInner)
        .Height(3 * Theme::body.lineHeight())
        .Wrap()
        .At(0, 90);
    goHomeCodeSent[0] = PillButton(sentCard, "GoHome", LxLocManager::text("Pairing/goHome"), Theme::teal,
                                   760 - 2 * Theme::cardPadding, Theme::primaryButtonHeight)
                            .At(0, -120)
                            .OnClick(call(&LandingManager::GoHomeCodeSent));
    goHomeCodeSent[1] = LinkButton(sentCard, "Later", LxLocManager::text("Pairing/later"))
                            .At(0, -270)
                            .OnClick(call(&LandingManager::GoHomeCodeSent));

    // Connecting: the join is running.
    auto connecting = Popup(root, "PopupConnecting");
    PopupConnecting = &connecting.object();
    auto& connectingCard = Card(connecting, 760);
    ui::Image(connectingCard, "Hearts")
        .Sprite(Pictures::Illustration("landing/pairingPopupHearts"))
        .PreserveAspect()
        .Size(280, 280)
        .At(0, 180)
        .Raycast(false);
    pairingConnectingText = Text(connectingCard, "Connecting", LxLocManager::text("Pairing/connecting"),
                                 Theme::heading, Theme::ink)
                                .Width(kCardInner)
                                .At(0, -20);
    connectedText = Text(connectingCard, "Connected", LxLocManager::text("Pairing/connected"), Theme::heading,
                         Theme::teal)
                        .Width(kCardInner)
                        .At(0, -20);
    connectedText->color.a = 0;
    areYouText =
        Text(connectingCard, "AreYou", LxLocManager::text("Pairing/areYouReady"), Theme::body, Theme::inkSoft)
            .Width(kCardInner)
            .At(0, -110);
    areYouText->color.a = 0;
    pairingCTAText =
        Text(connectingCard, "Cta", LxLocManager::text("Pairing/wait"), Theme::caption, Theme::mist)
            .Width(kCardInner)
            .At(0, -250);

    // Not found: the code matches no partner.
    auto failed = Popup(root, "PopupPairingFaild");
    PopupPairingFaild = &failed.object();
    auto& failedCard = Card(failed, 760);
    Text(failedCard, "Title", LxLocManager::text("Pairing/notFoundTitle"), Theme::heading, Theme::alert)
        .Width(kCardInner)
        .At(0, 250);
    Text(failedCard, "Body", LxLocManager::text("Pairing/notFoundBody"), Theme::body, Theme::inkSoft)
        .Width(kCardInner)
        .Height(3 * Theme::body.lineHeight())
        .Wrap()
        .At(0, 90);
    tryAgainPairingBtn = PillButton(failedCard, "TryAgain", LxLocManager::text("Pairing/tryAgain"),
                                    Theme::teal, 760 - 2 * Theme::cardPadding, Theme::primaryButtonHeight)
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
        auto avatar = MakeAvatar(finish, s.name, kAvatar, s.color, s.x, -80);
        *s.blank = avatar.blank;
        *s.initial = avatar.initial;
        *s.photo = avatar.photo;
        *s.label = Text(finish, std::string(s.name) + "Name", "", Theme::heading, Theme::ink)
                       .Width(kAvatar + 2 * Theme::space4)
                       .Ellipsis()
                       .At(s.x, -80 - kAvatar / 2 - Theme::space3 - Theme::heading.lineHeight() / 2);
    }
    closeCompletePairedBtn =
        PillButton(finish, "StartPlaying", LxLocManager::text("Pairing/startPlaying"), Theme::teal,
                   kFieldWidth, Theme::primaryButtonHeight)
            .Anchor(0.5f, 0)
            .At(0, Theme::bottomSafeArea + Theme::space6 + Theme::primaryButtonHeight / 2);
    finish.object().SetActive(false);
}

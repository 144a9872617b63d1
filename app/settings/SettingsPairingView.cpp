// Builds the settings page's add-partner panel (own code with a copy button, the partner's code,
// the confirm button and the not-found panel), the copied-code popup and the paired panel.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/settings/SettingsPageManager.h"
#include "app/kit/Avatar.h"
#include "app/kit/Buttons.h"
#include "app/kit/Fields.h"
#include "app/kit/Popup.h"
#include "app/kit/Text.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

namespace {

using kit::Text;
using kit::PillButton;
using kit::IconButton;
using kit::CodeField;
using kit::Popup;
using kit::MakeAvatar;
using kit::Avatar;
// Shared by the buttons, the tap cover, the not-found panel and the toast, so that they line up in
// one column.
constexpr float kWidth = 760;
constexpr float kAvatar = 260;

}  // namespace

// Adds three separate children to root: the add-partner panel, the toast and the paired panel.
// Each is left inactive, and its object or alpha group is kept in a field so it can be shown
// later.
void SettingsPageManager::BuildPairingPanels(engine::SceneObject& root) {
    engine::Handle<SettingsPageManager> self(this);
    auto call = [self](void (SettingsPageManager::*fn)()) {
        return [self, fn] {
            if (auto* me = self.Get()) (me->*fn)();
        };
    };
    // The upper limit for content, measured from the screen's centre.
    const float top = engine::Screen::height / 2 - Theme::topSafeArea;

    // Alpha gives the panel the group that the next statement fetches, so it has to stay in this
    // chain.
    auto panel = ui::Image(root, "AddPartner", Theme::paper).Stretch().Alpha(1);
    addPartnerCanvasGroup = panel.object().GetComponent<engine::AlphaGroup>();
    // Half a tap target is added on both axes because the position is the button's centre; its tap
    // area then starts at the page margin and just under the safe area.
    backFromAddPartner = IconButton(panel, "Back", "back", Theme::ink)
                             .At(-engine::Screen::width / 2 + Theme::pageMargin + Theme::minTapTarget / 2,
                                 top - Theme::minTapTarget / 2)
                             .OnClick(call(&SettingsPageManager::BackFromAddPartner));
    float y = top - Theme::minTapTarget - Theme::space4 - Theme::LineHeight(Theme::title) / 2;
    Text(panel, "Title", LxLocManager::text("Pairing/addPartner"), Theme::title, Theme::ink).At(0, y);
    // The steps to the two captions leave out the caption's own half height, so the clear space
    // above each is space6 less half a caption line.
    y -= Theme::LineHeight(Theme::title) / 2 + Theme::space6;
    Text(panel, "MyCodeCaption", LxLocManager::text("Pairing/myCode"), Theme::caption, Theme::inkSoft)
        .At(0, y);
    y -= Theme::LineHeight(Theme::caption) / 2 + Theme::space1 + Theme::textFieldHeight / 2;
    myCodeInput = CodeField(panel, "MyCode", true).At(0, y);
    y -= Theme::textFieldHeight / 2 + Theme::space2 + Theme::secondaryButtonHeight / 2;
    copyMyCodeBtn = PillButton(panel, "CopyCode", LxLocManager::text("Pairing/copyCode"), Theme::tealDeep,
                               kWidth, Theme::secondaryButtonHeight)
                        .At(0, y)
                        .OnClick(call(&SettingsPageManager::CopyPairedID));
    y -= Theme::secondaryButtonHeight / 2 + Theme::space6;
    Text(panel, "PartnerCaption", LxLocManager::text("Pairing/partnerCode"), Theme::caption, Theme::inkSoft)
        .At(0, y);
    y -= Theme::LineHeight(Theme::caption) / 2 + Theme::space1 + Theme::textFieldHeight / 2;
    auto field = CodeField(panel, "PartnerCode", false).At(0, y);
    partnerCodeInput = field;
    // The new text is ignored here, as the check takes no argument.
    field.OnValueChanged([self](std::string) {
        if (auto* me = self.Get()) me->CheckingPartnerCodeInput();
    });
    // Lies exactly over the partner's code field and is made after it, so a tap there goes to
    // SelectPartnerCode first.
    auto cover = ui::Button(panel, "SelectPartnerCode").Size(kWidth, Theme::textFieldHeight).At(0, y);
    // Zero alpha hides the button but keeps its graphic, which gives it an area to tap.
    cover->targetGraphic->color = engine::Color(1, 1, 1, 0);
    cover.OnClick(call(&SettingsPageManager::SelectPartnerCode));
    selectPartnerInputBtn = cover;
    y -= Theme::textFieldHeight / 2 + Theme::space4 + Theme::primaryButtonHeight / 2;
    // Starts hidden, yet y still moves past it below, so showing it shifts nothing else.
    confirmAddPartnerBtn = PillButton(panel, "Confirm", LxLocManager::text("Pairing/pair"), Theme::teal,
                                      kWidth, Theme::primaryButtonHeight)
                               .At(0, y)
                               .OnClick(call(&SettingsPageManager::Pairing))
                               .Active(false);
    // The not-found panel is two heading lines tall, so one whole line is its half height, and its
    // top edge lands space4 below the button.
    y -= Theme::primaryButtonHeight / 2 + Theme::space4 + Theme::LineHeight(Theme::heading);
    auto notFound = ui::Panel(panel, "NotFound").Size(kWidth, 2 * Theme::LineHeight(Theme::heading)).At(0, y);
    Text(notFound, "Title", LxLocManager::text("Pairing/notFoundTitle"), Theme::heading, Theme::alertText)
        .At(0, Theme::LineHeight(Theme::heading) / 2);
    Text(notFound, "Body", LxLocManager::text("Pairing/notFoundBody"), Theme::caption, Theme::inkSoft)
        .At(0, -Theme::LineHeight(Theme::heading) / 2);
    notFoundCodePanel = &notFound.object();
    // Has its own inactive flag besides the panel's, so opening the panel does not bring up the
    // message as well.
    notFound.object().SetActive(false);
    // The alpha group stays at 1, so activating the panel is enough to make it visible.
    panel.object().SetActive(false);

    // The copied-code toast, above the bottom of the screen.
    auto toast = ui::Image(root, "CopiedCode", Theme::tealDeep)
                     .Size(kWidth, Theme::secondaryButtonHeight)
                     .Radius(Theme::PillRadius(Theme::secondaryButtonHeight))
                     .At(0, -engine::Screen::height / 2 + Theme::bottomSafeArea + Theme::bottomBarHeight +
                                Theme::space6)
                     .Raycast(false)
                     .Alpha(0, false, false);
    Text(toast, "Text", LxLocManager::text("Pairing/copied"), Theme::label, Theme::white).Stretch();
    copyPairIdPopupObj = &toast.object();
    // The toast starts both inactive and at alpha 0, so showing it takes the object as well as the
    // group.
    copyPairIdCanvasGroup = toast.object().GetComponent<engine::AlphaGroup>();
    toast.object().SetActive(false);

    // The paired panel: both avatars, the message naming both, and a close button.
    auto finish = ui::Image(root, "FinishPairing", Theme::paper).Stretch();
    // Unlike addPartnerCanvasGroup, this field gets the panel's object, not an alpha group: the
    // panel is shown and hidden by its active state.
    FinishPairingCanvasGroup = &finish.object();
    ui::Image(finish, "Hearts")
        .Sprite(Pictures::Illustration("landing/pairedPopupHearts"))
        .PreserveAspect()
        .Size(520, 520)
        .At(0, 620)
        .Raycast(false);
    Text(finish, "Title", LxLocManager::text("Pairing/pairedTitle"), Theme::display, Theme::ink).At(0, 260);
    // With centres at -200 and 200 and a size of 260, the inner edges are at -70 and 70, leaving
    // 140 between the avatars.
    auto me = MakeAvatar(finish, "Me", kAvatar, Theme::me, -200, -40);
    auto partner = MakeAvatar(finish, "Partner", kAvatar, Theme::partner, 200, -40);
    // The photo, the blank picture and the initial are kept separately for each person, so each
    // can be set on its own.
    finishPairMyProfileImg = me.photo;
    blankProfilePicFinishPairObj = me.blank;
    myShortNameFinishPairTmp = me.initial;
    finishPairMyPartnerImg = partner.photo;
    blankPartnerProfilePicFinishPairObj = partner.blank;
    partnerShortNameFinishPairTmp = partner.initial;
    // The avatars end at -40 - 130 = -170. Going down by space4 and half of the three-line box
    // puts the top of the box space4 below them. The text stays empty until both names are known.
    finishPairTmp = Text(finish, "Message", "", Theme::body, Theme::inkSoft)
                        .Height(3 * Theme::LineHeight(Theme::body))
                        .Wrap()
                        .At(0, -40 - kAvatar / 2 - Theme::space4 - 1.5f * Theme::LineHeight(Theme::body));
    // Anchored to the bottom edge, so y counts up from there and not from the centre as in the
    // rest of this panel.
    closePairingBtn = PillButton(finish, "Close", LxLocManager::text("Pairing/close"), Theme::teal, kWidth,
                                 Theme::primaryButtonHeight)
                          .Anchor(0.5f, 0)
                          .At(0, Theme::bottomSafeArea + Theme::space6 + Theme::primaryButtonHeight / 2);
    finish.object().SetActive(false);
}

// Builds the settings page: its title, the partner card (add a partner, or the partner's name
// with the unpair button), the unpair confirmation and the pairing panels.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/settings/SettingsPageManager.h"
#include "app/kit/Avatar.h"
#include "app/kit/Buttons.h"
#include "app/kit/Fields.h"
#include "app/kit/Popup.h"
#include "app/kit/Text.h"
#include "engine/ui/Builder.h"

namespace {

using kit::Text;
using kit::PillButton;
using kit::LinkButton;
using kit::Popup;
using kit::MessageCard;
using kit::Avatar;
using kit::kMessageCardInner;
// Adds up the card's parts from top to bottom, with only one button counted because the two
// partner buttons share a slot. The offsets in BuildPage use the same parts, so a row added there
// must be added here too.
const float kCardHeight = 2 * Theme::cardPadding + Theme::LineHeight(Theme::heading) + Theme::space1 +
                              Theme::LineHeight(Theme::body) + Theme::space4 + Theme::primaryButtonHeight;

}  // namespace

// Puts the manager component on the page object itself, then fills that component's fields as the
// widgets are made.
engine::SceneObject& SettingsPageManager::BuildPage(engine::SceneObject& parent) {
    auto page = ui::Image(parent, "SettingsPage", Theme::paper).Stretch();
    auto& self = page.object().AddComponent<SettingsPageManager>();
    // The click callbacks hold a handle instead of the reference, so a tap that arrives after the
    // component is gone finds null and does nothing.
    engine::Handle<SettingsPageManager> handle(&self);
    auto call = [handle](void (SettingsPageManager::*fn)()) {
        return [handle, fn] {
            if (auto* me = handle.Get()) (me->*fn)();
        };
    };
    const float width = engine::Screen::width - 2 * Theme::pageMargin;
    const float inner = width - 2 * Theme::cardPadding;
    // Positions count from the screen's centre, upwards positive, and y is the centre of the
    // current element. Each step down therefore takes half of the element above, the gap, and half
    // of the one below.
    float y = engine::Screen::height / 2 - Theme::topSafeArea - Theme::LineHeight(Theme::title) / 2;
    Text(page, "Title", LxLocManager::text("Nav/settings"), Theme::title, Theme::ink).At(0, y);
    y -= Theme::LineHeight(Theme::title) / 2 + Theme::space4 + kCardHeight / 2;

    auto card = ui::Image(page, "PartnerCard", Theme::white)
                    .Size(width, kCardHeight)
                    .Radius(Theme::cardRadius)
                    .Border(3, Theme::line)  // a white card on the page needs its edge
                    .At(0, y)
                    .Raycast(false);
    // Inside the card the origin is the card's own centre, so its top edge is at kCardHeight / 2.
    float cy = kCardHeight / 2 - Theme::cardPadding - Theme::LineHeight(Theme::heading) / 2;
    Text(card, "Heading", LxLocManager::text("Pairing/yourPartner"), Theme::heading, Theme::tealDeep)
        .Width(inner)
        .At(0, cy);
    cy -= Theme::LineHeight(Theme::heading) / 2 + Theme::space1 + Theme::LineHeight(Theme::body) / 2;
    self.partnerNameText = Text(card, "PartnerName", "", Theme::body, Theme::inkSoft).Width(inner).At(0, cy);
    // Measured up from the bottom edge. Since kCardHeight is the sum of the same parts, exactly
    // space4 remains between the name line and the button.
    const float buttonY = -kCardHeight / 2 + Theme::cardPadding + Theme::primaryButtonHeight / 2;
    self.addPartnerBtn = &PillButton(card, "AddPartner", LxLocManager::text("Pairing/addPartner"), Theme::teal,
                                     inner, Theme::primaryButtonHeight)
                              .At(0, buttonY)
                              .OnClick(call(&SettingsPageManager::OpenAddPartner))
                              .object();
    // Takes the same position and size as the add button, so the two must not be active together.
    self.unpairBtn = &PillButton(card, "Unpair", LxLocManager::text("Pairing/unpair"), Theme::alert, inner,
                                 Theme::primaryButtonHeight)
                          .At(0, buttonY)
                          .OnClick(call(&SettingsPageManager::AskUnpair))
                          .object();

    // Unpairing ends the couple on both phones, so it is asked first.
    auto confirm = Popup(page, "UnpairConfirm");
    self.unpairConfirmPopup = &confirm.object();
    auto& confirmCard = MessageCard(confirm, LxLocManager::text("Pairing/unpairTitle"), Theme::ink,
                                    LxLocManager::text("Pairing/unpairBody"));
    // The card's unpair button only asks; this one leads on to ConfirmUnpairOnce. Cancel sits 150
    // units lower, centre to centre.
    self.confirmUnpairButton = PillButton(confirmCard, "Confirm", LxLocManager::text("Pairing/unpair"),
                                          Theme::alert, kMessageCardInner, Theme::primaryButtonHeight)
                                   .At(0, -120)
                                   .OnClick(call(&SettingsPageManager::ConfirmUnpairOnce));
    self.cancelUnpairButton = LinkButton(confirmCard, "Cancel", LxLocManager::text("Pairing/cancel"))
                                  .At(0, -270)
                                  .OnClick(call(&SettingsPageManager::CancelUnpair));

    // Fills the remaining fields of the same component, so the page is complete only after this
    // call.
    self.BuildPairingPanels(page.object());
    return page.object();
}

// The message popup's screen: the page behind dimmed, a centred card with the message (up to four
// lines) and the button at its foot.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/home/ClosePopUp.h"
#include "app/kit/Buttons.h"
#include "app/kit/Text.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kCardWidth = 900;
// The width left for the message and the button once the padding is taken off both sides.
constexpr float kInner = kCardWidth - 2 * Theme::cardPadding;
constexpr int kMessageLines = 4;
constexpr float kMessageHeight = kMessageLines * Theme::body.size * Theme::lineHeightFactor;
// From top to bottom: padding, message, gap, button, padding. The offsets in Build rely on this
// sum, so a new element in the card needs its height added here.
constexpr float kCardHeight =
    2 * Theme::cardPadding + kMessageHeight + Theme::space4 + Theme::primaryButtonHeight;

}  // namespace

ClosePopUp& ClosePopUp::Build(engine::SceneObject& parent) {
    auto root = ui::Image(parent, "ClosePopUp", engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch();
    auto& popup = root.object().AddComponent<ClosePopUp>();
    auto card = ui::Image(root, "Card", Theme::paper).Size(kCardWidth, kCardHeight).Radius(Theme::cardRadius);
    // Offsets run from the card's centre, upwards positive. Half the card height less the padding
    // is the message's top edge; half its own height further down is its centre.
    popup.myMessageText = kit::Text(card, "Message", "", Theme::body, Theme::ink, kMessageLines)
                              .At(0, kCardHeight / 2 - Theme::cardPadding - kMessageHeight / 2)
                              .Size(kInner, kMessageHeight)
                              .component();
    // The same reckoning from the bottom edge, so the button rests on the lower padding.
    auto button = kit::PrimaryButton(card, "CloseButton", LxLocManager::text("Home/ok"), kInner)
                      .At(0, -kCardHeight / 2 + Theme::cardPadding + Theme::primaryButtonHeight / 2);
    // Start reads this handle to attach the click, so it must be set before Start runs.
    popup.closeButton = &button.component();
    return popup;
}

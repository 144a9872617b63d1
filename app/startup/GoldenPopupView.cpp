// The golden milestone popup: the couple reached a new level. It shows the level's golden badge,
// its number and a button that closes it.
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/kit/Buttons.h"
#include "app/kit/Pictures.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

namespace {

// The text offsets further down are fixed numbers measured from the card's top, so they have to be
// checked again when the height or the badge size changes.
constexpr float kCardWidth = 900, kCardHeight = 1360, kBadgeSize = 420;

// Changes only the first occurrence, and returns the text as it was when there is none.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// Leaves the popup inactive and at alpha 0; OpenGoldenPopup fills in the level and undoes both.
void LandingManager::BuildGoldenPopup(engine::SceneObject& root) {
    engine::Handle<LandingManager> self(this);
    // Icons that are already set are kept. Otherwise each entry of coupleLevels gets the same
    // three pictures, so coupleLevels must be filled before this runs: the badge below takes the
    // first icon.
    if (coupleLevelIcon.empty()) {
        // One golden badge for every level until the design gives each its own.
        auto golden = Pictures::Icon("trophy", kBadgeSize, Theme::lime);
        auto inside = Pictures::Icon("star", kBadgeSize, Theme::coral);
        auto outside = Pictures::Icon("heart", Theme::iconSize, Theme::coral);
        coupleLevelIcon.assign(coupleLevels.size(), CoupleLevelIcon{golden, inside, outside});
    }
    auto popup = ui::Image(root, "GoldenPopup", engine::Color(0, 0, 0, Theme::sheetDimAlpha))
                     .Stretch()
                     .Alpha(0)
                     .Active(false);
    goldenPopup = &popup.object();
    auto card =
        ui::Image(popup, "Card", Theme::paper).Size(kCardWidth, kCardHeight).Radius(Theme::cardRadius);
    // The card's upper edge seen from its centre, 680. The title at top - 660 is thus at 20, the
    // level at -170 and the body at -300.
    const float top = kCardHeight / 2;
    goldenPopupBadge = ui::Image(card, "Badge")
                           .Sprite(coupleLevelIcon.front().golden)
                           .Size(kBadgeSize, kBadgeSize)
                           .At(0, top - Theme::space6 - kBadgeSize / 2)
                           .Raycast(false);
    const float textWidth = kCardWidth - 2 * Theme::cardPadding;
    // The size may shrink from display down to heading, which leaves room for longer translations.
    kit::Text(card, "Title", LxLocManager::text("Levels/goldenTitle"), Theme::display, Theme::tealDeep, 2)
        .Width(textWidth)
        .AutoSize(Theme::heading.size, Theme::display.size)
        .At(0, top - 660);
    goldenPopupLevelText =
        kit::Text(card, "Level", "", Theme::heading, Theme::ink).Width(textWidth).At(0, top - 850);
    kit::Text(card, "Body", LxLocManager::text("Levels/goldenBody"), Theme::body, Theme::inkSoft, 2)
        .Width(textWidth)
        .At(0, top - 980);
    auto close = kit::PrimaryButton(card, "Close", LxLocManager::text("Levels/goldenClose"), textWidth)
                     .At(0, -top + Theme::cardPadding + Theme::primaryButtonHeight / 2)
                     .OnClick([self] {
                         if (auto* me = self.Get()) me->CloseGoldenPopup();
                     });
    goldenPopupClose = &close.component();
}

// Sets the badge and number while the popup is still hidden, then activates it and starts the
// scale and fade together.
void LandingManager::OpenGoldenPopup() {
    auto* popup = goldenPopup.Get();
    if (!popup) return;
    // The stored level counts from zero: a missing or negative value becomes 0 and shows as 1, and
    // a stored 4 shows as 5.
    const int level = std::max(0, engine::Prefs::GetInt(PrefKeys::GoldenShowIndex, 0));
    // A level past the end of the icons keeps the badge already there, while the number is still
    // updated.
    if (auto* badge = goldenPopupBadge.Get(); badge && level < static_cast<int>(coupleLevelIcon.size()))
        badge->SetSprite(coupleLevelIcon[level].golden);
    if (auto* text = goldenPopupLevelText.Get())
        text->SetText(
            Replace(LxLocManager::text("Levels/levelNumber"), "{level}", std::to_string(level + 1)));
    popup->SetActive(true);
    popup->SetAsLastSibling();
    auto* group = popup->GetComponent<engine::AlphaGroup>();
    if (auto* card = popup->Find("Card")) {
        // Reset at each opening, since the last one left the card at full scale and there would be
        // nothing to animate.
        card->Rect().localScale = {Theme::popupStartScale, Theme::popupStartScale, 1};
        engine::Tween::Scale(card->Rect(), 1.f, Theme::popupFadeSeconds);
    }
    if (group) engine::Tween::Fade(*group, 1.f, Theme::popupFadeSeconds);
}

// Closes at once, without a fade. Alpha goes back to 0 so that the next opening fades in from
// nothing.
void LandingManager::CloseGoldenPopup() {
    auto* popup = goldenPopup.Get();
    if (!popup) return;
    if (auto* group = popup->GetComponent<engine::AlphaGroup>()) group->alpha = 0;
    popup->SetActive(false);
}

#pragma once
// How the app looks, in one place: the palette, the type styles, spacing, radii, heights and
// motion every screen builder uses. Sizes are reference units of the 1080 x 2340 screen. A
// builder writes no colour or size that has a name here.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace Theme {

// An opaque colour from its 0xRRGGBB value.
constexpr engine::Color Rgb(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
}

// The palette.
inline constexpr engine::Color paper = Rgb(0xFCFBF8);     // page background
inline constexpr engine::Color ink = Rgb(0x1D1D1F);       // titles and body text
inline constexpr engine::Color inkSoft = Rgb(0x585858);   // secondary text, captions
inline constexpr engine::Color mist = Rgb(0x8F9D9D);      // placeholders, disabled text, inactive icons
inline constexpr engine::Color line = Rgb(0xC9C9C9);      // dividers, outlines of empty fields
inline constexpr engine::Color teal = Rgb(0x059A9E);      // primary buttons, links, active tab, selection
inline constexpr engine::Color tealDeep = Rgb(0x0F525B);  // headings on light cards, bottom bar icons
inline constexpr engine::Color lime = Rgb(0xAFD038);      // success, streaks, done marks
inline constexpr engine::Color coral = Rgb(0xFF9776);     // hearts, the partner, highlights
inline constexpr engine::Color alert = Rgb(0xED5863);     // errors, destructive actions, badges
inline constexpr engine::Color white = Rgb(0xFFFFFF);

// Text shades of the palette colours that fall short of 4.5:1 as text on white and paper
// (teal 3.4, alert 3.4, mist 2.8): links, failure lines and captions on light cards use these.
// On the category light colours (mint, salmon, lime tints) text is tealDeep or ink.
inline constexpr engine::Color tealText = Rgb(0x047A7D);   // 5.1:1 on white
inline constexpr engine::Color alertText = Rgb(0xC0303C);  // 5.6:1 on white
inline constexpr engine::Color mistText = Rgb(0x667373);   // 4.9:1 on white, 4.8:1 on paper

// Me and my partner, told apart by colour everywhere.
inline constexpr engine::Color me = teal;
inline constexpr engine::Color partner = coral;

// The text colour on a fill of the palette: white on teal, tealDeep and alert; ink elsewhere
// (lime, coral, the category light colours, paper).
constexpr engine::Color TextOn(const engine::Color& fill) {
    return fill == teal || fill == tealDeep || fill == alert ? white : ink;
}

// Type: Inter at these sizes, as the label's text style (font and size; a builder gives the
// colour). The semi-bold styles use the bold face, the nearest weight the label fonts carry.
inline constexpr engine::TextStyle display{engine::Font::Bold, 96};     // welcome carousel, level-up, paired popups
inline constexpr engine::TextStyle title{engine::Font::Bold, 68};       // page titles
inline constexpr engine::TextStyle heading{engine::Font::Bold, 52};     // card and sheet titles (semi-bold)
inline constexpr engine::TextStyle body{engine::Font::Regular, 44};     // running text, messages, questions
inline constexpr engine::TextStyle label{engine::Font::Bold, 40};       // buttons, tabs, chips (semi-bold)
inline constexpr engine::TextStyle caption{engine::Font::Regular, 34};  // times, counters, hints
inline constexpr float lineHeightFactor = 1.3f;
// The height of one line of a style.
constexpr float LineHeight(const engine::TextStyle& style) { return style.size * lineHeightFactor; }

// Spacing steps and the spaces built from them.
inline constexpr float space1 = 12, space2 = 24, space3 = 36, space4 = 48, space6 = 72, space8 = 96;
inline constexpr float pageMargin = 60;
inline constexpr float cardGap = 36;
inline constexpr float cardPadding = 48;

// Radii (buttons and text fields are pills: half their height).
inline constexpr float cardRadius = 48;
inline constexpr float sheetRadius = 64;  // top corners only
inline constexpr float bubbleRadius = 44;
inline constexpr float bubbleTailRadius = 12;  // the sender's side
inline constexpr float chatImageRadius = 36;
constexpr float PillRadius(float height) { return height / 2; }

// Heights.
inline constexpr float primaryButtonHeight = 144;
inline constexpr float secondaryButtonHeight = 120;
inline constexpr float textFieldHeight = 136;
inline constexpr float listRowHeight = 156;
inline constexpr float bottomBarHeight = 216;
inline constexpr float bottomSafeArea = 60;
inline constexpr float topSafeArea = 132;  // nothing tappable above it
inline constexpr float minTapTarget = 120;

// Motion (seconds and factors).
inline constexpr float sheetSlideSeconds = 0.35f;
inline constexpr float sheetDimAlpha = 0.4f;
inline constexpr float popupStartScale = 0.85f;
inline constexpr float popupFadeSeconds = 0.25f;
inline constexpr float pressedScale = 0.96f;

// Pictures.
inline constexpr float topicIconSize = 96;
inline constexpr float iconSize = 72;  // a toolbar or tab icon inside its 120-unit tap target

}  // namespace Theme

#pragma once
// Page geometry every screen shares, in reference units of the 1080 x 2340 screen: the width
// between the page margins, a card's width and what fits inside its padding, and the top of a
// page's content below the top safe area.
#include "app/kit/Theme.h"
#include "engine/core/Geometry.h"

namespace kit::Screen {

inline constexpr float width = engine::Screen::width;
inline constexpr float height = engine::Screen::height;
// Between the page margins (960).
inline constexpr float contentWidth = width - 2 * Theme::pageMargin;
// A card or popup card on a page (900), and the width inside its padding (804).
inline constexpr float cardWidth = 900;
inline constexpr float cardInner = cardWidth - 2 * Theme::cardPadding;
// The distance from a centred page's middle to the top safe area's edge.
inline constexpr float contentTop = height / 2 - Theme::topSafeArea;

// The inside of a card `w` wide.
constexpr float Inner(float w) { return w - 2 * Theme::cardPadding; }

}  // namespace kit::Screen

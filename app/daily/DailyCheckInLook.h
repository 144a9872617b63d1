#pragma once
// The check-in panel's own measures; its controls are the kit's (kit::Switch, kit::ChoiceTile,
// kit::MoodCell, kit::MoodBubble, kit::DayRow).

namespace CheckInLook {

// The panel rests 142 units below the screen's top, so its lowest 142 units stay off screen.
inline constexpr float kPanelDrop = 142;
// Mood pictures are drawn at this size and shown smaller.
inline constexpr float kMoodRaster = 256;

}  // namespace CheckInLook

#pragma once
// One row of the home notification list, as a list row (with its age) or as a small row of the
// home screen's menu strip: the kind tag, the title, the partner's avatar or the replay note,
// and the tap that opens the poll or the game it stands for.
#include <string>

#include "app/home/HomePage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class ProfileUI;

class HomeNotification : public engine::Behaviour {
  public:
    engine::Handle<engine::Image> notificationIcon;
    engine::Handle<engine::Image> notificationIconBG;
    engine::Handle<engine::Image> notificationBorder;
    engine::Handle<engine::Label> notificationType;
    // The age; list rows have it, menu rows do not.
    engine::Handle<engine::Label> notificationTime;
    engine::Handle<engine::Label> notificationTitle;
    // May be absent.
    engine::Handle<engine::Label> notificationWaiting;
    engine::Handle<engine::Button> notificationButton;
    bool menuNotification = false;
    HomePage::NotificationsFilter myFilter = HomePage::NotificationsFilter::MostLikely;
    bool moveToEarly = false;
    engine::Handle<ProfileUI> profilePic;

    // Fills the row (nothing without a partner) and wires its tap.
    void InitNotification(std::string type, std::string title, std::string iconName, std::string colorHex,
                          std::string date, int gameId, bool isReplay);
    // The row becomes the first of the "earlier" group.
    void MoveNotificationToEarlier();

    // "#" + the digits as an HTML colour (RGB, RGBA, RRGGBB, RRGGBBAA); white when they do not read.
    static engine::Color RowColor(const std::string& hexDigits);
    // The age label's text: whole days, hours or minutes (nearest, halves away from zero), and
    // whether the row belongs to the "earlier" group.
    static std::pair<std::string, bool> AgeText(engine::Clock::LocalTime made, engine::Clock::LocalTime now);
};

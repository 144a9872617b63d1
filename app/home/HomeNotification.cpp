/*
 * Turns one notification's data into a finished row. InitNotification sets the texts, colour, icon
 * and filter category, works out the age, and wires the tap to either the poll or a game. The age
 * also decides the group: an older row is moved under the notification centre's "earlier" parent.
 * Widgets are checked one by one, so the smaller menu row can go through the same code without the
 * parts it lacks.
 */
#include "app/home/HomeNotification.h"

#include <cmath>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/home/HomeLinks.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "app/kit/IconList.h"
#include "app/kit/ProfileUI.h"
#include "engine/core/Clock.h"
#include "engine/ui/Utf8.h"

namespace {

std::string PartnerName() {
    return GameData::myPartner ? GameData::myPartner->name.value_or("") : std::string();
}

// The search resumes after the inserted text, so a name that itself contains the placeholder is
// not replaced again and the loop ends. The searched text must not be empty, since an empty one
// matches at every position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

bool IsHexDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// Short forms are expanded by doubling each digit, so "f80" becomes "ff8800" and four digits
// become eight. Any other length, such as five digits or an empty text, gives white, as does any
// character that is not a hex digit, a leading "#" included.
engine::Color HomeNotification::RowColor(const std::string& hexDigits) {
    if (!IsHexDigits(hexDigits)) return engine::Color::White();
    std::string full = hexDigits;
    if (full.size() == 3 || full.size() == 4) {
        full.clear();
        for (char c : hexDigits) full += std::string(2, c);
    }
    if (full.size() != 6 && full.size() != 8) return engine::Color::White();
    return engine::Color::Hex(full.c_str());
}

// The unit is picked from the exact age and only then rounded: 36 hours is 1.5 days and shows 2,
// while 23.7 hours stays in hours and shows 24. A row counts as earlier once it is more than one
// hour old; at exactly one hour it does not yet.
std::pair<std::string, bool> HomeNotification::AgeText(engine::Clock::LocalTime made,
                                                       engine::Clock::LocalTime now) {
    using namespace std::chrono;
    const double hours = duration<double, std::ratio<3600>>(now - made).count();
    if (hours >= 24) {
        return {std::to_string(std::lround(hours / 24)) + " " + LxLocManager::text("HomePage/days"), true};
    }
    if (hours >= 1)
        return {std::to_string(std::lround(hours)) + " " + LxLocManager::text("HomePage/hours"), hours > 1};
    return {std::to_string(std::lround(hours * 60)) + " " + LxLocManager::text("HomePage/minute"), false};
}

void HomeNotification::InitNotification(std::string type, std::string title, std::string iconName,
                                        std::string colorHex, std::string date, int gameId, bool isReplay) {
    // Without a partner the row is left untouched, including its tap.
    if (!GameData::myPartner) return;
    const std::string partner = PartnerName();
    if (auto* avatar = profilePic.Get()) avatar->object().SetActive(!isReplay);
    if (auto* waiting = notificationWaiting.Get()) {
        std::string text = LxLocManager::text(isReplay ? "HomePage/replay" : "HomePage/waitingForYou");
        ReplaceAll(text, "{partner}", partner);
        waiting->SetText(text);
    }
    const engine::Color color = RowColor(colorHex);
    if (auto* border = notificationBorder.Get()) border->color = color;
    if (auto* background = notificationIconBG.Get()) background->color = color;
    if (auto* icon = notificationIcon.Get()) {
        if (auto* icons = IconList::Instance.Get()) {
            if (auto entry = icons->GetSprite(iconName, "TopicIcon"); entry && entry->icon)
                icon->SetSprite(entry->icon);
        }
        icon->SetNativeSize();
        // Has to follow SetNativeSize, which would otherwise overwrite it. Poll icons keep their
        // native size; the rest are fixed at 96 by 96.
        if (type != "DailyPoll") icon->object().Rect().sizeDelta = engine::Vec2{96, 96};
    }
    if (auto* tag = notificationType.Get()) {
        if (type == "Quiz") {
            tag->SetText(LxLocManager::text("HomePage/notifTag1"));
            myFilter = HomePage::NotificationsFilter::YesOrNo;
        } else if (type == "DailyPoll") {
            tag->SetText(LxLocManager::text("HomePage/notifTag2"));
            myFilter = HomePage::NotificationsFilter::DailyPoll;
        } else {
            // Every type other than the two above lands here, so an unknown one is listed under
            // MostLikely.
            tag->SetText(LxLocManager::text("HomePage/notifTag3"));
            myFilter = HomePage::NotificationsFilter::MostLikely;
        }
    }
    if (auto* label = notificationTitle.Get()) {
        // The title is cut before the name goes in, so the limit counts the nine units of
        // "{Player2}" and not the name's length; the shown text can be longer than 30 or 55. The
        // dots follow even a title that was not cut.
        std::string shown = engine::utf8::Utf16Prefix(title, menuNotification ? 30 : 55);
        ReplaceAll(shown, "{Player2}", partner);
        label->SetText(shown + "...");
    }
    if (auto* age = notificationTime.Get()) {
        const auto now = engine::Clock::LocalNow();
        // The same moment serves as the fallback date, so an empty or unreadable date gives an age
        // of 0 minutes and the row stays in the newer group.
        auto [text, earlier] = AgeText(HomePage::ParseDate(date, now), now);
        age->SetText(text);
        if (earlier) MoveNotificationToEarlier();
    }
    if (auto* button = notificationButton.Get()) {
        // A row that is filled again must not keep the tap of its previous content.
        button->onClick.RemoveAllListeners();
        const bool poll = type == "DailyPoll";
        // Captures plain values and not the row, so the action does not depend on the row still
        // existing when it runs.
        button->onClick.AddListener([poll, gameId] {
            if (poll) {
                // Opened from the list, not the plan: the dashboard reports its own "open" first.
                if (auto* main = MainManager::Instance.Get()) main->OpenPoll(false);
            } else {
                // Calls the store directly because HomeLinks::GoToGame passes false for the replay
                // flag, and a game from this list is always opened as a replay.
                if (auto* store = GlobalDataStore::Instance.Get()) store->GoToGame(gameId, true);
                HomeLinks::OpenPackPanel();
            }
            if (auto* home = HomePage::Instance.Get()) home->ClosePopUp(true);
            Shell::DisableNav();
        });
    }
}

void HomeNotification::MoveNotificationToEarlier() {
    auto* center = NotificationCenter::Instance.Get();
    auto* earlier = center ? center->newNotificationParentEarly.Get() : nullptr;
    if (!earlier) return;
    object().Rect().SetParent(earlier);
    // Index 0 puts the row on top of the group, so of two rows moved one after the other, the
    // second ends up above the first.
    object().Rect().SetSiblingIndex(0);
    moveToEarly = true;
}

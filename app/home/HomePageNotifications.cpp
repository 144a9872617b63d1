// The home notification list's filter tabs: the rows on screen shown by category.
#include "app/home/HomeNotification.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

// Filters the notification rows by switching their objects on and off, so no row is created,
// removed or reordered. A negative index shows each live row again; other indexes are cast to the
// filter enum and compared with the category stored in the row. CategoryName only supplies text
// for the log.
const char* CategoryName(HomePage::NotificationsFilter filter) {
    switch (filter) {
        case HomePage::NotificationsFilter::YesOrNo:
            return "YesOrNo";
        case HomePage::NotificationsFilter::MostLikely:
            return "MostLikely";
        case HomePage::NotificationsFilter::DailyPoll:
            return "DailyPoll";
        case HomePage::NotificationsFilter::YouAndMe:
            return "YouAndMe";
    }
    return "";
}

}  // namespace

void HomePage::FilterNotifications(int filterIndex) {
    engine::Log::Info("Filter applied! with index: {}", filterIndex);
    if (filterIndex < 0) {
        for (auto& row : currentNotificationsFilter) {
            if (auto* r = row.Get()) r->object().SetActive(true);
        }
        engine::Log::Info("Filter with: All is done!");
    } else {
        const auto target = static_cast<NotificationsFilter>(filterIndex);
        for (auto& row : currentNotificationsFilter) {
            auto* r = row.Get();
            if (!r) continue;  // a row released by a rebuild
            engine::Log::Info("target filter: {} and current notif: {}", CategoryName(target),
                              CategoryName(r->myFilter));
            // Both outcomes are set here, so a row hidden by an earlier tab comes back when its
            // category is picked.
            r->object().SetActive(r->myFilter == target);
        }
        engine::Log::Info("Filter with: {} is done!", CategoryName(target));
    }
    if (auto* center = NotificationCenter::Instance.Get()) center->ShowEmptyState();
    engine::Log::Info("Re fix the layout!");
    // The rebuild comes last because the layout has to measure the rows after their active states
    // have changed.
    if (auto* layout = notificationLayoutGroup.Get()) engine::ForceRebuildLayout(layout->object().Rect());
}

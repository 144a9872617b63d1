#include "app/home/NotificationCenter.h"

void NotificationCenter::AddNotification(Notification newNotification) {
    for (const auto& row : rows) {
        if (row.notificationGameId == newNotification.notificationGameId && !row.doneByUser) return;
    }
    rows.push_back(std::move(newNotification));
}

engine::Task<int64_t> NotificationCenter::RemoveNotification(int gameId, bool remove, bool /*isChecking*/) {
    auto self = co_await engine::Bind(this);
    int64_t removed = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->notificationGameId != gameId) continue;
        if (remove) {
            removed = it->messageId;
            rows.erase(std::next(it).base());
        }
        break;
    }
    co_return removed;
}

#include "app/home/NotificationCenter.h"

#include "app/core/JsonHelper.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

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

void NotificationCenter::RemoveAllNotification() {
    for (auto& row : rowObjects) {
        if (auto* r = row.Get()) r->SetActive(false);
    }
    if (auto* earlier = earlierGroup.Get()) earlier->SetActive(false);
    if (auto* strip = menuStrip.Get()) strip->SetActive(false);
}

void NotificationCenter::CheckFile() {
    if (!engine::DataFolder::Exists(kFilePath)) {
        engine::DataFolder::Write(kFilePath, "");
        engine::Log::Info("File created with content: ");
        rows.clear();
        return;
    }
    auto text = engine::DataFolder::ReadText(kFilePath).value_or("");
    auto read = engine::json::FromPlainJson<JsonHelper::Wrapper<Notification>>(text);
    rows = read.Ok() && read.value ? std::move(read.value->array) : std::vector<Notification>{};
}

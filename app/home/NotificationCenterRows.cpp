// The rows on screen across builds: a build shows the rows it walks in the order and groups a
// build from nothing gives, but keeps the objects of the rows that were on screen unchanged
// and makes or releases only the rows that came or went.
#include <unordered_map>
#include <unordered_set>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/home/HomeNotification.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/kit/IconList.h"
#include "engine/core/Clock.h"

namespace {

// The row's object when it is still in one of `parents`, else none.
HomeNotification* Keepable(const engine::Handle<HomeNotification>& row,
                           std::initializer_list<const engine::SceneObject*> parents) {
    auto* r = row.Get();
    if (!r) return nullptr;
    for (const auto* parent : parents) {
        if (parent && r->object().parent() == parent) return r;
    }
    return nullptr;
}

// Whether filling the row again could change its icon: a catalogue that has not given it its
// picture may have it by now.
bool IconSettled(const HomeNotification& row) {
    auto* icon = row.notificationIcon.Get();
    return !icon || icon->sprite || !IconList::Instance;
}

}  // namespace

std::string NotificationCenter::FillContext() {
    std::string context = GameData::myPartner ? GameData::myPartner->name.value_or("") : "";
    for (const std::string& part : {GlobalDataStore::AppLanguage, LxLocManager::Language()}) {
        context += '\n';
        context += part;
    }
    for (const char* term :
         {"HomePage/waitingForYou", "HomePage/replay", "HomePage/notifTag1", "HomePage/notifTag2",
          "HomePage/notifTag3", "HomePage/days", "HomePage/hours", "HomePage/minute"}) {
        context += '\n';
        context += LxLocManager::text(term);
    }
    return context;
}

void NotificationCenter::RemoveAllNotification() {
    for (auto* container :
         {newMenuNotificationParent.Get(), newNotificationParent.Get(), newNotificationParentEarly.Get()}) {
        if (!container) continue;
        const auto& children = container->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(it->get());
    }
    shown_.clear();
    if (auto* home = HomePage::Instance.Get()) home->currentNotificationsFilter.clear();
}

void NotificationCenter::ShowRows(const std::vector<const Notification*>& rows) {
    auto* list = newNotificationParent.Get();
    auto* early = newNotificationParentEarly.Get();
    auto* strip = newMenuNotificationParent.Get();

    // Each row to show takes the objects of an identical row on screen, if there is one left.
    std::unordered_multimap<int, size_t> onScreen;
    for (size_t i = 0; i < shown_.size(); ++i) onScreen.emplace(shown_[i].row.notificationGameId, i);
    std::vector<ShownRow> next;
    next.reserve(rows.size() + kAddRoom);  // room for the adds shown before the next build
    std::unordered_set<const engine::SceneObject*> kept;
    for (const auto* row : rows) {
        ShownRow* old = nullptr;
        auto [first, last] = onScreen.equal_range(row->notificationGameId);
        for (auto it = first; it != last; ++it) {
            if (shown_[it->second].row != *row) continue;
            old = &shown_[it->second];
            onScreen.erase(it);
            break;
        }
        if (!old) {
            next.push_back(ShownRow{*row, {}, {}, {}});
            continue;
        }
        // The same row again: its stored copy moves over instead of being copied afresh.
        ShownRow entry{std::move(old->row), {}, {}, {}};
        if (auto* r = Keepable(old->list, {list, early})) {
            entry.list = r;
            entry.age = std::move(old->age);
            kept.insert(&r->object());
        }
        if (auto* r = Keepable(old->menu, {strip})) {
            entry.menu = r;
            kept.insert(&r->object());
        }
        next.push_back(std::move(entry));
    }
    // Everything else leaves the screen and is released (last child first, as a full clear).
    for (auto* container : {strip, list, early}) {
        if (!container) continue;
        const auto& children = container->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!kept.count(it->get())) engine::Destroy(it->get());
        }
    }
    shown_.clear();

    // The rows in walk order: each list row goes last in the recent list (filling it may move it
    // to the front of the earlier group), each menu row first in the strip. A kept row is filled
    // again only when something its fill reads has changed: its age, a name, a language, a text,
    // or an icon the catalogue had not given it.
    auto* home = HomePage::Instance.Get();
    if (home) home->currentNotificationsFilter.clear();
    std::string context = FillContext();
    const bool sameContext = context == fillContext_;
    fillContext_ = std::move(context);
    const auto now = engine::Clock::LocalNow();
    for (auto& entry : next) {
        if (list) {
            HomeNotification* row = entry.list.Get();
            auto [age, earlier] =
                HomeNotification::AgeText(HomePage::ParseDate(entry.row.notificationDate, now), now);
            age += earlier ? "\n1" : "\n0";
            const bool refill = !row || !sameContext || age != entry.age || !IconSettled(*row);
            entry.age = std::move(age);
            // A kept row that is not filled again and stays earlier goes straight to the front of
            // the earlier group: through the recent list and back, it would end there the same.
            const bool staysEarlier = row && !refill && earlier && early && row->object().parent() == early &&
                                      NotificationCenter::Instance.Get() == this;
            if (row) {
                auto& rect = row->object().Rect();
                if (staysEarlier) {
                    // Moved below.
                } else if (row->object().parent() == list) {
                    rect.SetAsLastSibling();
                } else {
                    rect.SetParent(list);
                }
                row->object().SetActive(true);
                row->moveToEarly = false;
                if (home) home->currentNotificationsFilter.push_back(row);
            } else {
                row = &NewListRow(*list);
                entry.list = row;
            }
            if (refill) {
                FillRow(*row, entry.row);
            } else if (earlier) {
                row->MoveNotificationToEarlier();
            }
        }
        if (strip) {
            HomeNotification* row = entry.menu.Get();
            const bool refill = !row || !sameContext || !IconSettled(*row);
            if (row) {
                row->object().SetActive(true);
            } else {
                row = &NewMenuRow(*strip);
                entry.menu = row;
            }
            row->object().Rect().SetSiblingIndex(0);
            if (refill) FillRow(*row, entry.row);
        }
    }
    shown_ = std::move(next);
}

#pragma once
// The home notification list. This file carries the row record and the list operations the
// backend services use; the list's view and its file are built with the home subsystem.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/home/MainManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

class NotificationCenter : public engine::Behaviour {
  public:
    struct Notification {
        std::optional<std::string> notificationType;
        std::optional<std::vector<MainManager::LocalizedStringDictionary>> notificationTitle;
        bool isReplay = false;
        std::optional<std::string> notificationIcon;
        std::optional<std::string> notificationColor;
        std::optional<std::string> notificationDate;
        int notificationGameId = 0;
        int64_t messageId = 0;
        bool doneByUser = false;
        std::optional<std::string> showAt;  // "yyyy-MM-dd"
        int relationID = 0;
        std::optional<std::string> createAt;
        static auto Fields() {
            using N = Notification;
            return std::tuple{
                VELMOR_JSON_FIELD(N, notificationType),   VELMOR_JSON_FIELD(N, notificationTitle),
                VELMOR_JSON_FIELD(N, isReplay),           VELMOR_JSON_FIELD(N, notificationIcon),
                VELMOR_JSON_FIELD(N, notificationColor),  VELMOR_JSON_FIELD(N, notificationDate),
                VELMOR_JSON_FIELD(N, notificationGameId), VELMOR_JSON_FIELD(N, messageId),
                VELMOR_JSON_FIELD(N, doneByUser),         VELMOR_JSON_FIELD(N, showAt),
                VELMOR_JSON_FIELD(N, relationID),         VELMOR_JSON_FIELD(N, createAt)};
        }
    };

    static constexpr const char* kFilePath = "/NotificationCenter.json";
    static inline engine::Handle<NotificationCenter> Instance;
    std::vector<Notification> rows;
    // The list's view: its rows, its "earlier" group, its menu strip and the partner-waiting banner.
    std::vector<engine::Handle<engine::SceneObject>> rowObjects;
    engine::Handle<engine::SceneObject> earlierGroup;
    engine::Handle<engine::SceneObject> menuStrip;
    engine::Handle<engine::SceneObject> partnerWaitingGO;

    void Awake() override { Instance = this; }

    // Appends a row unless a row of the same game that is not done already stands.
    void AddNotification(Notification newNotification);
    // Finds the last row of the game; with `remove` drops it. Gives the dropped row's messageId,
    // or 0 when none was dropped.
    engine::Task<int64_t> RemoveNotification(int gameId, bool remove, bool isChecking);
    // Deactivates every row of the list, its "earlier" group and its menu strip (rows are kept).
    void RemoveAllNotification();
    // A missing "/NotificationCenter.json" is written empty and the list starts empty; otherwise
    // the stored rows ({"array":[...]}) are loaded.
    void CheckFile();
};

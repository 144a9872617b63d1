#pragma once
// The home notification list: its store ("/NotificationCenter.json", the rules by which rows are
// admitted, marked done or deleted) and its view (the list rows of the notifications popup, the
// "earlier" group, the menu strip of the home screen and the partner-waiting banner).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/home/MainManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/json/Field.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/VerticalLayoutGroup.h"

class HomeNotification;

class NotificationCenter : public engine::Behaviour {
  public:
    // One stored row; the file's keys are the field names, in this order.
    struct Notification {
        std::string notificationType;  // "DailyPoll", or a game type's name ("Quiz", "Game", ...)
        bool isReplay = false;
        std::vector<MainManager::LocalizedStringDictionary> notificationTitle;  // may hold "{Player2}"
        std::string notificationIcon;
        std::string notificationColor;  // hex digits without "#"
        std::string notificationDate;   // local time, "MM/dd/yyyy HH:mm:ss"
        int notificationGameId = 0;     // the game id, or the poll id of a "DailyPoll" row
        int64_t messageId = 0;
        bool doneByUser = false;
        std::string showAt;  // empty, or "yyyy-MM-dd" from which the row may show
        std::string createAt;
        int relationID = 0;
        bool operator==(const Notification&) const = default;
        static auto Fields() {
            using N = Notification;
            return std::tuple{
                VELMOR_JSON_FIELD(N, notificationType),   VELMOR_JSON_FIELD(N, isReplay),
                VELMOR_JSON_FIELD(N, notificationTitle),  VELMOR_JSON_FIELD(N, notificationIcon),
                VELMOR_JSON_FIELD(N, notificationColor),  VELMOR_JSON_FIELD(N, notificationDate),
                VELMOR_JSON_FIELD(N, notificationGameId), VELMOR_JSON_FIELD(N, messageId),
                VELMOR_JSON_FIELD(N, doneByUser),         VELMOR_JSON_FIELD(N, showAt),
                VELMOR_JSON_FIELD(N, createAt),           VELMOR_JSON_FIELD(N, relationID)};
        }
    };
    // The file's root: the rows in the order they were added.
    struct NotificationList {
        std::vector<Notification> notifications;
        static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(NotificationList, notifications)}; }
    };

    static constexpr const char* kFilePath = "/NotificationCenter.json";
    static inline engine::Handle<NotificationCenter> Instance;
    // The file's full path, for the log (set when the controller starts).
    std::string filePath;
    // The list the last build read.
    std::optional<NotificationList> loadedNotificationList;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The file's rows; none when the file is missing. Text that is not the record reads as empty.
    std::optional<NotificationList> LoadNotifications();
    // Replaces the file with `notificationList` (compact JSON).
    void SaveNotifications(const NotificationList& notificationList);
    // Stores a row unless a row of the same id stands, then shows it when it is due.
    // Fire-and-forget: it waits for the home page, and may wait for today's poll or the service.
    void AddNotification(Notification newNotification);
    // Marks the last row of `gameId` done, or deletes it; rebuilds the visible list in every case.
    // Completes before it returns, with the deleted row's messageId or 0.
    engine::Task<int64_t> RemoveNotification(int gameId, bool remove, bool isChecking);
    // Takes every row off the screen (strip, recent list, earlier group) and releases it.
    void RemoveAllNotification();
    // Builds the visible rows from the file (a missing file is created empty).
    void CheckFile();

    // ---- list view ----
    // Builds the list (recent rows, the "earlier" group, the banner) under `list`, and the menu
    // strip under `strip` (NotificationCenterView.cpp).
    void BuildList(engine::SceneObject& list);
    void BuildStrip(engine::SceneObject& strip);
    // The home screen's strip: a row that scrolls sideways under the featured game card.
    void BuildHomeStrip(engine::SceneObject& page);
    engine::Handle<engine::SceneObject> newNotificationParent;
    engine::Handle<engine::SceneObject> newNotificationParentEarly;
    engine::Handle<engine::SceneObject> newMenuNotificationParent;
    engine::Handle<engine::VerticalLayoutGroup> notificationLayoutGroup;
    engine::Handle<engine::HorizontalLayoutGroup> notificationMenuLayoutGroup;
    engine::Handle<engine::SceneObject> partnerWaitingGO;
    engine::Handle<engine::Label> partnerWaiting;
    // The "earlier" heading (shown while the group has rows) and the note of an empty list.
    engine::Handle<engine::SceneObject> earlierTitle;
    engine::Handle<engine::SceneObject> emptyNote;
    float waitCheck = 0;
    float checkRate = 30;
    // Rows shown since the last build.
    int replayQueueCounter = 0;

    // The row templates: a new list row (with its age label) or menu-strip row under `parent`.
    HomeNotification& NewListRow(engine::SceneObject& parent);
    HomeNotification& NewMenuRow(engine::SceneObject& parent);
    // The row's title in the app language with the partner's name in place of "{Player2}".
    static std::string RowTitle(const Notification& row);
    // Gives the automation channel "notification add KIND ID|today MINUTES_AGO TITLE [ICON [COLOR]]"
    // and "notification replay ID DAYS TITLE": a row arrives through AddNotification, as a shared
    // card or a replay reminder brings one (NotificationCenterCommands.cpp).
    static void AddRunnerCommands();
    // The "earlier" heading while an earlier row is on screen, the empty note while no row is.
    void ShowEmptyState();

  private:
    // The file as this controller last read or wrote it: its text, its rows and each row's JSON.
    // A read whose text is the same skips parsing; a save writes again only the rows that
    // changed. Any other text (another writer) is parsed afresh.
    struct FileCache {
        std::string text;
        NotificationList list;
        std::vector<std::string> rowJson;
    };
    FileCache cache_;
    void Remember(std::string text, NotificationList list, std::vector<std::string> rowJson);
    // The cache made current with the file (read, and parsed when its text changed): its rows,
    // which a change edits in place with their JSON; none when the file is missing.
    NotificationList* Current();
    // The cached row at `index` marked done, its JSON with it.
    void MarkDone(size_t index);
    // The edits made to the cached rows since a build last copied them into
    // loadedNotificationList, so that the next build copies only what changed: every erase (its
    // index) and append (kAppended) in order, then the indices, in the rows as they are now, of
    // the rows changed or appended. Unknown (the next build copies every row) after the cache
    // was replaced, or after more edits than are worth tracking.
    struct RowEdits {
        static constexpr size_t kAppended = SIZE_MAX;
        bool known = false;
        std::vector<size_t> order;
        std::vector<size_t> changed;
    };
    RowEdits edits_;
    void NoteChanged(size_t index);
    void NoteErased(size_t index);
    void NoteAppended(size_t index);
    // loadedNotificationList made equal to `current` (the cached rows).
    void CopyToLoaded(const NotificationList& current);
    // Writes the cached rows as the whole file; whether the file now holds them.
    bool WriteCurrent();
    // Rows a parsed list has room for beyond its own.
    static constexpr size_t kAddRoom = 16;

    // The rows on screen, each with the stored row it was filled from. A build keeps the objects
    // of the rows it shows again unchanged, so that a removal or a check that changes one row
    // makes and releases only that row's objects (NotificationCenterRows.cpp).
    struct ShownRow {
        Notification row;
        engine::Handle<HomeNotification> list;
        engine::Handle<HomeNotification> menu;
        // The list row's age as its last fill showed it (empty: fill it again).
        std::string age;
    };
    std::vector<ShownRow> shown_;
    // What the last build's fills read besides the rows: names, languages and the row texts.
    std::string fillContext_;
    static std::string FillContext();
    // Puts `rows` (newest first, as the build walks them) on screen in place of what is there.
    void ShowRows(const std::vector<const Notification*>& rows);

    engine::Task<void> AddTask(Notification newNotification);
    // Marks the non-replay rows of `gameIds` done in one read and one save, then rebuilds once.
    void MarkAnswered(const std::set<int>& gameIds);
    void ShowAdded(const Notification& row);
    // CheckFile's build; `justWritten`: the file holds the cached rows, written a moment ago.
    void ShowStored(bool justWritten);
    void ShowBanner();
    void FillRow(HomeNotification& row, const Notification& stored);
    // Whether a "DailyPoll" row for `pollId` may be stored or shown now.
    static bool IsTodaysOpenPoll(const Notification& row);
};

/*
 * Stores the couple's notification cards in a JSON file and shows them in the home list and the
 * menu strip. Current() gives the cached rows after comparing them with the file; a change then
 * updates the row, its JSON text and the edit log together, and WriteCurrent joins the texts into
 * the file. ShowStored replays the log onto loadedNotificationList and picks the rows to show,
 * while a newly added row takes the shorter way through ShowAdded. Update marks the rows of
 * answered games as done at intervals.
 */
#include "app/home/NotificationCenter.h"

#include <algorithm>

#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/home/HomeNotification.h"
#include "app/home/HomePage.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Plain.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

// A row's day (showAt) as a local date at midnight; text that is no date reads as now.
engine::Clock::LocalTime DayOrNow(const std::string& text) {
    if (auto day = DateText::ParseDay(text)) return date::local_days{*day};
    return engine::Clock::LocalNow();
}

// Midnight rather than the present moment, so that a row dated today compares equal and is due
// from the start of the day.
engine::Clock::LocalTime TodayAtMidnight() { return date::local_days{engine::Clock::TodayLocal()}; }

// A row whose showAt is empty or short shows at once; otherwise from its day on.
bool Due(const NotificationCenter::Notification& row) {
    if (row.showAt.size() < 4) return true;
    return DayOrNow(row.showAt) <= TodayAtMidnight();
}

}  // namespace

void NotificationCenter::Awake() {
    if (!Instance) Instance = this;
}

void NotificationCenter::Start() {
    // Repeated from Awake for the case that the slot was empty again by then; a controller already
    // registered is not replaced.
    if (!Instance) Instance = this;
    filePath = engine::DataFolder::Root() + kFilePath;
}

// Replaces the three parts as one, because they must agree: rowJson[i] is the JSON of
// list.notifications[i], and text is what the file holds. The edit log starts over, since its
// entries described changes to the previous list.
void NotificationCenter::Remember(std::string text, NotificationList list, std::vector<std::string> rowJson) {
    cache_.text = std::move(text);
    cache_.list = std::move(list);
    cache_.rowJson = std::move(rowJson);
    edits_ = {};
}

// The index counts in the list as it stands now. Past 64 entries the log is given up and
// CopyToLoaded assigns the whole list instead.
void NotificationCenter::NoteChanged(size_t index) {
    edits_.changed.push_back(index);
    if (edits_.changed.size() + edits_.order.size() > 64) edits_.known = false;
}

// Goes into order with the index the row had when it was erased. The changed entries must fit the
// list after the erase, so they are renumbered: erasing row 2 turns changed {1, 2, 5} into {1, 4}.
void NotificationCenter::NoteErased(size_t index) {
    edits_.order.push_back(index);
    std::erase(edits_.changed, index);
    for (auto& i : edits_.changed) {
        if (i > index) --i;
    }
    if (edits_.changed.size() + edits_.order.size() > 64) edits_.known = false;
}

// The marker in order only makes room for a row; its content is copied through the changed entry.
void NotificationCenter::NoteAppended(size_t index) {
    edits_.order.push_back(RowEdits::kAppended);
    NoteChanged(index);
}

// Brings loadedNotificationList level with the cached rows by replaying the log. With A, B, C
// loaded, erasing row 1 and adding D logs order {1, kAppended} and changed {2}: the replay gives
// A, C and a blank row, and then row 2 is filled with D.
void NotificationCenter::CopyToLoaded(const NotificationList& current) {
    if (!loadedNotificationList) {
        loadedNotificationList = current;
    } else if (!edits_.known) {
        // Assigned row by row: the rows kept from the last build reuse their storage.
        *loadedNotificationList = current;
    } else {
        auto& rows = loadedNotificationList->notifications;
        // Replayed in the order it was logged, since each index counts in the list left by the
        // steps before it.
        for (size_t op : edits_.order) {
            if (op == RowEdits::kAppended) {
                rows.emplace_back();
            } else if (op < rows.size()) {
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(op));
            }
        }
        // Different sizes mean the log does not lead from the old list to the new one, so all rows
        // are copied.
        if (rows.size() == current.notifications.size()) {
            for (size_t i : edits_.changed) rows[i] = current.notifications[i];
        } else {
            rows = current.notifications;
        }
    }
    edits_ = {};
    // Both lists are equal now, which is the state a new log has to start from. Adds that
    // ShowAdded has displayed stay in the log until the next ShowStored.
    edits_.known = true;
}

// Returns null only when there is no file; an unreadable or empty one gives an empty list. The
// pointer leads into cache_, whose rows a later call may replace, so fetch it again after a
// co_await.
NotificationCenter::NotificationList* NotificationCenter::Current() {
    // The file as this controller last read or wrote it is only compared, not kept again.
    bool same = false;
    auto read = engine::DataFolder::ReadTextUnlessSame(kFilePath, cache_.text, same);
    if (!read) {
        if (!engine::DataFolder::Exists(kFilePath)) {
            engine::Log::Info("Notification Center file does not exist can't load anything.");
            return nullptr;
        }
        read.emplace();  // there but unreadable: as an empty file
    }
    if (same) {
        engine::Log::Info("Notification Center notifications loaded");
        return &cache_.list;
    }
    auto text = std::move(*read);
    // Too short to hold even "{}". The empty file that ShowStored creates ends here.
    if (text.size() < 2) {
        Remember({}, {}, {});
        return &cache_.list;
    }
    auto parsed = engine::json::FromPlainJson<NotificationList>(text);
    engine::Log::Info("Notification Center notifications loaded");
    // Text that is not the record counts as an empty list; the next save replaces it.
    if (!parsed.Ok() || !parsed.value) {
        Remember({}, {}, {});
        return &cache_.list;
    }
    // Room for the rows the next adds bring, so that an add does not move every row.
    const size_t room = parsed.value->notifications.size() + kAddRoom;
    parsed.value->notifications.reserve(room);
    std::vector<std::string> rowJson;
    rowJson.reserve(room);
    // Each row is kept as its own text, so that a later change turns just that row into JSON
    // again.
    for (const auto& row : parsed.value->notifications) rowJson.push_back(engine::json::ToPlainJson(row));
    // The text is kept exactly as read, so that the next comparison with the file can match.
    Remember(std::move(text), std::move(*parsed.value), std::move(rowJson));
    return &cache_.list;
}

// Hands out a copy: changes to it reach the file only when it is passed to SaveNotifications.
std::optional<NotificationCenter::NotificationList> NotificationCenter::LoadNotifications() {
    auto* list = Current();
    if (!list) return std::nullopt;
    return *list;
}

// Builds the file from cache_.rowJson and not from the rows, so a caller must have updated the
// row's text before calling this.
bool NotificationCenter::WriteCurrent() {
    std::string json = "{\"notifications\":[";
    // The two extra characters are the closing brackets, and each row counts one for its comma.
    // Rows of 10 and 20 characters reserve 18 + 2 + 11 + 21 = 52 and use 51, so the text does not
    // have to grow while it is joined.
    size_t size = json.size() + 2;
    for (const auto& row : cache_.rowJson) size += row.size() + 1;
    json.reserve(size);
    for (size_t i = 0; i < cache_.rowJson.size(); ++i) {
        if (i) json += ',';
        json += cache_.rowJson[i];
    }
    json += "]}";
    // The file is rewritten on every change, often several times a minute: its flush to the
    // disk does not hold up the frame. A failed write leaves a file this text is not: the next
    // read parses whatever is there.
    const bool written = engine::DataFolder::WriteFlushLater(kFilePath, json);
    // The rows name the partner's games and carry chat message ids: debug level only.
    engine::Log::Debug("Notifications saved: {}", json);
    cache_.text = written ? std::move(json) : std::string();
    return written;
}

// Takes a whole list and finds the rows that kept their content. From A, B, C to A, C, D: A
// matches, C matches one place further on, which skips the deleted B, and only D is turned into
// JSON.
void NotificationCenter::SaveNotifications(const NotificationList& notificationList) {
    // Rows are appended, deleted or changed one at a time: walking the remembered rows beside the
    // new ones reuses the JSON of every row that is still the same.
    const auto& before = cache_.list.notifications;
    std::vector<std::string> rowJson;
    rowJson.reserve(notificationList.notifications.size());
    size_t j = 0;
    for (const auto& row : notificationList.notifications) {
        if (j < before.size() && row == before[j]) {
            rowJson.push_back(cache_.rowJson[j++]);
        } else if (j + 1 < before.size() && row == before[j + 1]) {
            rowJson.push_back(cache_.rowJson[j + 1]);
            j += 2;
        } else {
            // A changed row steps past its old version, so the rows after it line up again. A
            // match that is missed, as after two neighbouring deletions, costs a conversion but
            // does not give a wrong text.
            rowJson.push_back(engine::json::ToPlainJson(row));
            if (j < before.size()) ++j;
        }
    }
    Remember({}, notificationList, std::move(rowJson));
    WriteCurrent();
}

// Without a home page or a fetched poll the answer is false, so a poll row stays hidden until the
// poll is there.
bool NotificationCenter::IsTodaysOpenPoll(const Notification& row) {
    auto* home = HomePage::Instance.Get();
    if (!home || !home->todayPoll || !home->todayPoll->Payload) return false;
    return home->todayPoll->Payload->id == row.notificationGameId && !row.doneByUser;
}

void NotificationCenter::AddNotification(Notification newNotification) {
    AddTask(std::move(newNotification));
}

// Stores a row unless its game already has one, then shows its card. The argument is taken by
// value because the task goes on using it after its waits.
engine::Task<void> NotificationCenter::AddTask(Notification newNotification) {
    auto self = co_await engine::Bind(this);
    while (!HomePage::Instance) co_await engine::Delay(0);
    engine::Log::Info("[NC] adding new notif start.");
    if (newNotification.notificationType == "DailyPoll") {
        // A row that comes before today's poll has been fetched waits for the fetch; a run that
        // fetches no poll today refuses it.
        while (HomePage::Instance && !HomePage::Instance->todayPoll && !HomePage::Instance->noPollThisRun) {
            co_await engine::Delay(0);
        }
        // The wait also ends when a poll with another id arrives or when the run has none; the row
        // is dropped in both cases.
        if (!IsTodaysOpenPoll(newNotification)) co_return;
    }
    const int id = newNotification.notificationGameId;
    NotificationList* list = nullptr;
    for (;;) {
        // Read afresh after every wait: rows stored by other adds and removals meanwhile stay.
        list = Current();
        // No file yet: start from an empty cache, and the write below creates the file.
        if (!list) {
            Remember({}, {}, {});
            list = &cache_.list;
        }
        auto stored = std::find_if(list->notifications.begin(), list->notifications.end(),
                                   [id](const Notification& n) { return n.notificationGameId == id; });
        // The way on to storing: no row of this game is left, and nothing has been awaited since
        // the list was read, so the pointer is still current below.
        if (stored == list->notifications.end()) break;
        if (!stored->isReplay) {
            engine::Log::Info(
                "[NC] Do nothing this notification already exist! and its type: {} new notif date: {} and "
                "old notif "
                "date: {}",
                stored->notificationType, newNotification.notificationDate, stored->notificationDate);
            co_return;
        }
        auto made = HomePage::ParseDate(stored->notificationDate, TodayAtMidnight());
        // A reminder whose date is still to come keeps its place, and the new row is dropped.
        if (made > engine::Clock::LocalNow()) {
            engine::Log::Info("[NC] The date is in the future. {} and the date: {}", stored->notificationType,
                              DateText::General(made));
            co_return;
        }
        // A replay reminder gives way to the game's new card once the couple has replayed it.
        auto plays = co_await ApiManager::Instance->GetQuizAnswerList(id, 0);
        // The tests run in this order so that front() is reached only with a non-empty answer. If
        // the request fails, the reminder stays and the new row is dropped.
        if (!plays.Success || !plays.Payload || plays.Payload->empty() ||
            !plays.Payload->front().didItAgain) {
            co_return;
        }
        // Takes out one row per call. The loop then reads the list again, so a second row of the
        // same game is met on the next turn.
        co_await RemoveNotification(id, true, false);
    }
    // The row, its log entry and its JSON are added together before the write; leaving one out
    // would put the list, the screen and the file out of step.
    list->notifications.push_back(newNotification);
    NoteAppended(list->notifications.size() - 1);
    cache_.rowJson.push_back(engine::json::ToPlainJson(newNotification));
    WriteCurrent();
    engine::Log::Info("[NC] new notif added show at {}", newNotification.showAt);
    ShowAdded(newNotification);
}

// Handles the last stored row of the game and no earlier one. With remove it is erased and its
// messageId returned; otherwise it is marked done, except a replay row while isChecking is set.
// The result is 0 when nothing was erased.
engine::Task<int64_t> NotificationCenter::RemoveNotification(int gameId, bool remove, bool isChecking) {
    auto* list = Current();
    if (!list) co_return 0;
    engine::Log::Info("Remove Notification with id: {}", gameId);
    int64_t removed = 0;
    bool written = false;
    auto& rows = list->notifications;
    // Tests before it counts down, so three rows give 2, 1, 0 and an empty list is not entered;
    // the index is unsigned and could not go below zero.
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].notificationGameId != gameId) continue;
        if (remove) {
            removed = rows[i].messageId;
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            NoteErased(i);
            cache_.rowJson.erase(cache_.rowJson.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!(rows[i].isReplay && isChecking)) {
            MarkDone(i);
        }
        written = WriteCurrent();
        break;
    }
    // If no row matched or the write failed, written is false and the rows are taken from the file
    // again.
    ShowStored(written);
    engine::Log::Info("[Replay Notif] old notification deleted!");
    co_return removed;
}

// Changes the row in memory only; the caller writes afterwards. A row already done returns early
// and adds nothing to the edit log.
void NotificationCenter::MarkDone(size_t index) {
    auto& row = cache_.list.notifications[index];
    if (row.doneByUser) return;
    row.doneByUser = true;
    cache_.rowJson[index] = engine::json::ToPlainJson(row);
    NoteChanged(index);
}

// Marks the last row of each game, then saves and rebuilds once for all of them. The search stops
// at that row even when it is a replay, which is left as it is.
void NotificationCenter::MarkAnswered(const std::set<int>& gameIds) {
    auto* list = Current();
    if (!list) return;
    const auto& rows = list->notifications;
    for (int gameId : gameIds) {
        for (size_t i = rows.size(); i-- > 0;) {
            if (rows[i].notificationGameId != gameId) continue;
            if (!rows[i].isReplay) MarkDone(i);
            break;
        }
    }
    ShowStored(WriteCurrent());
}

void NotificationCenter::Update() {
    waitCheck += static_cast<float>(engine::Time::deltaTime);
    if (waitCheck <= checkRate) return;
    waitCheck = 0;
    // A set, so a game that appears twice in allGames is looked up once.
    std::set<int> answered;
    for (const auto& game : GameData::allGames) {
        if ((game.type == 2 || game.type == 3) && game.answeredByMe) answered.insert(game.id);
    }
    // Every answered game in one pass: one read, one save and one rebuild.
    if (!answered.empty()) MarkAnswered(answered);
}

std::string NotificationCenter::RowTitle(const Notification& row) {
    std::map<std::string, std::string> texts;
    for (const auto& entry : row.notificationTitle) texts[entry.languageCode] = entry.localizedText;
    std::string title = GlobalDataStore::GetLoc(texts, GlobalDataStore::AppLanguage);
    const std::string partner = GameData::myPartner ? GameData::myPartner->name.value_or("") : "";
    // The search goes on behind the inserted name, so a name that itself contains the placeholder
    // cannot loop forever. With "Play {Player2}!" and "Ann", the match at 5 gives "Play Ann!" and
    // the search resumes at 8.
    for (size_t at = title.find("{Player2}"); at != std::string::npos;
         at = title.find("{Player2}", at + partner.size())) {
        title.replace(at, 9, partner);
    }
    return title;
}

void NotificationCenter::FillRow(HomeNotification& row, const Notification& stored) {
    row.InitNotification(stored.notificationType, RowTitle(stored), stored.notificationIcon,
                         stored.notificationColor, stored.notificationDate, stored.notificationGameId,
                         stored.isReplay);
}

// The text is set only when the banner goes from hidden to shown. ShowStored hides it first, so a
// rebuild picks up the partner's current name.
void NotificationCenter::ShowBanner() {
    auto* banner = partnerWaitingGO.Get();
    if (!banner) return;
    if (!banner->activeSelf()) {
        if (auto* label = partnerWaiting.Get()) {
            std::string text = LxLocManager::text("HomePage/waitingForYou");
            const std::string partner = GameData::myPartner ? GameData::myPartner->name.value_or("") : "";
            if (auto at = text.find("{partner}"); at != std::string::npos) text.replace(at, 9, partner);
            label->SetText(text);
        }
    }
    banner->SetActive(true);
}

void NotificationCenter::CheckFile() { ShowStored(false); }

// Rebuilds the cards from the stored rows. Pass true only right after a successful WriteCurrent,
// because the cache is then used without looking at the file.
void NotificationCenter::ShowStored(bool justWritten) {
    if (auto* banner = partnerWaitingGO.Get()) banner->SetActive(false);
    replayQueueCounter = 0;
    if (!justWritten && !engine::DataFolder::Exists(kFilePath)) {
        RemoveAllNotification();
        engine::DataFolder::Write(kFilePath, "");
        engine::Log::Info("File created with content: ");
        loadedNotificationList = NotificationList{};
        edits_ = {};
        ShowEmptyState();
        return;
    }
    // Rows this controller has just written are what the file holds: they are not read back.
    NotificationList* current = nullptr;
    if (justWritten) {
        engine::Log::Info("Notification Center notifications loaded");
        current = &cache_.list;
    } else {
        current = Current();
    }
    if (current) {
        CopyToLoaded(*current);
    } else {
        loadedNotificationList.reset();
        edits_ = {};
    }
    // Without a partner no card is shown, but the rows stay stored and return on a later rebuild.
    if (!loadedNotificationList || !GameData::myPartner) {
        RemoveAllNotification();
        ShowEmptyState();
        return;
    }
    const int queue = EconomyServices::RemoteInt("replayNotificationQueue");
    const auto today = TodayAtMidnight();
    const auto& rows = loadedNotificationList->notifications;
    std::vector<const Notification*> shown;
    // Adds go to the end of the list, so walking backwards puts the newest first, as ShowAdded
    // does by placing its card at index 0.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const auto& row = *it;
        bool showIt = true;
        if (row.showAt.size() >= 4) {
            auto from = DayOrNow(row.showAt);
            showIt = from <= today && MainManager::replayGames.isActive;
            engine::Log::Info(
                "[Replay Notif] checking notification with gameID: {} show time: {} and today time: {} and "
                "show it: {}",
                row.notificationGameId, DateText::General(from), DateText::General(today),
                showIt ? "True" : "False");
        }
        if (row.doneByUser && !row.isReplay) continue;
        if (!showIt) continue;
        if (row.notificationType == "DailyPoll" && !IsTodaysOpenPoll(row)) continue;
        // The counter rises for each row shown, but the limit turns away replay rows alone. With a
        // limit of 2, one ordinary row followed by two replays shows the first replay and leaves
        // out the second.
        if (row.isReplay && replayQueueCounter >= queue) continue;
        ++replayQueueCounter;
        // Points into loadedNotificationList, which must not change before ShowRows has used the
        // pointers.
        shown.push_back(&row);
    }
    ShowRows(shown);
    if (!shown.empty()) ShowBanner();
    ShowEmptyState();
}

// Shows one new row without rebuilding the others, and goes on with the counter that the last
// ShowStored left.
void NotificationCenter::ShowAdded(const Notification& row) {
    if (!GameData::myPartner || row.doneByUser || !Due(row)) return;
    if (row.isReplay && replayQueueCounter >= EconomyServices::RemoteInt("replayNotificationQueue")) return;
    ++replayQueueCounter;
    engine::Log::Info("[NC] Instantiating the notif");
    // Holds the row with its two cards; where a parent is missing, that card's handle stays empty.
    ShownRow entry{row, {}, {}, {}};
    if (auto* list = newNotificationParent.Get()) {
        auto& listRow = NewListRow(*list);
        listRow.object().Rect().SetSiblingIndex(0);
        FillRow(listRow, row);
        entry.list = &listRow;
        if (auto* layout = notificationLayoutGroup.Get()) engine::ForceRebuildLayout(layout->object().Rect());
    }
    if (auto* strip = newMenuNotificationParent.Get()) {
        auto& menuRow = NewMenuRow(*strip);
        menuRow.object().Rect().SetSiblingIndex(0);
        FillRow(menuRow, row);
        entry.menu = &menuRow;
    }
    shown_.push_back(std::move(entry));
    if (partnerWaitingGO && partnerWaiting) ShowBanner();
    ShowEmptyState();
    engine::Log::Info("[add Notif] Added new notification: Type={}, ID={}", row.notificationType,
                      row.messageId);
}

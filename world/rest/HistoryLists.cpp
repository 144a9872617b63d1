#include "world/rest/HistoryLists.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace world {

namespace {

// Relations whose last list is kept; past that the kept lists start over.
constexpr size_t kListsKept = 64;
// Past this many rows written since, the whole list is read again.
constexpr size_t kMostMended = 256;

}  // namespace

std::shared_ptr<const std::string> HistoryLists::Answer(Database& db, int64_t relation) {
    // Both read before the rows: a write that lands while they are read moves them past this.
    const uint64_t generation = db.Generation();
    const uint64_t mark = db.ChangeMark();
    std::optional<List> kept;
    {
        std::lock_guard lock(mutex_);
        auto it = lists_.find(relation);
        if (it != lists_.end()) {
            if (it->second.generation == generation) return it->second.text;
            kept = it->second;
        }
    }
    std::optional<List> fresh;
    if (kept) fresh = Mended(db, relation, *kept);
    if (!fresh) fresh = Read(db, relation);
    fresh->generation = generation;
    fresh->mark = mark;
    {
        std::lock_guard lock(mutex_);
        if (lists_.size() >= kListsKept && !lists_.count(relation)) lists_.clear();
        lists_[relation] = *fresh;
    }
    return fresh->text;
}

HistoryLists::List HistoryLists::Read(Database& db, int64_t relation) {
    auto items = std::make_shared<std::vector<Database::ListItem>>();
    auto text = std::make_shared<const std::string>(
        db.QueryJsonList("SELECT id, doc FROM histories WHERE relation = ? AND kind = 'game' ORDER BY id",
                         {relation}, *items));
    return {0, 0, std::move(text), std::move(items)};
}

std::optional<HistoryLists::List> HistoryLists::Mended(Database& db, int64_t relation, const List& kept) {
    auto changes = db.ChangedRows("histories", kept.mark);
    if (!changes) return std::nullopt;
    if (changes->rows.empty()) return kept;
    std::vector<int64_t>& changed = changes->rows;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (changed.size() > kMostMended) return std::nullopt;

    // The changed rows as they stand now, those still in this list, in one statement (one view of
    // the database).
    std::vector<Database::ListItem> now;
    const std::string nowText = db.QueryJsonList(
        "SELECT id, doc FROM histories WHERE id IN (SELECT value FROM json_each(?)) AND relation = ? AND "
        "kind = 'game' ORDER BY id",
        {nlohmann::json(changed).dump(), relation}, now);
    // A write recorded meanwhile may be half in that view: its other rows would be missed.
    if (db.ChangeEnd() != changes->end) return std::nullopt;

    const std::string& old = *kept.text;
    auto text = std::make_shared<std::string>();
    auto items = std::make_shared<std::vector<Database::ListItem>>();
    text->reserve(old.size() + nowText.size());
    items->reserve(kept.items->size() + now.size());
    *text += '[';
    auto add = [&](const std::string& from, const Database::ListItem& item) {
        if (text->size() > 1) *text += ',';
        items->push_back({item.id, text->size(), item.length});
        text->append(from, item.offset, item.length);
    };
    size_t n = 0;
    for (const auto& item : *kept.items) {
        for (; n < now.size() && now[n].id < item.id; ++n) add(nowText, now[n]);
        if (!std::binary_search(changed.begin(), changed.end(), item.id)) add(old, item);
    }
    for (; n < now.size(); ++n) add(nowText, now[n]);
    *text += ']';
    return List{0, 0, std::move(text), std::move(items)};
}

}  // namespace world

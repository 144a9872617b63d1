#pragma once
// Each relation's game histories as last answered ("[doc,doc,...]" in id order), kept in memory.
// Asked again before anything was written, the list is answered as it is; after a write, only
// the rows written since are read again and mended into it (a write elsewhere leaves it as it
// is), and the whole list is read again only when the database cannot say which rows changed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "world/Database.h"

namespace world {

class HistoryLists {
  public:
    // The answer for `relation`: what the rows hold now.
    std::shared_ptr<const std::string> Answer(Database& db, int64_t relation);

  private:
    struct List {
        uint64_t generation = 0;  // Database::Generation() before it was read
        uint64_t mark = 0;        // Database::ChangeMark() before it was read
        std::shared_ptr<const std::string> text;
        std::shared_ptr<const std::vector<Database::ListItem>> items;  // where each row lies in text
    };
    static List Read(Database& db, int64_t relation);
    // `kept` with the rows written since its mark read again; nullopt when they cannot be named.
    static std::optional<List> Mended(Database& db, int64_t relation, const List& kept);

    std::mutex mutex_;
    std::unordered_map<int64_t, List> lists_;
};

}  // namespace world

#pragma once
// Fills the catalogue tables from the content folder: catalogue/subcategories.json (topics),
// catalogue/games.json (games and quizzes), catalogue/checkins.json (check-in weeks, stored with
// the games because the app reads them by game id) and catalogue/polls.json (daily polls with
// their date range). A missing or unreadable file is logged and skipped; so is a record without
// a usable id.
#include <string>

namespace world {
class Database;
}

namespace world::rest {

struct SeedCounts {
    int subcategories = 0;
    int games = 0;
    int polls = 0;
};

class ContentSeeder {
  public:
    static SeedCounts Seed(Database& db, const std::string& contentDir);
};

}  // namespace world::rest

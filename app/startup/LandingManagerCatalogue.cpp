// The content catalogue: the topics grouped by main category, the games hung under their
// topics, and the games each partner has already answered.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"

#include <unordered_map>
#include "app/core/GlobalDataStore.h"
#include "app/games/PackContainerManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

namespace {

// Every topic lists the topics of its main category (itself included), in the service's order,
// as they stand now (so the copies carry their games once those are in).
void LinkTopics(std::vector<VelmorClass::VL_SUB_category>& all) {
    for (auto& s : all) s.topics.reset();
    for (auto& s : all) {
        std::vector<VelmorClass::VL_SUB_category> same;
        for (const auto& t : all) {
            if (t.mainCategory == s.mainCategory) same.push_back(t);
        }
        s.topics = std::move(same);
    }
}

}  // namespace

engine::Task<void> LandingManager::LoadCatAndTopic() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    auto cats = co_await api->GetSubCategory();
    if (!cats.Success || !cats.Payload) {
        engine::Log::Info("Faild to laod cats");
        co_return;
    }
    loadCatIsUp = true;
    GameData::packCategories = *cats.Payload;
    if (auto* packs = PackContainerManager::Instance.Get()) packs->InitAllPacks();
    LinkTopics(GameData::packCategories);
    engine::Log::Info("[app steps] Category Packs load complete: {}", GameData::packCategories.size());
    GetAllGamesForAllSubcats();
}

void LandingManager::GetAllGamesForAllSubcats() { GamesTask(); }

engine::Task<void> LandingManager::GamesTask() {
    auto self = co_await engine::Bind(this);
    GameData::allGames = {};
    GameData::allGamesHistoryResult = {};
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    auto games = co_await api->GetPacks();
    if (games.Success && games.Payload) {
        GameData::allGames = std::move(*games.Payload);
        engine::Log::Info("[App Steps] get all Games from the database");
    }
    // One pass over the games, kept in their order per topic, instead of one pass per topic.
    std::unordered_map<int, std::vector<VelmorClass::Vl_Game>> bySubCategory;
    for (const auto& game : GameData::allGames) bySubCategory[game.subCategory].push_back(game);
    for (const auto& main : GameData::mainPackCategories) {
        for (auto& sub : GameData::packCategories) {
            if (sub.mainCategory != main.mainCategory + 1) continue;
            auto found = bySubCategory.find(sub.id);
            sub.subCatGames = found == bySubCategory.end() ? std::vector<VelmorClass::Vl_Game>{} : found->second;
        }
    }
    LinkTopics(GameData::packCategories);
    gamesLoaded = true;

    co_await engine::Delay(500);
    while (!GameData::myUser) co_await engine::Delay(10);
    int relation = GameData::myUser->data ? GameData::myUser->data->relation : 0;
    auto history = co_await api->GetGamesHistoryDoneUser(relation);
    if (!history.Success || !history.Payload) co_return;
    MarkAnswered(*history.Payload);
}

// Sets (never clears) the answered flags of the games of types 2 and 3 from the couple's
// histories, on the topics' games and on the same games in the full list.
void LandingManager::MarkAnswered(const std::vector<VelmorClass::Quizz_history>& histories) {
    bool second = GlobalDataStore::WhichUserInRelation() == 1;
    bool partner = GameData::myPartner.has_value();
    auto mark = [&](VelmorClass::Vl_Game& game) {
        if (game.type != 2 && game.type != 3) return;
        for (const auto& h : histories) {
            if (h.game != game.id) continue;
            const auto& mine = second ? h.user2_answer : h.user1_answer;
            const auto& theirs = second ? h.user1_answer : h.user2_answer;
            if (mine) game.answeredByMe = true;
            if (theirs && partner) game.answeredByPartner = true;
        }
    };
    for (auto& sub : GameData::packCategories) {
        if (!sub.subCatGames) continue;
        for (auto& game : *sub.subCatGames) mark(game);
    }
    for (auto& game : GameData::allGames) {
        for (const auto& sub : GameData::packCategories) {
            if (sub.subCatGames && sub.id == game.subCategory) mark(game);
        }
    }
    LinkTopics(GameData::packCategories);
}

// What the relation's play history says of a game, and the colour of its main category.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "engine/core/Log.h"

std::string GlobalDataStore::GameColor(int gameId) {
    for (const auto& game : GameData::allGames) {
        if (game.id != gameId) continue;
        for (const auto& topic : GameData::packCategories) {
            if (topic.id != game.subCategory) continue;
            // Main categories are numbered from 1 and found by position, not by id: 1 reads entry
            // 0, while 0 or a number past the list's size is refused. Reordering
            // mainPackCategories would therefore change the colours.
            int index = topic.mainCategory - 1;
            if (index < 0 || index >= static_cast<int>(GameData::mainPackCategories.size())) {
                engine::Log::Warning("topic {} names main category {}, which does not exist", topic.id,
                                     topic.mainCategory);
                return "";
            }
            return GameData::mainPackCategories[static_cast<size_t>(index)].darkColor.value_or("");
        }
        // The first game with this id decides; an unknown topic ends the search.
        return "";
    }
    return "";
}

// A failed request gives false just like an empty list, so false does not prove that nobody
// answered.
engine::Task<bool> GlobalDataStore::UserAnsweredGame(int topicId, int relation) {
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return false;
    auto list = co_await api->GetQuizAnswerList(topicId, relation);
    co_return list.Success&& list.Payload && !list.Payload->empty();
}

engine::Task<bool> GlobalDataStore::IsGameCompletedByBoth(int gameId) {
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return false;
    auto list = co_await api->GetQuizAnswerList(gameId, 0);
    if (!list.Success || !list.Payload || list.Payload->empty()) co_return false;
    // Only the first entry is judged, and an empty text counts as no answer: "2" and "" give
    // false.
    const auto& first = list.Payload->front();
    co_return first.user1_answer && !first.user1_answer->empty() && first.user2_answer &&
        !first.user2_answer->empty();
}

/*
 * Records app starts on disk, and answers or clears the signed-in state held in static members.
 * NewSessionStarting must run before the count is asked for, since it alone loads the stored list.
 */
#include "app/core/GameData.h"

#include <fmt/format.h>

#include "app/core/DateText.h"
#include "app/core/JsonHelper.h"
#include "app/core/PrefKeys.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace {

void Replace(std::string& text, const std::string& what) {
    // The search restarts from the front, because an erase can join two halves into a new match.
    // An empty `what` would match forever.
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what))
        text.erase(pos, what.size());
}

}  // namespace

void GameData::NewSessionStarting() {
    sessionsList = {};
    if (engine::Prefs::HasKey(PrefKeys::SessionListDate)) {
        std::string text = engine::Prefs::GetString(PrefKeys::SessionListDate);
        Replace(text, "{\"array\":");
        // With the prefix gone, {"array":["a","b"]} has become ["a","b"]}, so the wrapper's
        // closing brace must go too.
        if (!text.empty() && text.back() == '}') text.pop_back();
        std::string error;
        if (auto list = JsonHelper::getJsonArray<std::string>(text, &error)) {
            sessionsList = std::move(*list);
        } else {
            engine::Log::Warning("SessionListDate is not a list of starts ({}); starting a fresh one", error);
        }
    }
    sessionsList.push_back(DateText::NowLocal());
    engine::Prefs::SetString(PrefKeys::SessionListDate, JsonHelper::ToJson(sessionsList));
}

std::string GameData::GetSessionCountAsString() { return fmt::format("{:03}", sessionsList.size()); }

bool GameData::HasPartner() {
    return myPartner && myUser && myUser->data && myUser->data->partnerId.has_value();
}

// Clears memory only: the stored starts remain, and the next NewSessionStarting counts on from
// them.
void GameData::Reset() {
    myUser.reset();
    myPartner.reset();
    myRelation.reset();
    packCategories.clear();
    mainPackCategories.clear();
    allGames.clear();
    completedGames.clear();
    allGamesHistoryResult.clear();
    user_info.reset();
    hasProfilePic = false;
    sessionsList.clear();
}

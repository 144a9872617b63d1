/*
 * Turns five JSON lists from the localisation table into one sentence proposing a date. Start
 * reads the lists through ReadTerm, which strips each term's wrapper with ReplaceStr before
 * parsing, and then asks GetSuggestion for a first result. GetSuggestion draws a combination of
 * four ids, resolves each id to its text and writes the joined text to the label. The lists must
 * therefore be filled before a draw, and later draws reuse them without parsing again.
 */
#include "app/daily/DateSuggestionManager.h"

#include "app/core/JsonHelper.h"
#include "app/core/LxLocManager.h"
#include "engine/core/Log.h"

std::string DateSuggestionManager::ReplaceStr(std::string strToConvert) {
    const std::string marker = "{\"array\":";
    // The search resumes at the same position because the erase has moved the following text
    // there.
    for (size_t at = strToConvert.find(marker); at != std::string::npos; at = strToConvert.find(marker, at)) {
        strToConvert.erase(at, marker.size());
    }
    // Drops the brace that closed the wrapper: {"array":[1,2]} has become [1,2]} by now and ends
    // as [1,2]. A bare array ends in ] and passes unchanged.
    if (!strToConvert.empty() && strToConvert.back() == '}') strToConvert.pop_back();
    return strToConvert;
}

// A term that is missing or not a list of its records gives an empty list, with a warning.
template <class T>
std::vector<T> DateSuggestionManager::ReadTerm(const std::string& key) {
    std::string error;
    auto list = JsonHelper::getJsonArray<T>(ReplaceStr(LxLocManager::text(key)), &error);
    if (!list) {
        engine::Log::Warning("[Date Suggestion] the term \"{}\" is no list: {}", key, error);
        return {};
    }
    return std::move(*list);
}

void DateSuggestionManager::Start() {
    engine::Log::Info("Start Date Suggestion");
    listWhat = ReadTerm<DatingSuggestionClass::TextItem>("DateSuggestion/what");
    listWhere = ReadTerm<DatingSuggestionClass::TextItem>("DateSuggestion/where");
    listWith = ReadTerm<DatingSuggestionClass::TextItem>("DateSuggestion/with");
    listWhen = ReadTerm<DatingSuggestionClass::TextItem>("DateSuggestion/when");
    listCombination = ReadTerm<DatingSuggestionClass::Combination>("DateSuggestion/combination");
    engine::Log::Info("What {}/ where : {}/ with : {}/ when : {}", listWhat.size(), listWhere.size(),
                      listWith.size(), listWhen.size());
    GetSuggestion();
}

namespace {

// The first item with `id`; an empty text (and a warning) when the list has none.
std::string TextOf(const std::vector<DatingSuggestionClass::TextItem>& list, int id, const char* part) {
    for (const auto& item : list) {
        if (item.id == id) return item.text;
    }
    engine::Log::Warning("[Date Suggestion] no {} with id {}", part, id);
    return "";
}

}  // namespace

void DateSuggestionManager::GetSuggestion() {
    if (listCombination.empty()) {
        engine::Log::Warning("[Date Suggestion] no combinations; nothing to suggest");
        // Clears the earlier draw, so the stored result and the label both end up empty.
        resultCombination.reset();
        if (auto* label = resultText.Get()) label->SetText("");
        return;
    }
    auto& source = random ? *random : engine::Random::Shared();
    const auto& c =
        listCombination[static_cast<size_t>(source.Range(0, static_cast<int>(listCombination.size())))];
    // Keeps the drawn ids, not the text, even when some of them have no matching item.
    resultCombination = c;
    std::string text;
    // The order here is the word order of the sentence. An empty part is skipped along with its
    // space, so "Cook", "", "together", "" gives "Cook together".
    for (const auto& part : {TextOf(listWhat, c.what, "what"), TextOf(listWhere, c.where, "where"),
                             TextOf(listWith, c.with, "with"), TextOf(listWhen, c.when, "when")}) {
        if (part.empty()) continue;
        if (!text.empty()) text += " ";
        text += part;
    }
    if (auto* label = resultText.Get()) label->SetText(text);
}

#pragma once
// A small date-idea generator: one suggestion from four parts (what, where, with whom, when),
// picked among the allowed combinations, all texts from the localisation table.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/json/Field.h"
#include "engine/ui/Label.h"

namespace DatingSuggestionClass {

// One part of a suggestion.
struct TextItem {
    int id = 0;
    std::string text;
    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(TextItem, id), VELMOR_JSON_FIELD(TextItem, text)};
    }
};

// The ids of the four parts of one allowed suggestion.
struct Combination {
    int what = 0;
    int where = 0;
    int with = 0;
    int when = 0;
    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(Combination, what), VELMOR_JSON_FIELD(Combination, where),
                          VELMOR_JSON_FIELD(Combination, with), VELMOR_JSON_FIELD(Combination, when)};
    }
};

}  // namespace DatingSuggestionClass

class DateSuggestionManager : public engine::Behaviour {
  public:
    std::vector<DatingSuggestionClass::TextItem> listWhat, listWhere, listWith, listWhen;
    std::vector<DatingSuggestionClass::Combination> listCombination;
    std::optional<DatingSuggestionClass::Combination> resultCombination;
    engine::Handle<engine::Label> resultText;
    // The draws of GetSuggestion; the shared source unless a test seeds one of its own.
    engine::Random* random = nullptr;

    // Loads the five lists from the localisation table and shows a first suggestion.
    void Start() override;
    // Draws a new suggestion among the combinations and shows it.
    void GetSuggestion();
    // Does nothing.
    void GetDailySuggestion() {}
    // A term text ({"array":[...]}) as the bare array text.
    static std::string ReplaceStr(std::string strToConvert);

    // Builds the generator's card under `parent`: a title, the suggestion and a button for another.
    void Build(engine::SceneObject& parent);

  private:
    template <class T>
    std::vector<T> ReadTerm(const std::string& key);
};

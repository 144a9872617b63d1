#pragma once
// A dictionary the plain JSON serialiser can store: its pairs live in two parallel lists, written
// as {"keys":[...],"values":[...]}. A key may occur more than once; look-ups use its first
// occurrence.
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Field.h"

namespace VelmorClass {

template <class TKey, class TValue>
class SerializableDictionary {
  public:
    void Add(TKey key, TValue value) {
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }
    int Count() const { return static_cast<int>(keys.size()); }
    const TKey& GetKey(int index) const { return keys.at(static_cast<size_t>(index)); }
    const TValue& GetValue(int index) const { return values.at(static_cast<size_t>(index)); }
    bool ContainsKey(const TKey& key) const {
        for (const auto& k : keys) {
            if (k == key) return true;
        }
        return false;
    }
    // The value at the key's first position; a missing key is a programming error.
    const TValue& GetValueByKey(const TKey& key) const {
        for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (keys[i] == key) return values[i];
        }
        throw std::out_of_range("The key does not exist in the dictionary.");
    }
    // Pairs keys[i] with values[i] up to the shorter list. A repeated key is a programming error.
    std::map<TKey, TValue> ToDictionary() const {
        std::map<TKey, TValue> out;
        for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (!out.emplace(keys[i], values[i]).second) {
                throw std::invalid_argument("An item with the same key has already been added.");
            }
        }
        return out;
    }

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(SerializableDictionary, keys),
                          VELMOR_JSON_FIELD(SerializableDictionary, values)};
    }

  private:
    std::vector<TKey> keys;
    std::vector<TValue> values;
};

}  // namespace VelmorClass

#pragma once
// Carries a whole list through the plain JSON serialiser by wrapping it in a one-field record:
// ToJson({"a","b"}) == R"({"array":["a","b"]})".
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Json.h"

class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;
        static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(Wrapper, array)}; }
    };

    // Reads a bare JSON array text (["a","b"]). Text that is not such an array gives an empty
    // optional; the reader's message goes to `error` when given.
    template <class T>
    static std::optional<std::vector<T>> getJsonArray(const std::string& json, std::string* error = nullptr) {
        auto read = engine::json::FromPlainJson<Wrapper<T>>("{ \"array\": " + json + "}");
        if (!read.Ok() || !read.value) {
            if (error) *error = read.error;
            return std::nullopt;
        }
        return std::move(read.value->array);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> w{array};
        return engine::json::ToPlainJson(w, prettyPrint);
    }
};

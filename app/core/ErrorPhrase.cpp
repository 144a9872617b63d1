/*
 * Fills an ErrorPhrase from JSON text; when the text can't be read, both fields keep their
 * defaults.
 */
#include "app/core/HttpResponse.h"
#include "engine/json/Json.h"

ErrorPhrase::ErrorPhrase(const std::string& json) {
    auto read = engine::json::FromJson<ErrorPhrase>(json);
    if (!read.Ok() || !read.value) return;
    ErrorMessage = std::move(read.value->ErrorMessage);
    FieldErrors = std::move(read.value->FieldErrors);
}

#pragma once
// The result of every REST call and picture download. Failures are values:
//   ResponseCode: the HTTP status, 599 network failure (no answer, time-out), 600 a body that
//   could not be read (Success left as the status set it), 598 an invalid picture, 0 cancelled.
// Payload is present only when a JSON body was read into T; test it before use.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Field.h"
#include "engine/media/Texture.h"

// A server error description; no operation fills one.
struct ErrorPhrase {
    std::optional<std::string> ErrorMessage;
    std::optional<std::map<std::string, std::vector<std::string>>> FieldErrors;

    ErrorPhrase() = default;
    // Reads both fields from JSON text; unreadable text leaves them empty.
    explicit ErrorPhrase(const std::string& json);

    static auto Fields() {
        return std::tuple{VELMOR_JSON_FIELD(ErrorPhrase, ErrorMessage),
                          VELMOR_JSON_FIELD(ErrorPhrase, FieldErrors)};
    }
};

template <class T = void>
struct HttpResponse {
    bool Success = false;
    std::string Message;
    std::string DetailedMessage;
    std::optional<T> Payload;
    std::vector<uint8_t> Bytes;
    std::shared_ptr<const engine::media::Texture> Texture;
    std::string Text;
    int64_t ResponseCode = 0;
    std::map<std::string, std::string> Headers;
    ::ErrorPhrase ErrorPhrase;
};

// The result of an operation that keeps no body (a DELETE).
template <>
struct HttpResponse<void> {
    bool Success = false;
    std::string Message;
    std::string DetailedMessage;
    int64_t ResponseCode = 0;
    ::ErrorPhrase ErrorPhrase;
};

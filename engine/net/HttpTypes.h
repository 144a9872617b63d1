#pragma once
// The records of an HTTP exchange: what is sent (HttpRequest, with its optional form) and what
// came back (HttpResult). Failures are values: a request always ends with an HttpResult.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"

namespace engine::net {

struct HttpResult;

enum class HttpMethod { Get, Post, Put, Delete };

const char* MethodName(HttpMethod method);

// Where the answer body goes.
enum class ResponseKind {
    Text,   // HttpResult::text
    Bytes,  // HttpResult::bytes
    None,   // not read at all (a DELETE)
};

// One field of a form post. A part with a file name is a file part; a part with a content type
// but no file name is a binary part; otherwise a text field. `data` holds text or raw bytes.
struct FormPart {
    std::string name;
    std::string data;
    std::optional<std::string> fileName;
    std::string contentType;  // file parts default to "application/octet-stream"

    static FormPart Text(std::string name, std::string value) {
        return {std::move(name), std::move(value), {}, {}};
    }
    static FormPart File(std::string name, std::string fileName, std::string bytes,
                         std::string contentType = {}) {
        return {std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)};
    }
};

enum class FormEncoding {
    UrlEncoded,  // "application/x-www-form-urlencoded"; text fields only
    Multipart,   // "multipart/form-data"; fields and files
};

struct HttpForm {
    FormEncoding encoding = FormEncoding::Multipart;
    std::vector<FormPart> parts;  // sent in this order
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent as given, in order. A name or value holding a line break fails the request.
    HttpHeaders headers;
    // Raw upload for POST and PUT. `contentType`, when not empty, is sent as "Content-Type" unless
    // `headers` already names one.
    std::vector<uint8_t> body;
    std::string contentType;
    // A form post: replaces `body` (the method must be POST).
    std::optional<HttpForm> form;
    ResponseKind responseKind = ResponseKind::Text;
    // Whole-request time-out, connection included; 0 means none.
    double timeoutSeconds = 0;
    // Largest answer body accepted; 0 means the client's limit. A larger body fails the request.
    size_t maxBodyBytes = 0;
    bool wantHeaders = false;  // fill HttpResult::headers
    // Whether test loops wait for this request (off for long-polls that stay open).
    bool countsAsExternalWork = true;
    CancellationToken cancel;  // cancelling aborts the request in flight
    // How a completed answer is turned into its finished value (a record, say): run on the
    // network thread before the result goes to the UI thread, its value arrives in
    // HttpResult::decoded, its error text in HttpResult::decodeError. It must only read the
    // result it is given. See SendDecoded() for the typed form.
    std::function<std::any(const HttpResult& result, std::string& error)> decode;
};

enum class HttpOutcome {
    Completed,       // an answer with a status below 400 (redirects are followed)
    HttpError,       // an answer with a status of 400 or more; the body is kept as asked
    NetworkFailure,  // no answer: see HttpFailure
};

enum class HttpFailure {
    None,
    CouldNotConnect,
    CouldNotResolve,
    TimedOut,
    Aborted,   // cancelled through the request's token, or the client shut down
    TooLarge,  // the body passed the size limit
    InvalidRequest,
    Other,
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::NetworkFailure;
    HttpFailure failure = HttpFailure::None;
    long status = 0;    // 0 when no answer came
    std::string error;  // the transport's error text ("HTTP/1.1 404 Not Found" for an HTTP error)
    std::string text;
    std::vector<uint8_t> bytes;
    // What the request's `decode` made of a completed answer (empty without one; see decodeError).
    std::any decoded;
    std::string decodeError;
    HttpHeaders headers;       // the final answer's headers, when asked for
    int64_t elapsedMs = 0;     // time from sending to the last byte
    std::string effectiveUrl;  // after redirects

    bool IsCompleted() const { return outcome == HttpOutcome::Completed; }
    bool IsHttpError() const { return outcome == HttpOutcome::HttpError; }
    bool IsNetworkFailure() const { return outcome == HttpOutcome::NetworkFailure; }
    bool IsCancelled() const { return failure == HttpFailure::Aborted; }
    // The body as text, whichever kind it was read as.
    std::string BodyText() const;
    // First header of that name, compared without letter case.
    std::optional<std::string> Header(std::string_view name) const;

    // Results as a transport would build them (for scripted clients and tests).
    static HttpResult Answer(long status, std::string body, ResponseKind kind = ResponseKind::Text);
    static HttpResult Failure(HttpFailure failure, std::string error);
};

}  // namespace engine::net

/*
 * Turns the shorthand calls into HttpRequest values and hands them to the virtual Send(), so
 * whichever client is installed does the transfer. Around that it escapes text for URLs and forms,
 * builds results without a network, and turns completed answers into decoded values. The
 * process-wide client sits in one slot guarded by one mutex: it is made on first demand and can be
 * swapped at run time. A transport must fill in the outcome and the body before it calls
 * DecodeAnswer(), because the decoder reads both.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <span>

#include "engine/media/ImageCodec.h"
#include "engine/media/Texture.h"
#include "engine/net/CurlHttpClient.h"

namespace engine::net {
namespace {

// A function-local static is built on first call, so it is ready even for a caller running during
// static initialisation.
std::mutex& DefaultMutex() {
    static std::mutex m;
    return m;
}
// Hands out a reference to the slot itself, so hold DefaultMutex() for as long as the reference is
// used.
std::shared_ptr<HttpClient>& DefaultSlot() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
// The casts matter because tolower() is undefined for negative values, which bytes above 0x7F give
// where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string PercentEncode(std::string_view text, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that `c >> 4` stays within 0 to 15 for bytes above 0x7F: the UTF-8 bytes
    // C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ' && spaceAsPlus) {
            // A real "+" is not in the plain set and goes out as "%2B", so the two stay distinct.
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PathSegment(std::string_view text) {
    std::string out;
    // Dots are replaced after the encoding; done before it, the "%" of "%2E" would itself be
    // escaped to "%25". For example "../a b" becomes "..%2Fa%20b" and then "%2E%2E%2Fa%20b".
    for (char c : PercentEncode(text)) {
        if (c == '.') {
            out += "%2E";
        } else {
            out += c;
        }
    }
    return out;
}

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

std::string HttpResult::BodyText() const {
    // Text wins when both fields are filled; otherwise the bytes are copied unchanged, with no
    // character set conversion.
    if (!text.empty() || bytes.empty()) return text;
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> HttpResult::Header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        if (EqualsNoCase(k, name)) return v;
    }
    return std::nullopt;
}

// The status alone picks the outcome: 302 counts as completed, while 404 is an HTTP error with the
// text "HTTP 404" and still keeps its body. With ResponseKind::None the body is dropped.
HttpResult HttpResult::Answer(long status, std::string body, ResponseKind kind) {
    HttpResult r;
    r.status = status;
    r.outcome = status >= 400 ? HttpOutcome::HttpError : HttpOutcome::Completed;
    if (status >= 400) r.error = "HTTP " + std::to_string(status);
    switch (kind) {
        case ResponseKind::Text:
            r.text = std::move(body);
            break;
        case ResponseKind::Bytes:
            r.bytes.assign(body.begin(), body.end());
            break;
        case ResponseKind::None:
            break;
    }
    return r;
}

// The status stays 0, which marks that no answer came.
HttpResult HttpResult::Failure(HttpFailure failure, std::string error) {
    HttpResult r;
    r.outcome = HttpOutcome::NetworkFailure;
    r.failure = failure;
    r.error = std::move(error);
    return r;
}

Task<HttpResult> HttpClient::Get(std::string url, HttpHeaders headers, double timeoutSeconds,
                                 ResponseKind kind, CancellationToken cancel) {
    HttpRequest r;
    r.method = HttpMethod::Get;
    r.url = std::move(url);
    r.headers = std::move(headers);
    r.timeoutSeconds = timeoutSeconds;
    r.responseKind = kind;
    r.cancel = std::move(cancel);
    return Send(std::move(r));
}

namespace {
// The response kind is left at its default, so answers to Post() and Put() arrive in
// HttpResult::text.
HttpRequest RequestWithBody(HttpMethod method, std::string url, std::vector<uint8_t> body,
                            std::string contentType, HttpHeaders headers, double timeoutSeconds,
                            CancellationToken cancel) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.headers = std::move(headers);
    r.timeoutSeconds = timeoutSeconds;
    r.cancel = std::move(cancel);
    return r;
}
}  // namespace

Task<HttpResult> HttpClient::Post(std::string url, std::vector<uint8_t> body, std::string contentType,
                                  HttpHeaders headers, double timeoutSeconds, CancellationToken cancel) {
    return Send(RequestWithBody(HttpMethod::Post, std::move(url), std::move(body), std::move(contentType),
                                std::move(headers), timeoutSeconds, std::move(cancel)));
}

Task<HttpResult> HttpClient::Put(std::string url, std::vector<uint8_t> body, std::string contentType,
                                 HttpHeaders headers, double timeoutSeconds, CancellationToken cancel) {
    return Send(RequestWithBody(HttpMethod::Put, std::move(url), std::move(body), std::move(contentType),
                                std::move(headers), timeoutSeconds, std::move(cancel)));
}

Task<HttpResult> HttpClient::Delete(std::string url, HttpHeaders headers, double timeoutSeconds,
                                    CancellationToken cancel) {
    HttpRequest r;
    r.method = HttpMethod::Delete;
    r.url = std::move(url);
    r.headers = std::move(headers);
    r.timeoutSeconds = timeoutSeconds;
    r.responseKind = ResponseKind::None;
    r.cancel = std::move(cancel);
    return Send(std::move(r));
}

Task<HttpResult> HttpClient::PostForm(std::string url, HttpForm form, HttpHeaders headers,
                                      double timeoutSeconds, CancellationToken cancel) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.form = std::move(form);
    r.headers = std::move(headers);
    r.timeoutSeconds = timeoutSeconds;
    r.cancel = std::move(cancel);
    return Send(std::move(r));
}

std::shared_ptr<HttpClient> HttpClient::Default() {
    std::lock_guard lock(DefaultMutex());
    auto& slot = DefaultSlot();
    // Made while the lock is held, so two threads asking at once get the same client. The returned
    // copy keeps that client alive even if SetDefault() replaces it later.
    if (!slot) slot = std::make_shared<CurlHttpClient>();
    return slot;
}

std::shared_ptr<HttpClient> HttpClient::SetDefault(std::shared_ptr<HttpClient> client) {
    // Declared outside the locked block so the old client outlives the lock. Destroying a
    // CurlHttpClient joins its network thread, which should not happen with the mutex held.
    std::shared_ptr<HttpClient> old;
    {
        std::lock_guard lock(DefaultMutex());
        old = std::exchange(DefaultSlot(), std::move(client));
    }
    return old;
}

void HttpClient::DecodeAnswer(const HttpRequest& request, HttpResult& result) {
    // HTTP errors and network failures skip the decoder, leaving `decoded` and `decodeError` as
    // they were.
    if (!result.IsCompleted()) return;
    if (request.decode) {
        std::string error;
        try {
            // The decoder sees the result as const and writes its error to a local, which is
            // stored afterwards. If it throws, the assignment never happens, so `decoded` stays
            // empty and the exception's text becomes the error.
            result.decoded = request.decode(result, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        result.decodeError = std::move(error);
    }
}

std::string UrlEncodeForm(const std::vector<FormPart>& parts) {
    std::string out;
    for (const auto& p : parts) {
        // Testing `out` is enough to find the first field, since even an empty name and value add
        // "=". Fields a="1 2" and b="x&y" give "a=1+2&b=x%26y".
        if (!out.empty()) out += '&';
        out += PercentEncode(p.name, true);
        out += '=';
        out += PercentEncode(p.data, true);
    }
    return out;
}

std::optional<Picture> DecodePicture(const HttpResult& result, std::string& error) {
    // The body as it was read: bytes for a download, text when the request asked for text.
    auto decoded = result.bytes.empty() && !result.text.empty()
                       ? media::DecodeImage(std::string_view(result.text))
                       : media::DecodeImage(std::span<const uint8_t>(result.bytes));
    if (!decoded.Ok()) {
        error = decoded.error.empty() ? "not a picture" : decoded.error;
        return std::nullopt;
    }
    // The decoded image is moved into a shared, read-only texture, so copying a Picture copies no
    // pixels.
    return std::make_shared<const media::Texture>(std::move(*decoded.value));
}

std::vector<uint8_t> ToBytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace engine::net

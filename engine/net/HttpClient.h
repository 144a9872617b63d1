#pragma once
// The HTTP client every outside service goes through. Send() never blocks: it returns a task that
// completes on the UI thread with an HttpResult, whatever happened (HTTP error statuses, network
// failures, time-outs and cancellation are values, never exceptions).
//
// The real client (CurlHttpClient) runs every transfer on one network thread; tests swap in a
// ScriptedHttpClient through SetDefault().
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/net/HttpTypes.h"

namespace engine::media {
class Texture;
}

namespace engine::net {

// A result with its answer decoded into T on the network thread: `value` when the decoder made
// one, else `error` (empty when the answer did not complete, or the decoder found nothing).
template <class T>
struct Decoded {
    HttpResult result;
    std::optional<T> value;
    std::string error;
};

class HttpClient {
  public:
    static constexpr size_t kDefaultMaxBodyBytes = 64u * 1024u * 1024u;

    virtual ~HttpClient() = default;

    // Starts the request. Call on the UI thread; the task completes there.
    virtual Task<HttpResult> Send(HttpRequest request) = 0;

    // Sends `request` with `decode` run on the network thread once the answer has completed; the
    // task completes on the UI thread with the finished value.
    template <class T>
    Task<Decoded<T>> SendDecoded(
        HttpRequest request,
        std::function<std::optional<T>(const HttpResult& result, std::string& error)> decode);

    // Body size limit for requests that set none.
    void SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
    size_t MaxBodyBytes() const { return maxBodyBytes_; }

    // Shorthands that build a request and Send() it.
    Task<HttpResult> Get(std::string url, HttpHeaders headers = {}, double timeoutSeconds = 0,
                         ResponseKind kind = ResponseKind::Text, CancellationToken cancel = {});
    Task<HttpResult> Post(std::string url, std::vector<uint8_t> body, std::string contentType,
                          HttpHeaders headers = {}, double timeoutSeconds = 0, CancellationToken cancel = {});
    Task<HttpResult> Put(std::string url, std::vector<uint8_t> body, std::string contentType,
                         HttpHeaders headers = {}, double timeoutSeconds = 0, CancellationToken cancel = {});
    // The answer body is not read.
    Task<HttpResult> Delete(std::string url, HttpHeaders headers = {}, double timeoutSeconds = 0,
                            CancellationToken cancel = {});
    Task<HttpResult> PostForm(std::string url, HttpForm form, HttpHeaders headers = {},
                              double timeoutSeconds = 0, CancellationToken cancel = {});

    // The process-wide client: a CurlHttpClient made on first use unless one was set.
    static std::shared_ptr<HttpClient> Default();
    // Replaces the process-wide client (nullptr goes back to a real one on next use); returns the old one.
    static std::shared_ptr<HttpClient> SetDefault(std::shared_ptr<HttpClient> client);

  protected:
    // Runs the request's own `decode` on a completed answer. The real client calls it on its
    // network thread.
    static void DecodeAnswer(const HttpRequest& request, HttpResult& result);

  private:
    size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

// A downloaded picture, decoded.
using Picture = std::shared_ptr<const media::Texture>;
// Decodes a completed download's body as a picture (PNG or JPEG, by content); sets `error` and
// returns nothing when it is not one. A picture is downloaded as SendDecoded<Picture>(request,
// DecodePicture), so the decoding runs on the network thread, once, like any other answer's.
std::optional<Picture> DecodePicture(const HttpResult& result, std::string& error);

// "application/x-www-form-urlencoded" text of the form's fields (names and values escaped).
std::string UrlEncodeForm(const std::vector<FormPart>& parts);
// A form's body exactly as it is sent, with its content type (a multipart one names its boundary).
struct EncodedForm {
    std::string contentType;
    std::string body;
};
EncodedForm EncodeForm(const HttpForm& form);
// Writes every byte other than ASCII letters, digits and "-._~" as %XX (one URL path segment or
// query value); forms write spaces as "+" instead.
std::string PercentEncode(std::string_view text, bool spaceAsPlus = false);
// `text` as exactly one URL path segment: PercentEncode, and every dot as %2E too, so that a
// segment "." or ".." names no other path.
std::string PathSegment(std::string_view text);
std::vector<uint8_t> ToBytes(std::string_view text);

template <class T>
Task<Decoded<T>> HttpClient::SendDecoded(
    HttpRequest request,
    std::function<std::optional<T>(const HttpResult& result, std::string& error)> decode) {
    request.decode = [decode](const HttpResult& result, std::string& error) -> std::any {
        std::optional<T> value = decode(result, error);
        if (!value) return {};
        return std::move(*value);
    };
    auto result = co_await Send(std::move(request));
    Decoded<T> out;
    out.result = std::move(result);
    if (auto* value = std::any_cast<T>(&out.result.decoded)) out.value = std::move(*value);
    out.result.decoded.reset();
    out.error = out.result.decodeError;
    co_return out;
}

}  // namespace engine::net

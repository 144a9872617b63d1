#pragma once
// The app's HTTP wrapper on engine::net::HttpClient: builds a request, sends it without blocking
// the UI thread and turns every outcome into an HttpResponse (see HttpResponse.h for the codes).
// No authentication, no cache, no retry: one request per call.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/core/HttpResponse.h"
#include "app/core/TaskExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"

class HttpUtility {
  public:
    using Headers = std::optional<std::map<std::string, std::string>>;
    enum class DownloadResultType { Text = 0, Bytes = 1, Texture = 2, BusinessObject = 3 };

    // One file part of a form post.
    struct FilePOSTInfo {
        std::string FileName;
        std::vector<uint8_t> Content;
        std::string ContentType;
        FilePOSTInfo(std::string fileName, std::vector<uint8_t> content, std::string contentType)
            : FileName(std::move(fileName)),
              Content(std::move(content)),
              ContentType(std::move(contentType)) {}
    };
    // A form field: text, a number, a flag, a file, raw bytes, or nothing (an empty binary part).
    using FormValue =
        std::variant<std::monostate, std::string, int, bool, FilePOSTInfo, std::vector<uint8_t>>;
    // The fields in the order they are sent.
    using Form = std::vector<std::pair<std::string, FormValue>>;

    static constexpr size_t SIZE_OF_100KB_IN_BYTES = 102400;
    static constexpr int HTTP_TEXT_TIMEOUT_SECONDS = 60;
    static constexpr int HTTP_BINARY_SMALL_TIMEOUT_SECONDS = 60;
    static constexpr int HTTP_BINARY_BIG_TIMEOUT_SECONDS = 80;

    static std::map<std::string, std::string> GetHeadersContentTypeJson() {
        return {{"Content-Type", "application/json"}};
    }
    // Adds "Content-Type": "application/json"; a map that already names one is a programming error.
    static void AddHeadersContentTypeJson(std::map<std::string, std::string>& headers) {
        if (!headers.emplace("Content-Type", "application/json").second) {
            throw std::invalid_argument(
                "An item with the same key has already been added. Key: Content-Type");
        }
    }
    static int GetDynamicTimeout(size_t rawBytes) {
        return rawBytes < SIZE_OF_100KB_IN_BYTES ? HTTP_BINARY_SMALL_TIMEOUT_SECONDS
                                                 : HTTP_BINARY_BIG_TIMEOUT_SECONDS;
    }
    // The query's pairs in order; nothing when the URL has no "?". A repeated key is an error.
    static std::optional<std::vector<std::pair<std::string, std::string>>> ExtractQueryStringParams(
        const std::string& url);

    // Request builders.
    static engine::net::HttpRequest GenerateGetRequest(std::string url, const Headers& headers,
                                                       DownloadResultType resultType);
    static engine::net::HttpRequest GeneratePostRequest(std::string url, std::vector<uint8_t> dataToUpload,
                                                        const Headers& headers);
    static engine::net::HttpRequest GeneratePutRequest(std::string url, std::vector<uint8_t> dataToPut,
                                                       const Headers& headers);
    static engine::net::HttpRequest GenerateDeleteRequest(std::string url, const Headers& headers);
    // A multipart form post; with no form, a bare POST with no upload, no answer kept and no time-out.
    static engine::net::HttpRequest GeneratePostRequest(std::string url,
                                                        const std::optional<Form>& dataToPost,
                                                        const Headers& headers);

    // Result builders. The first fills everything but Payload and reports whether the body should
    // be read (no HTTP error, no network failure).
    template <class T>
    static bool FillResponse(const engine::net::HttpResult& result, HttpResponse<T>& out,
                             DownloadResultType type, const std::string& url, bool containHeaders);
    static HttpResponse<> GenerateResponse(const engine::net::HttpResult& result);

    // GET, 60 s, the body read as JSON into T.
    template <class T>
    static engine::Task<HttpResponse<T>> GetAsync(std::string url, Headers headers = {},
                                                  bool isMandatory = false, bool isCancellable = false);
    template <class T>
    static engine::Task<HttpResponse<T>> GetAsync(std::string url, Headers headers,
                                                  engine::CancellationToken cancel, bool isMandatory,
                                                  bool isCancellable);
    // POST of raw bytes (60 s, 80 s from 100 KB), the answer read as JSON into T.
    template <class T>
    static engine::Task<HttpResponse<T>> PostAsync(std::string url, std::vector<uint8_t> dataToUpload,
                                                   Headers headers = {}, bool isMandatory = false,
                                                   bool isCancellable = false);
    // PUT of raw bytes, no time-out, the answer read as JSON into T.
    template <class T>
    static engine::Task<HttpResponse<T>> PutAsync(std::string url, std::vector<uint8_t> dataToPut,
                                                  Headers headers = {}, bool isMandatory = false,
                                                  bool isCancellable = false);
    // GET of a picture, 80 s: Texture decoded, Bytes raw.
    static engine::Task<HttpResponse<engine::media::Texture>> GetTextureAsync(
        std::string url, Headers headers = {}, engine::CancellationToken cancellationToken = {},
        bool isMandatory = false, bool isCancellable = false);
    static engine::Task<HttpResponse<std::vector<uint8_t>>> GetBytesAsync(std::string url,
                                                                          Headers headers = {},
                                                                          bool isMandatory = false,
                                                                          bool isCancellable = false);
    // POST of raw bytes, the answer kept as text; cancelling aborts the request.
    static engine::Task<HttpResponse<std::string>> PostAsync(std::string url, std::vector<uint8_t> dataToPost,
                                                             Headers headers,
                                                             engine::CancellationToken cancel);
    // Form POST, the answer read as JSON into T.
    template <class T>
    static engine::Task<HttpResponse<T>> PostAsync(std::string url, std::optional<Form> dataToPost,
                                                   Headers headers, bool isMandatory, bool isCancellable);
    // Form POST keeping the raw answer and its headers (Payload stays empty).
    static engine::Task<HttpResponse<std::vector<uint8_t>>> ResizeTextureAsync(std::string url,
                                                                               std::optional<Form> dataToPost,
                                                                               Headers headers = {},
                                                                               bool isMandatory = false,
                                                                               bool isCancellable = false);
    // Sends a prepared request as it is; the answer kept as text.
    static engine::Task<HttpResponse<std::string>> PostRequestAsync(engine::net::HttpRequest request);
    // A picture download run as a routine of its caller: `onRequestCompleted` (when given) gets
    // the result, and `result` (when given) holds it for the routine that awaits this one.
    static engine::Routine GetTexture(
        std::string url, Headers headers, bool isMandatory, bool isCancellable,
        std::function<void(HttpResponse<engine::media::Texture>)> onRequestCompleted,
        std::shared_ptr<TaskExtensions::Outcome<HttpResponse<engine::media::Texture>>> result = nullptr);
    // GET that keeps no body.
    static engine::Task<HttpResponse<>> GetAsync(std::string url, Headers headers = {},
                                                 bool isMandatory = false, bool isCancellable = false);
    // DELETE, no time-out, no body read.
    static engine::Task<HttpResponse<>> DeleteAsync(std::string url, Headers headers = {},
                                                    bool isMandatory = false, bool isCancellable = false);

    // Marks a result as failed because the body is not JSON / not a picture.
    template <class T>
    static void MarkUnreadable(HttpResponse<T>& out, const std::string& error) {
        out.ResponseCode = 600;
        out.DetailedMessage = error;
    }

  private:
    // Sends `request` and reads a completed answer's body as JSON into T. A request cancelled
    // meanwhile answers as cancelled (code 0, nothing filled).
    template <class T>
    static engine::Task<HttpResponse<T>> SendForRecord(engine::net::HttpRequest request, std::string url,
                                                       engine::CancellationToken cancel);
    static void FillFailure(const engine::net::HttpResult& result, bool hasBodyBuffer, bool& success,
                            std::string& message, std::string& detailed, int64_t& code);
    // Every pair of `headers`, unchanged and in order.
    static engine::net::HttpHeaders AllHeaders(const Headers& headers);
};

template <class T>
bool HttpUtility::FillResponse(const engine::net::HttpResult& result, HttpResponse<T>& out,
                               DownloadResultType type, const std::string& /*url*/, bool containHeaders) {
    if (!result.IsCompleted()) {
        FillFailure(result, true, out.Success, out.Message, out.DetailedMessage, out.ResponseCode);
        return false;
    }
    out.ResponseCode = result.status;
    out.Success = result.status < 300;
    if (type == DownloadResultType::Text) out.Text = result.BodyText();
    if (type == DownloadResultType::Bytes || type == DownloadResultType::Texture) out.Bytes = result.bytes;
    if (containHeaders) {
        for (const auto& [name, value] : result.headers) out.Headers[name] = value;
    }
    return true;
}

template <class T>
engine::Task<HttpResponse<T>> HttpUtility::GetAsync(std::string url, Headers headers, bool isMandatory,
                                                    bool isCancellable) {
    auto response = co_await GetAsync<T>(std::move(url), std::move(headers), engine::CancellationToken{},
                                         isMandatory, isCancellable);
    co_return response;
}

template <class T>
engine::Task<HttpResponse<T>> HttpUtility::GetAsync(std::string url, Headers headers,
                                                    engine::CancellationToken cancel, bool /*isMandatory*/,
                                                    bool /*isCancellable*/) {
    auto request = GenerateGetRequest(url, headers, DownloadResultType::BusinessObject);
    request.cancel = cancel;
    auto response = co_await SendForRecord<T>(std::move(request), std::move(url), cancel);
    co_return response;
}

template <class T>
engine::Task<HttpResponse<T>> HttpUtility::SendForRecord(engine::net::HttpRequest request, std::string url,
                                                         engine::CancellationToken cancel) {
    auto client = engine::net::HttpClient::Default();
    // The body is read into T on the network thread; the UI thread gets the finished record.
    auto answer = co_await client->SendDecoded<T>(
        std::move(request),
        [](const engine::net::HttpResult& result, std::string& error) -> std::optional<T> {
            auto read = engine::json::FromJson<T>(result.BodyText());
            if (!read.Ok()) error = read.error.empty() ? "unreadable JSON" : read.error;
            return std::move(read.value);
        });
    HttpResponse<T> out;
    if (cancel.IsCancellationRequested()) co_return out;
    if (FillResponse(answer.result, out, DownloadResultType::BusinessObject, url, false)) {
        if (!answer.error.empty()) {
            MarkUnreadable(out, answer.error);
        } else {
            out.Payload = std::move(answer.value);
        }
    }
    co_return out;
}

template <class T>
engine::Task<HttpResponse<T>> HttpUtility::PostAsync(std::string url, std::vector<uint8_t> dataToUpload,
                                                     Headers headers, bool /*isMandatory*/,
                                                     bool /*isCancellable*/) {
    auto request = GeneratePostRequest(url, std::move(dataToUpload), headers);
    auto response =
        co_await SendForRecord<T>(std::move(request), std::move(url), engine::CancellationToken{});
    co_return response;
}

template <class T>
engine::Task<HttpResponse<T>> HttpUtility::PostAsync(std::string url, std::optional<Form> dataToPost,
                                                     Headers headers, bool /*isMandatory*/,
                                                     bool /*isCancellable*/) {
    auto request = GeneratePostRequest(url, dataToPost, headers);
    auto response =
        co_await SendForRecord<T>(std::move(request), std::move(url), engine::CancellationToken{});
    co_return response;
}

template <class T>
engine::Task<HttpResponse<T>> HttpUtility::PutAsync(std::string url, std::vector<uint8_t> dataToPut,
                                                    Headers headers, bool /*isMandatory*/,
                                                    bool /*isCancellable*/) {
    auto request = GeneratePutRequest(url, std::move(dataToPut), headers);
    auto response =
        co_await SendForRecord<T>(std::move(request), std::move(url), engine::CancellationToken{});
    co_return response;
}

/*
 * Builds requests for the app's REST calls and downloads, and turns each outcome into an
 * HttpResponse value. The Async methods here take a request from one of the Generate methods,
 * await it on the default HttpClient, then use FillResponse when the body is kept or
 * GenerateResponse when only the status matters. Both pass a result that did not complete to
 * FillFailure, so an HTTP or network error reaches the caller as fields of the response. Nothing
 * is remembered between calls.
 */
#include "app/core/HttpUtility.h"

#include <cctype>
#include <stdexcept>

#include "engine/media/Texture.h"

namespace {

// An empty string counts as blank, as the loop finds nothing to reject. The unsigned char matters:
// std::isspace is undefined for the negative values a plain char can hold.
bool Blank(const std::string& s) {
    for (unsigned char c : s) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

}  // namespace

engine::net::HttpHeaders HttpUtility::AllHeaders(const Headers& headers) {
    engine::net::HttpHeaders out;
    if (headers) {
        for (const auto& [name, value] : *headers) out.emplace_back(name, value);
    }
    return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> HttpUtility::ExtractQueryStringParams(
    const std::string& url) {
    auto q = url.find('?');
    if (q == std::string::npos) return std::nullopt;
    // A second "?" ends the query: from "/p?a=1?b=2" only "a=1" is read.
    auto end = url.find('?', q + 1);
    std::string query = url.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    // The <= admits one last empty piece, so "/p?" gives a single pair with empty key and value,
    // and so does the end of "a=1&" after its first pair. The break below ends the loop once no
    // "&" is left.
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        std::string piece = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        auto eq = piece.find('=');
        std::string key = piece.substr(0, eq);
        std::string value;
        // The value stops at a second "=": "a=b=c" gives a and "b". A piece without "=" is a key
        // with an empty value.
        if (eq != std::string::npos) {
            auto eq2 = piece.find('=', eq + 1);
            value = piece.substr(eq + 1, eq2 == std::string::npos ? std::string::npos : eq2 - eq - 1);
        }
        // Keys are compared as raw text, with no percent-decoding. Empty pieces count as keys too,
        // so "a=1&&b=2&" throws on its second empty one.
        for (const auto& [k, v] : out) {
            if (k == key)
                throw std::invalid_argument("An item with the same key has already been added: " + key);
        }
        out.emplace_back(std::move(key), std::move(value));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

engine::net::HttpRequest HttpUtility::GenerateGetRequest(std::string url, const Headers& headers,
                                                         DownloadResultType resultType) {
    engine::net::HttpRequest r;
    r.method = engine::net::HttpMethod::Get;
    r.url = std::move(url);
    if (headers) {
        for (const auto& [name, value] : *headers) {
            // Only GET drops pairs with a blank name or value; the other builders pass every pair
            // through AllHeaders.
            if (!Blank(name) && !Blank(value)) r.headers.emplace_back(name, value);
        }
    }
    // BusinessObject takes the text branch, since its JSON is read from the body text. Bytes
    // shares the binary kind with Texture but keeps the 60 s limit.
    bool binary = resultType == DownloadResultType::Bytes || resultType == DownloadResultType::Texture;
    r.responseKind = binary ? engine::net::ResponseKind::Bytes : engine::net::ResponseKind::Text;
    r.timeoutSeconds = resultType == DownloadResultType::Texture ? HTTP_BINARY_BIG_TIMEOUT_SECONDS
                                                                 : HTTP_TEXT_TIMEOUT_SECONDS;
    return r;
}

engine::net::HttpRequest HttpUtility::GeneratePostRequest(std::string url, std::vector<uint8_t> dataToUpload,
                                                          const Headers& headers) {
    engine::net::HttpRequest r;
    r.method = engine::net::HttpMethod::Post;
    r.url = std::move(url);
    // The size must be read before the next line moves the buffer away. 102399 bytes get 60 s,
    // 102400 get 80 s.
    r.timeoutSeconds = GetDynamicTimeout(dataToUpload.size());
    r.body = std::move(dataToUpload);
    r.headers = AllHeaders(headers);
    r.responseKind = engine::net::ResponseKind::Text;
    return r;
}

engine::net::HttpRequest HttpUtility::GeneratePutRequest(std::string url, std::vector<uint8_t> dataToPut,
                                                         const Headers& headers) {
    // The time-out stays at HttpRequest's own default, whatever the size of the body.
    engine::net::HttpRequest r;
    r.method = engine::net::HttpMethod::Put;
    r.url = std::move(url);
    r.body = std::move(dataToPut);
    r.headers = AllHeaders(headers);
    r.responseKind = engine::net::ResponseKind::Text;
    return r;
}

engine::net::HttpRequest HttpUtility::GenerateDeleteRequest(std::string url, const Headers& headers) {
    engine::net::HttpRequest r;
    r.method = engine::net::HttpMethod::Delete;
    r.url = std::move(url);
    r.headers = AllHeaders(headers);
    r.responseKind = engine::net::ResponseKind::None;
    return r;
}

// Takes the fields one by one so that it can serve both HttpResponse<T> and the separate
// HttpResponse<void>, which share no base.
void HttpUtility::FillFailure(const engine::net::HttpResult& result, bool hasBodyBuffer, bool& success,
                              std::string& message, std::string& detailed, int64_t& code) {
    success = false;
    message = result.error;
    // Tested first, because a network failure has no HTTP status to report; DetailedMessage is
    // then left untouched.
    if (result.IsNetworkFailure()) {
        code = 599;
        return;
    }
    code = result.status;
    if (hasBodyBuffer) detailed = result.BodyText();
    if (!detailed.empty() && result.status >= 400 && result.status <= 499)
        engine::Log::Info("phrase problem!");
}

HttpResponse<> HttpUtility::GenerateResponse(const engine::net::HttpResult& result) {
    HttpResponse<> out;
    if (!result.IsCompleted()) {
        // Either buffer is enough to have the error body copied into DetailedMessage. A body that
        // came with a success is dropped, as HttpResponse<> has no field for it.
        bool hasBody = !result.text.empty() || !result.bytes.empty();
        FillFailure(result, hasBody, out.Success, out.Message, out.DetailedMessage, out.ResponseCode);
        return out;
    }
    out.ResponseCode = result.status;
    // A completed result is not always a success: a 304 that gets here keeps its code but leaves
    // Success false.
    out.Success = result.status > 0 && result.status < 300;
    return out;
}

engine::Task<HttpResponse<engine::media::Texture>> HttpUtility::GetTextureAsync(
    std::string url, Headers headers, engine::CancellationToken cancellationToken, bool /*isMandatory*/,
    bool /*isCancellable*/) {
    // The url is copied, not moved, because the GIF test after the await still needs it.
    auto request = GenerateGetRequest(url, headers, DownloadResultType::Texture);
    request.cancel = cancellationToken;
    auto client = engine::net::HttpClient::Default();
    // Decoded once, on the network thread.
    auto answer =
        co_await client->SendDecoded<engine::net::Picture>(std::move(request), engine::net::DecodePicture);
    HttpResponse<engine::media::Texture> out;
    // A cancelled call returns the untouched response, with code 0 and Success false, even if an
    // answer did arrive.
    if (cancellationToken.IsCancellationRequested()) co_return out;
    // Returning here keeps the HTTP or network code of a failed request; the 598 below can only
    // replace the status of a completed one.
    if (!FillResponse(answer.result, out, DownloadResultType::Texture, url, false)) co_return out;
    // A missing value and a null picture both end up as null, so one test below covers them.
    engine::net::Picture texture = answer.value ? *answer.value : nullptr;
    out.Texture = texture;
    bool gifUrl = url.find(".gif") != std::string::npos;
    // Data that is not a picture, or an 8 x 8 placeholder, is an invalid picture unless it came
    // from a GIF address.
    bool placeholder = texture && texture->Width() == 8 && texture->Height() == 8;
    // Only the verdict changes: an 8 x 8 picture from a ".png" address gives 598, yet Texture and
    // Bytes stay filled.
    if (!gifUrl && (!texture || placeholder)) {
        out.Success = false;
        out.ResponseCode = 598;
        out.Message = "Invalid texture";
    }
    co_return out;
}

engine::Task<HttpResponse<std::vector<uint8_t>>> HttpUtility::GetBytesAsync(std::string url, Headers headers,
                                                                            bool /*isMandatory*/,
                                                                            bool /*isCancellable*/) {
    auto request = GenerateGetRequest(url, headers, DownloadResultType::Bytes);
    auto client = engine::net::HttpClient::Default();
    auto result = co_await client->Send(std::move(request));
    HttpResponse<std::vector<uint8_t>> out;
    // The returned flag is not needed, as no decoding follows. The data is in Bytes; Payload stays
    // empty although T is a byte vector.
    FillResponse(result, out, DownloadResultType::Bytes, url, false);
    co_return out;
}

engine::Task<HttpResponse<std::string>> HttpUtility::PostAsync(std::string url,
                                                               std::vector<uint8_t> dataToPost,
                                                               Headers headers,
                                                               engine::CancellationToken cancel) {
    auto request = GeneratePostRequest(url, std::move(dataToPost), headers);
    request.cancel = cancel;
    auto client = engine::net::HttpClient::Default();
    auto result = co_await client->Send(std::move(request));
    HttpResponse<std::string> out;
    // The answer goes to Text, not to Payload, and the token acts through the request alone.
    FillResponse(result, out, DownloadResultType::Text, url, false);
    co_return out;
}

engine::Task<HttpResponse<>> HttpUtility::GetAsync(std::string url, Headers headers, bool /*isMandatory*/,
                                                   bool /*isCancellable*/) {
    // Asked for as text although a good body is discarded, so that an error body can still reach
    // DetailedMessage.
    auto request = GenerateGetRequest(url, headers, DownloadResultType::Text);
    auto client = engine::net::HttpClient::Default();
    auto result = co_await client->Send(std::move(request));
    co_return GenerateResponse(result);
}

engine::Task<HttpResponse<>> HttpUtility::DeleteAsync(std::string url, Headers headers, bool /*isMandatory*/,
                                                      bool /*isCancellable*/) {
    auto request = GenerateDeleteRequest(url, headers);
    auto client = engine::net::HttpClient::Default();
    auto result = co_await client->Send(std::move(request));
    co_return GenerateResponse(result);
}

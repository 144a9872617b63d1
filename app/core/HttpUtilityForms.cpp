// Form posts, prepared requests and the routine form of a picture download.
#include "app/core/HttpUtility.h"

namespace {

// Copies byte for byte with no change of encoding; zero bytes survive, because std::string keeps
// its own length.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

engine::net::HttpRequest HttpUtility::GeneratePostRequest(std::string url,
                                                          const std::optional<Form>& dataToPost,
                                                          const Headers& headers) {
    engine::net::HttpRequest r;
    r.method = engine::net::HttpMethod::Post;
    r.url = std::move(url);
    r.headers = AllHeaders(headers);
    // An absent form and an empty one differ: an empty form goes on as a multipart body with no
    // parts, gets a time-out and has its answer kept as text.
    if (!dataToPost) {
        r.responseKind = engine::net::ResponseKind::None;
        return r;
    }
    engine::net::HttpForm form;
    form.encoding = engine::net::FormEncoding::Multipart;
    // Each field becomes one part in the order given, and a repeated name simply gives a further
    // part.
    for (const auto& [name, value] : *dataToPost) {
        engine::net::FormPart part;
        if (auto* text = std::get_if<std::string>(&value)) {
            part = engine::net::FormPart::Text(name, *text);
        } else if (auto* number = std::get_if<int>(&value)) {
            // Numbers and flags travel as text: 42 as "42", true as "true".
            part = engine::net::FormPart::Text(name, std::to_string(*number));
        } else if (auto* flag = std::get_if<bool>(&value)) {
            part = engine::net::FormPart::Text(name, *flag ? "true" : "false");
        } else if (auto* file = std::get_if<FilePOSTInfo>(&value)) {
            part = engine::net::FormPart::File(
                name, file->FileName, Text(file->Content),
                file->ContentType.empty() ? "application/octet-stream" : file->ContentType);
        } else {
            // Raw bytes or an empty value remain here. For the empty one get_if returns null,
            // hence the test before the pointer is read.
            auto* bytes = std::get_if<std::vector<uint8_t>>(&value);
            part.name = name;
            part.data = bytes ? Text(*bytes) : std::string();
            part.contentType = "application/octet-stream";
        }
        form.parts.push_back(std::move(part));
    }
    // The time-out follows the size of the body as sent, boundaries and part headers included.
    r.timeoutSeconds = GetDynamicTimeout(engine::net::EncodeForm(form).body.size());
    // The form may be moved only now, after its encoded size has been measured.
    r.form = std::move(form);
    r.responseKind = engine::net::ResponseKind::Text;
    return r;
}

engine::Task<HttpResponse<std::vector<uint8_t>>> HttpUtility::ResizeTextureAsync(
    std::string url, std::optional<Form> dataToPost, Headers headers, bool /*isMandatory*/,
    bool /*isCancellable*/) {
    auto request = GeneratePostRequest(url, dataToPost, headers);
    // Replaces the kind chosen by the builder, Text or None, so that the body arrives as the bytes
    // FillResponse copies.
    request.responseKind = engine::net::ResponseKind::Bytes;
    // Goes with the true passed to FillResponse below, which copies the headers into a map; of a
    // repeated name the last value stays.
    request.wantHeaders = true;
    auto client = engine::net::HttpClient::Default();
    auto result = co_await client->Send(std::move(request));
    HttpResponse<std::vector<uint8_t>> out;
    FillResponse(result, out, DownloadResultType::Bytes, url, true);
    co_return out;
}

engine::Task<HttpResponse<std::string>> HttpUtility::PostRequestAsync(engine::net::HttpRequest request) {
    // Copied before the request is moved into Send, as FillResponse takes the url afterwards.
    std::string url = request.url;
    auto client = engine::net::HttpClient::Default();
    auto result = co_await client->Send(std::move(request));
    HttpResponse<std::string> out;
    FillResponse(result, out, DownloadResultType::Text, url, false);
    co_return out;
}

engine::Routine HttpUtility::GetTexture(
    std::string url, Headers headers, bool isMandatory, bool isCancellable,
    std::function<void(HttpResponse<engine::media::Texture>)> onRequestCompleted,
    std::shared_ptr<TaskExtensions::Outcome<HttpResponse<engine::media::Texture>>> result) {
    // The wait and the callback both go through this holder, so one is made when the caller gives
    // none.
    if (!result) result = std::make_shared<TaskExtensions::Outcome<HttpResponse<engine::media::Texture>>>();
    auto task = GetTextureAsync(url, headers, {}, isMandatory, isCancellable);
    auto wait = TaskExtensions::AsIEnumerator(task, result);
    co_await std::move(wait);
    // Runs after the wait has ended, and only if a response was stored. The callback gets a copy,
    // leaving the stored one for the awaiting routine.
    if (onRequestCompleted && result->Current) onRequestCompleted(*result->Current);
}

/*
 * Runs HTTP requests on one network thread through a curl multi handle and gives the caller a task
 * for each. Send queues a Transfer under the mutex and wakes the thread; Run takes it, Setup
 * configures its curl handle, the callbacks gather the answer, and Complete or an abort passes it
 * to Finish, which sets the result. Once queued, a transfer belongs to the network thread, apart
 * from its shared cancelled flag. Other threads reach that thread through incoming, aborts and
 * stopping, and follow each change with a wakeup.
 */
#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::net {
namespace {

constexpr long kMaxRedirects = 10;
constexpr long kMaxHostConnections = 6;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// NUL counts too, because header lines are handed to curl as C strings and would end there.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n", 0) != std::string_view::npos || s.find('\0') != std::string_view::npos;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    HttpResult probe;
    probe.headers = headers;
    return probe.Header(name).has_value();
}

// Codes not listed become Other. That includes the write error OnBody causes, so Complete looks at
// tooLarge before asking here.
HttpFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::CouldNotConnect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::CouldNotResolve;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::InvalidRequest;
        default:
            return HttpFailure::Other;
    }
}

// One request from the moment it is queued until its task has its result.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    TaskSource<HttpResult> source;
    std::optional<ExternalWork> work;
    // Shared with the cancellation callback, which may run before the network thread has picked
    // the transfer up.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    int cancelId = 0;
    size_t limit = 0;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // curl reads post data in place instead of copying it, so this must stay unchanged until the
    // handle is done.
    std::string encodedForm;
    std::string body;
    HttpHeaders answerHeaders;
    std::string statusLine;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->request.responseKind == ResponseKind::None) return n;
    // Also stops a body whose length the server did not declare up front. Exactly limit bytes
    // still pass: with a limit of 100 and 90 held, a piece of 10 is kept and one of 11 fails.
    if (t->body.size() + n > t->limit) {
        t->tooLarge = true;
        return 0;  // fails the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim answer): only the last one counts.
        t->statusLine = Trim(line);
        t->answerHeaders.clear();
    } else if (t->request.wantHeaders) {
        auto colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            t->answerHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
    }
    return n;
}

}  // namespace

struct CurlHttpClient::Core {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<uint64_t> aborts;
    bool stopping = false;
    // While the network thread runs, other threads call only curl_multi_wakeup on this, which curl
    // allows from any thread.
    CURLM* multi = nullptr;
    std::atomic<int> inFlight{0};
    std::atomic<uint64_t> nextId{0};
    std::thread thread;

    // Network thread only.
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    Core() {
        multi = curl_multi_init();
        // Like a browser, at most six connections per host; further requests wait for one. More at
        // once overflow the small accept queue of a loopback server, and a dropped connection
        // attempt costs a second.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    }
    ~Core() {
        if (multi) curl_multi_cleanup(multi);
    }

    void Abort(uint64_t id) {
        {
            std::lock_guard lock(mutex);
            aborts.push_back(id);
        }
        curl_multi_wakeup(multi);
    }

    void Run();
    std::optional<std::string> Setup(Transfer& t);
    void Finish(std::unique_ptr<Transfer> t, HttpResult result);
    void Complete(CURL* easy, CURLcode code);
    void AbortActive(uint64_t id, const char* why);
};

// Returns a problem text, which Run reports as InvalidRequest, or nothing when the handle is ready
// to be added. The pointers given to curl here lead into t, so the Transfer must stay at one
// address; moving the unique_ptr that owns it does not move it.
std::optional<std::string> CurlHttpClient::Core::Setup(Transfer& t) {
    const HttpRequest& r = t.request;
    for (const auto& [name, value] : r.headers) {
        // A line break would start another header line, and a colon in the name would shift where
        // the value begins.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            return "invalid header name or value";
        }
    }
    if (HasLineBreak(r.contentType)) return "invalid content type";
    if (r.form && r.method != HttpMethod::Post) return "a form can only be posted";

    t.easy = curl_easy_init();
    if (!t.easy) return "could not create a transfer";
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // The path is sent as given: "." and ".." segments are not collapsed into another path.
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    // Without this curl may time out name lookups with a signal, which does not suit a process
    // with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Another scheme, in the URL or in a redirect, fails with CURLE_UNSUPPORTED_PROTOCOL, which
    // FailureOf maps to InvalidRequest.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
    // Zero or less sets no time limit on the whole transfer. The added half rounds to the nearest
    // millisecond: 0.0126 s is 12.6 ms, becomes 13.1 and is cut to 13.
    if (r.timeoutSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0 + 0.5));
    }

    std::string contentType = r.contentType;
    switch (r.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        case HttpMethod::Put:
            // Only the method word differs from a post. A PUT takes the plain body branch below,
            // since a form with a method other than Post was refused above.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            [[fallthrough]];
        case HttpMethod::Post:
            if (r.form) {
                if (r.form->encoding == FormEncoding::UrlEncoded) {
                    for (const auto& p : r.form->parts) {
                        if (p.fileName) return "a url-encoded form cannot carry files";
                    }
                }
                EncodedForm encoded = EncodeForm(*r.form);
                t.encodedForm = std::move(encoded.body);
                // A multipart body is read by its boundary, which only its own content type names.
                if (contentType.empty() || r.form->encoding == FormEncoding::Multipart)
                    contentType = std::move(encoded.contentType);
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.encodedForm.data());
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(t.encodedForm.size()));
            } else {
                // An empty body may have a null data pointer, which curl would take as no post
                // data set. Pointing at a real byte with size 0 sends an empty body.
                static const char empty = 0;
                const void* data = r.body.empty() ? static_cast<const void*>(&empty) : r.body.data();
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, data);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            }
            break;
    }

    for (const auto& [name, value] : r.headers) {
        // curl drops a header given as "Name:"; "Name;" sends it with an empty value.
        std::string line = IsBlank(value) ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    if (!contentType.empty() && !HasHeader(r.headers, "Content-Type")) {
        t.headerList = curl_slist_append(t.headerList, ("Content-Type: " + contentType).c_str());
    }
    // No "Expect: 100-continue" round trip before large uploads.
    if (!HasHeader(r.headers, "Expect")) t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return std::nullopt;
}

// Each queued transfer ends here, so it gets one result and lowers inFlight once. Taking t by
// value means its curl handle and header list are freed on return.
void CurlHttpClient::Core::Finish(std::unique_ptr<Transfer> t, HttpResult result) {
    // The handle leaves the multi handle before ~Transfer cleans it up, as curl asks. Erasing by
    // key removes the entry whose pointer the caller has moved out; a transfer refused by Setup
    // has no entry, so nothing is erased.
    if (t->easy) {
        curl_multi_remove_handle(multi, t->easy);
        active.erase(t->easy);
    }
    t->request.cancel.Unregister(t->cancelId);
    t->source.SetResult(std::move(result));
    // The result is queued before the work counts as done, so a waiting test loop finds it.
    t->work.reset();
    --inFlight;
}

void CurlHttpClient::Core::Complete(CURL* easy, CURLcode code) {
    auto it = active.find(easy);
    if (it == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    HttpResult r;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t micros = 0;
    curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &micros);
    char* url = nullptr;
    // The URL text belongs to the handle, so it is copied into r before Finish frees it.
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    r.elapsedMs = static_cast<int64_t>(micros / 1000);
    if (url) r.effectiveUrl = url;

    if (code == CURLE_OK) {
        r.status = status;
        // A 4xx or 5xx is still a whole answer: its status, and the body and headers if asked for,
        // are delivered along with HttpError.
        if (status >= 400) {
            r.outcome = HttpOutcome::HttpError;
            r.error = t->statusLine.empty() ? "HTTP " + std::to_string(status) : t->statusLine;
        } else {
            r.outcome = HttpOutcome::Completed;
        }
        switch (t->request.responseKind) {
            case ResponseKind::Text:
                r.text = std::move(t->body);
                break;
            case ResponseKind::Bytes:
                r.bytes.assign(t->body.begin(), t->body.end());
                break;
            case ResponseKind::None:
                break;
        }
        if (t->request.wantHeaders) r.headers = std::move(t->answerHeaders);
        HttpClient::DecodeAnswer(t->request, r);
    } else {
        r.outcome = HttpOutcome::NetworkFailure;
        r.failure = t->tooLarge ? HttpFailure::TooLarge : FailureOf(code);
        if (r.failure == HttpFailure::TooLarge) {
            r.error = "Answer body larger than " + std::to_string(t->limit) + " bytes";
        } else {
            r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        }
    }
    Finish(std::move(t), std::move(r));
}

void CurlHttpClient::Core::AbortActive(uint64_t id, const char* why) {
    for (auto& [easy, t] : active) {
        // Finish erases this entry from the map being walked, so the loop must return at once. An
        // id that is not found belongs to a transfer that has already ended, and nothing happens.
        if (t->id == id) {
            Finish(std::move(t), HttpResult::Failure(HttpFailure::Aborted, why));
            return;
        }
    }
}

void CurlHttpClient::Core::Run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> adds;
        std::vector<uint64_t> cancels;
        bool stop;
        {
            // The lists are swapped out under the lock and worked through without it, so Send and
            // Abort do not wait for setup or network work.
            std::lock_guard lock(mutex);
            adds.swap(incoming);
            cancels.swap(aborts);
            stop = stopping;
        }
        for (auto& t : adds) {
            // A cancellation can reach this thread before the transfer is in active, where its
            // abort id would match nothing; the flag catches that case.
            if (stop || t->cancelled->load()) {
                Finish(std::move(t), HttpResult::Failure(HttpFailure::Aborted, "Request aborted"));
                continue;
            }
            if (auto problem = Setup(*t)) {
                Finish(std::move(t), HttpResult::Failure(HttpFailure::InvalidRequest, *problem));
                continue;
            }
            CURL* easy = t->easy;
            active.emplace(easy, std::move(t));
            curl_multi_add_handle(multi, easy);
        }
        if (stop) {
            // Ends because Finish erases the entry it is given. The join in the destructor thus
            // returns only after the running requests have their results.
            while (!active.empty()) {
                Finish(std::move(active.begin()->second),
                       HttpResult::Failure(HttpFailure::Aborted, "Request aborted: the client shut down"));
            }
            return;
        }
        for (uint64_t id : cancels) AbortActive(id, "Request aborted");

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            // Both values are copied out as arguments, since Finish removes the handle and msg
            // must not be read after that.
            if (msg->msg == CURLMSG_DONE) Complete(msg->easy_handle, msg->data.result);
        }
        // Sleeps for up to a second but returns early on socket activity or a wakeup. A wakeup
        // sent before this call counts as well, so a request queued since the swap above is not
        // left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

CurlHttpClient::CurlHttpClient() : core_(std::make_shared<Core>()) {
    GlobalInit();
    core_->thread = std::thread([core = core_.get()] { core->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    // Without the wakeup the join could wait up to a second for the poll to end.
    curl_multi_wakeup(core_->multi);
    if (core_->thread.joinable()) core_->thread.join();
}

int CurlHttpClient::InFlight() const { return core_->inFlight.load(); }

Task<HttpResult> CurlHttpClient::Send(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->id = ++core_->nextId;
    // 0 selects the client's own limit. This is read before the request is moved from.
    t->limit = request.maxBodyBytes ? request.maxBodyBytes : MaxBodyBytes();
    t->request = std::move(request);
    Task<HttpResult> task = t->source.GetTask();
    CancellationToken token = t->request.cancel;
    if (token.IsCancellationRequested()) {
        t->source.SetResult(HttpResult::Failure(HttpFailure::Aborted, "Request aborted"));
        return task;
    }
    if (t->request.countsAsExternalWork) t->work.emplace();
    // The token can outlive the client, so the callback holds the core weakly; once the core is
    // gone it only sets the flag.
    std::weak_ptr<Core> weak = core_;
    t->cancelId = token.Register([weak, flag = t->cancelled, id = t->id] {
        flag->store(true);
        if (auto core = weak.lock()) core->Abort(id);
    });
    // Raised before the push, because the network thread may finish the transfer and lower the
    // count straight after it.
    ++core_->inFlight;
    {
        std::lock_guard lock(core_->mutex);
        core_->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(core_->multi);
    return task;
}

}  // namespace engine::net

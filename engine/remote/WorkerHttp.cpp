/*
 * Turns blocking httplib requests into tasks. WorkerHttp::Send queues a job under the mutex, and
 * one worker thread takes the jobs in order and performs each on the same Connection, outside the
 * lock. The Connection splits its base address once and puts the path prefix before each call's
 * path.
 */
#include "engine/remote/WorkerHttp.h"

#include <httplib.h>

namespace engine::remote {

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 letter such as C3 A9 becomes
// %C3%A9. The unsigned type keeps bytes above 127 from giving a negative index or an invalid
// isalnum argument.
std::string EscapeQuery(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

struct Connection::Impl {
    std::string prefix;
    std::unique_ptr<httplib::Client> client;
};

Connection::Connection(const std::string& baseUrl) : impl_(std::make_unique<Impl>()) {
    auto scheme = baseUrl.find("://");
    auto pathStart = baseUrl.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    std::string origin = pathStart == std::string::npos ? baseUrl : baseUrl.substr(0, pathStart);
    impl_->prefix = pathStart == std::string::npos ? "" : baseUrl.substr(pathStart);
    while (!impl_->prefix.empty() && impl_->prefix.back() == '/') impl_->prefix.pop_back();
    impl_->client = std::make_unique<httplib::Client>(origin);
    impl_->client->set_keep_alive(true);
    impl_->client->set_tcp_nodelay(true);
    impl_->client->set_connection_timeout(5, 0);
}

Connection::~Connection() = default;

void Connection::Interrupt() { impl_->client->stop(); }

// GET and DELETE ignore the body, and parts count only for a method that is none of GET, DELETE
// and PUT; every such method is sent as a POST.
HttpReply Connection::Perform(const HttpCall& call) {
    auto& c = *impl_->client;
    c.set_read_timeout(call.timeoutSeconds, 0);
    c.set_write_timeout(call.timeoutSeconds, 0);
    httplib::Headers headers;
    for (auto& [k, v] : call.headers) headers.emplace(k, v);
    std::string path = impl_->prefix + call.path;
    httplib::Result r{nullptr, httplib::Error::Unknown};
    if (call.method == "GET") {
        r = c.Get(path, headers);
    } else if (call.method == "DELETE") {
        r = c.Delete(path, headers);
    } else if (call.method == "PUT") {
        r = c.Put(path, headers, call.body, call.contentType.c_str());
    } else if (!call.parts.empty()) {
        httplib::MultipartFormDataItems items;
        for (auto& p : call.parts) items.push_back({p.name, p.content, p.filename, p.contentType});
        r = c.Post(path, headers, items);
    } else {
        r = c.Post(path, headers, call.body, call.contentType.c_str());
    }
    HttpReply reply;
    if (!r) {
        reply.error = httplib::to_string(r.error());
        return reply;
    }
    reply.status = r->status;
    reply.body = std::move(r->body);
    return reply;
}

WorkerHttp::WorkerHttp(std::string baseUrl)
    : baseUrl_(std::move(baseUrl)), connection_(std::make_unique<Connection>(baseUrl_)) {
    thread_ = std::thread([this] { Run(); });
}

WorkerHttp::~WorkerHttp() {
    {
        std::lock_guard lock(mutex_);
        // Set before the interrupt, so a worker thrown out of its request stops instead of taking
        // the next job.
        stopping_ = true;
    }
    wake_.notify_all();
    connection_->Interrupt();
    if (thread_.joinable()) thread_.join();
    jobs_.clear();  // their sources are dropped: the waiting tasks end
}

Task<HttpReply> WorkerHttp::Send(HttpCall call) {
    TaskSource<HttpReply> source;
    auto task = source.GetTask();
    {
        std::lock_guard lock(mutex_);
        // The outside work begins at queueing, so waiting jobs count too.
        jobs_.push_back(Job{std::move(call), source, ExternalWork()});
    }
    wake_.notify_one();
    return task;
}

void WorkerHttp::Run() {
    while (true) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Released for the blocking request, so Send() can go on queueing meanwhile.
        lock.unlock();
        auto reply = connection_->Perform(job.call);
        // The result is posted before the job's outside work ends, so a test loop sees it.
        job.source.SetResult(std::move(reply));
    }
}

}  // namespace engine::remote

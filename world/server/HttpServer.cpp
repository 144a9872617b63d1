/*
 * Takes accepted sockets from the HTTP library and serves them with one watcher thread and a pool
 * of workers. The watcher polls connections that are idle, still arriving or draining, and posts
 * one to the pool once enough of its request is buffered. A worker answers, lingers briefly for
 * the next request, then parks the connection back through incoming_, which mutex_ guards. A
 * unique_ptr passes each connection along, so one thread at a time owns it and dropping the
 * pointer closes the socket.
 */
#include "world/server/HttpServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

#include "world/server/RequestHead.h"
#include "world/server/WorkerPool.h"

namespace world {

namespace {

// Runs each accepted connection's hand-over on the listening thread: it only registers the
// connection with the front, which never blocks.
class InlineQueue : public httplib::TaskQueue {
  public:
    // Running the task in place keeps the library from using threads of its own; there is nothing
    // to stop in shutdown.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

const char* Reason(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 431:
            return "Request Header Fields Too Large";
        default:
            return "Service Unavailable";
    }
}

constexpr int kDrainMs = 1000;
constexpr int kLingerMs = 2;
// Advance keeps a buffer of this size on the stack of whichever thread calls it.
constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

HttpServer::HttpServer(ServerLimits limits) : limits_(limits) {
    new_task_queue = [] { return new InlineQueue; };
}

HttpServer::~HttpServer() { Shutdown(); }

// The pattern has to match the whole path, while AllowRanges takes a plain prefix. Neither list is
// locked, yet the watcher and the workers read them, so entries belong in before connections are
// served.
void HttpServer::AllowLargeBodies(const std::string& pathPattern) { largeBodies_.emplace_back(pathPattern); }

void HttpServer::AllowRanges(const std::string& pathPrefix) { filePrefixes_.push_back(pathPrefix); }

bool HttpServer::LargeBody(const std::string& path) const {
    return std::any_of(largeBodies_.begin(), largeBodies_.end(),
                       [&](const std::regex& r) { return std::regex_match(path, r); });
}

bool HttpServer::Files(const std::string& path) const {
    return std::any_of(filePrefixes_.begin(), filePrefixes_.end(),
                       [&](const std::string& p) { return path.rfind(p, 0) == 0; });
}

void HttpServer::StartFront() {
    // Called with mutex_ held.
    if (started_) return;
    started_ = true;
    stopping_ = false;
    // The wake descriptor and the pool must exist before the watcher starts, because its loop uses
    // both.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    pool_ = std::make_unique<WorkerPool>(limits_.workers + limits_.longPollWorkers,
                                         [this](std::unique_ptr<Connection> c) { Serve(std::move(c)); });
    watcher_ = std::thread([this] { Watch(); });
}

void HttpServer::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (!started_) return;
        // Set under the lock so that Park and the accepting side, which test it under the same
        // lock, queue nothing more.
        stopping_ = true;
    }
    Wake();
    // The watcher ends first because it posts to the pool. The mutex is free during both waits,
    // since the watcher and parking workers need it to finish.
    if (watcher_.joinable()) watcher_.join();
    pool_->Shutdown();
    std::lock_guard lock(mutex_);
    incoming_.clear();
    pool_.reset();
    ::close(wakeFd_);
    wakeFd_ = -1;
    started_ = false;
}

void HttpServer::Wake() {
    // Writes add up in the eventfd's counter, so several wake-ups before the next poll merge into
    // one. The result is ignored: a full counter already keeps the descriptor readable.
    uint64_t one = 1;
    if (wakeFd_ >= 0) [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>(sock);
    // Counted before the pointer is set, so the destructor's decrement always has its increment.
    // It also holds when the connection is dropped during a stop.
    ++open_;
    c->openCount = &open_;
    c->idleSince = SteadyClock::now();
    c->deadline = c->idleSince + std::chrono::milliseconds(limits_.idleMs);
    {
        std::lock_guard lock(mutex_);
        // The front starts with the first connection, and again with the next one after a
        // completed Shutdown.
        StartFront();
        if (stopping_) return true;
        incoming_.push_back(std::move(c));
    }
    Wake();
    return true;
}

void HttpServer::Park(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(mutex_);
        // Returning destroys the connection, so a worker that finishes during a stop closes its
        // client here.
        if (stopping_) return;
        incoming_.push_back(std::move(c));
    }
    Wake();
}

void HttpServer::Serve(std::unique_ptr<Connection> c) {
    for (;;) {
        // Reading keeps the deadline set when the request began, so time spent buffering counts
        // against it. The write allowance starts anew with each request's stream.
        ConnectionStream stream(*c, c->deadline, limits_.writeMs);
        // With a limit of 100, the hundredth request makes served reach 100 and is the last one
        // answered on this connection.
        bool closeAfter = ++c->served >= limits_.requestsPerConnection || stopping_;
        bool closed = false;
        bool ok = process_request(stream, closeAfter, closed, nullptr);
        if (!ok || closed || closeAfter || c->requestEnd == 0) return;
        // An answer given before the body was read (an injected fault, a refusal) leaves the
        // body behind: it is skipped, not read as the next request.
        if (c->consumed < c->requestEnd) {
            // Part of the body was never buffered, so the start of the next request cannot be
            // found in the buffer and the connection ends. A 200-byte head with a 5000-byte body
            // needs 5200 bytes here.
            if (c->buffer.size() < c->requestEnd) return;
            c->consumed = c->requestEnd;
        }
        // Bytes beyond requestEnd belong to a following request and move to the front, where
        // InspectHead expects a head to start.
        c->Compact();
        c->state = Connection::State::Idle;
        c->needed = 0;
        c->idleSince = SteadyClock::now();
        c->deadline = c->idleSince + std::chrono::milliseconds(limits_.idleMs);
        // A kept-alive client often sends its next request at once: what arrives within a
        // moment is taken here rather than handed to the watcher and back.
        auto linger = SteadyClock::now() + std::chrono::milliseconds(kLingerMs);
        Step step = Step::Wait;
        if (c->Buffered() > 0) {
            c->state = Connection::State::Reading;
            c->deadline = SteadyClock::now() + std::chrono::milliseconds(limits_.requestMs);
            step = InspectHead(*c);
        }
        // Advance may take several turns within the linger time as pieces arrive. A refusal leaves
        // the state Draining, which ends the loop and sends the connection to the watcher to be
        // drained.
        while (step == Step::Wait && c->state != Connection::State::Draining && WaitReady(c->fd, POLLIN, linger))
            step = Advance(*c);
        if (step == Step::Close) return;
        // Dispatch falls through to the top of the loop, so the next request is answered by this
        // same worker.
        if (step == Step::Wait) break;
    }
    Park(std::move(c));
}

void HttpServer::Refuse(Connection& c, int status, const std::string& message) {
    std::string body = nlohmann::ordered_json{{"error", message}, {"status", status}}.dump();
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body;
    // Sent without waiting, because Refuse also runs on the watcher, where blocking would hold up
    // the other connections.
    [[maybe_unused]] auto sent = ::send(c.fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    // The rest of what the client sends is read and dropped for a moment, so the answer is not
    // lost to a reset of a connection closed with unread bytes.
    ::shutdown(c.fd, SHUT_WR);
    c.state = Connection::State::Draining;
    // Clearing the buffer invalidates views into it, so callers return right after a refusal. They
    // return Wait, not Close, to keep the connection alive while it drains.
    c.buffer.clear();
    c.buffer.shrink_to_fit();
    c.consumed = 0;
    c.deadline = SteadyClock::now() + std::chrono::milliseconds(kDrainMs);
}

HttpServer::Step HttpServer::InspectHead(Connection& c) {
    // This is a view into the connection's buffer, valid only until Refuse or the assignment below
    // changes that buffer.
    auto unread = c.Unread();
    auto end = unread.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        // Without the blank line the head is still arriving, and it may do so only up to the
        // limit. Advance reads up to 4 bytes past it, so an oversized head is noticed here.
        if (unread.size() > limits_.maxHeadBytes) {
            Refuse(c, 431, "the request head is larger than " + std::to_string(limits_.maxHeadBytes) + " bytes");
        }
        return Step::Wait;
    }
    auto parsed = RequestHead::Parse(unread.substr(0, end + 4), limits_);
    if (auto* refusal = std::get_if<HeadRefusal>(&parsed)) {
        Refuse(c, refusal->status, refusal->message);
        return Step::Wait;
    }
    auto& head = std::get<RequestHead>(parsed);
    bool large = LargeBody(head.path);
    if (auto refusal = head.Apply(limits_, large, Files(head.path))) {
        Refuse(c, refusal->status, refusal->message);
        return Step::Wait;
    }
    // A chunked body announces no length to check beforehand, so it is accepted only on paths that
    // allow large bodies.
    if (head.chunked && !large) {
        Refuse(c, 411, "a request body needs a Content-Length");
        return Step::Wait;
    }
    // Copied out before the buffer is replaced, since the view points into the old contents.
    std::string rest(unread.substr(end + 4));
    c.buffer = head.text + rest;
    c.consumed = 0;
    // Measured on head.text, which now stands in the buffer, so the offsets stay right if its
    // length differs from the head that arrived.
    c.needed = head.text.size();
    c.requestEnd = head.chunked ? 0 : head.text.size() + head.contentLength.value_or(0);
    // A small body is awaited before a worker is tied up: a 300-byte head with 1000 bytes of body
    // needs 1300. A larger body is read by the worker. So is one announced with Expect, because
    // that client waits for a go-ahead before sending it.
    if (head.contentLength && !head.expectContinue && *head.contentLength <= limits_.preReadBodyBytes)
        c.needed += *head.contentLength;
    return c.Buffered() >= c.needed ? Step::Dispatch : Step::Wait;
}

HttpServer::Step HttpServer::Advance(Connection& c) {
    char chunk[kReadChunk];
    for (;;) {
        size_t want = kReadChunk;
        if (c.state == Connection::State::Reading) {
            // Until the head is parsed, reading stops just past the head limit; afterwards it
            // stops at needed. What lies beyond stays in the kernel, so one client cannot fill the
            // buffer at will.
            size_t target = c.needed ? c.needed : limits_.maxHeadBytes + 4;
            if (c.Buffered() >= target) break;
            want = std::min(want, target - c.Buffered());
        }
        ssize_t n = ::recv(c.fd, chunk, want, MSG_DONTWAIT);
        if (n == 0) return Step::Close;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return Step::Close;
        }
        // Drained bytes are discarded, and the loop goes on until the socket is empty or closed.
        if (c.state == Connection::State::Draining) continue;
        if (c.state == Connection::State::Idle) {
            c.state = Connection::State::Reading;
            // Set once, at the first byte, so a client that trickles its request does not gain
            // time with each piece.
            c.deadline = SteadyClock::now() + std::chrono::milliseconds(limits_.requestMs);
        }
        c.buffer.append(chunk, static_cast<size_t>(n));
    }
    if (c.state != Connection::State::Reading) return Step::Wait;
    // The head is looked for only after the available bytes are in; a zero here means InspectHead
    // has not yet accepted one.
    if (c.needed == 0) return InspectHead(c);
    return c.Buffered() >= c.needed ? Step::Dispatch : Step::Wait;
}

void HttpServer::Watch() {
    // Only this thread touches the list, so it needs no lock; connections from other threads come
    // in through incoming_.
    std::vector<std::unique_ptr<Connection>> watched;
    std::vector<pollfd> fds;
    while (!stopping_) {
        std::vector<std::unique_ptr<Connection>> arrived;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short: the arrivals are inspected after it is released.
            arrived.swap(incoming_);
        }
        for (auto& c : arrived) {
            // A handed-back connection may already hold the next request.
            Step step = Step::Wait;
            if (c->state == Connection::State::Idle && c->Buffered() > 0) {
                c->state = Connection::State::Reading;
                c->deadline = SteadyClock::now() + std::chrono::milliseconds(limits_.requestMs);
                step = InspectHead(*c);
            }
            if (step == Step::Dispatch) {
                pool_->Post(std::move(c));
            } else {
                watched.push_back(std::move(c));
            }
        }
        // Too many open connections: the longest-idle ones make room.
        while (open_ > limits_.maxConnections) {
            auto oldest = std::min_element(watched.begin(), watched.end(), [](auto& a, auto& b) {
                bool ai = a->state == Connection::State::Idle, bi = b->state == Connection::State::Idle;
                // Idle connections go before those in the middle of a request, and within each
                // group the earliest idleSince goes first. With one reading since 1 and two idle
                // since 3 and 5, the one idle since 3 is dropped.
                return ai != bi ? ai : a->idleSince < b->idleSince;
            });
            if (oldest == watched.end()) break;
            // Erasing runs the destructor, which lowers open_, so the loop moves towards its end.
            watched.erase(oldest);
        }
        size_t bufferedBytes = 0;
        for (auto& c : watched) bufferedBytes += c->buffer.size();

        auto now = SteadyClock::now();
        auto next = now + std::chrono::seconds(1);
        // The wake descriptor takes slot 0, so watched[i] corresponds to fds[i + 1]. The list must
        // not change between here and the loop that reads the results.
        fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
        for (auto& c : watched) {
            fds.push_back(pollfd{c->fd, POLLIN, 0});
            // The sleep ends at the nearest deadline or after a second, whichever comes first.
            next = std::min(next, c->deadline);
        }
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        // Adding 1 rounds up, so 12.6 ms left waits 13 and does not wake just short of the
        // deadline. A deadline already past gives a negative wait, which is clamped to 0.
        int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<int64_t>(wait + 1, 0, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents) {
            uint64_t count;
            // Reading sets the counter back to zero; otherwise poll would return at once on every
            // pass.
            [[maybe_unused]] auto n = ::read(wakeFd_, &count, sizeof count);
        }
        now = SteadyClock::now();
        std::vector<std::unique_ptr<Connection>> kept;
        kept.reserve(watched.size());
        for (size_t i = 0; i < watched.size(); ++i) {
            auto& c = watched[i];
            Step step = Step::Wait;
            if (fds[i + 1].revents) {
                // The total was summed before the poll and is not lowered by refusals, so in an
                // overloaded pass each reading connection with an event is refused. Idle and
                // draining ones still advance.
                if (c->state == Connection::State::Reading && bufferedBytes > limits_.maxBufferedBytes) {
                    Refuse(*c, 503, "the server is busy");
                } else {
                    step = Advance(*c);
                }
            } else if (now >= c->deadline) {
                if (c->state == Connection::State::Reading) {
                    // The refusal sets a new, short deadline and the state Draining. When that one
                    // passes, the branch below closes the connection.
                    Refuse(*c, 408, "the request did not arrive in time");
                } else {
                    step = Step::Close;
                }
            }
            if (step == Step::Dispatch) {
                pool_->Post(std::move(c));
            } else if (step == Step::Wait) {
                // Connections to be closed are not moved, so they stay in the old list and are
                // destroyed with it after the swap.
                kept.push_back(std::move(c));
            }
        }
        watched.swap(kept);
    }
}

}  // namespace world

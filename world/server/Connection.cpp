/*
 * Owns a client socket and gives the HTTP library a stream over it that waits with deadlines.
 * Reads drain the bytes the front has already buffered before they touch the socket, and advance
 * the same consumed offset the server later uses to find the next request. Reads and writes first
 * try without blocking and call WaitReady only when the socket has nothing to give or no room.
 */
#include "world/server/Connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace world {

namespace {

// For a family other than IPv4 or IPv6 the text stays empty and the port keeps its old value.
void AddressOf(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

}  // namespace

Connection::Connection(int fd) : fd(fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // If the peer can no longer be asked, the address stays empty and the port 0; construction
    // still succeeds.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) AddressOf(addr, ip, port);
}

Connection::~Connection() {
    if (fd >= 0) ::close(fd);
    // The pointer is null until the server has counted the connection, so an uncounted one takes
    // nothing off.
    if (openCount) --*openCount;
}

void Connection::Compact() {
    // Moves the unread bytes to the front, which invalidates views from Unread. Offsets such as
    // requestEnd are not shifted, so they must be set anew afterwards.
    buffer.erase(0, consumed);
    consumed = 0;
}

bool WaitReady(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() < 0) return false;
        pollfd p{fd, events, 0};
        // The cast drops fractions, so 0.4 ms left becomes 0; adding 1 sleeps instead of spinning.
        // Long waits run in slices of at most a second: 2500 ms takes two full slices and a short
        // one.
        int n = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count() + 1, 1000)));
        // A hang-up or error counts as ready, so the following recv or send reports it.
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

bool ConnectionStream::is_readable() const {
    return c_.Buffered() > 0 || WaitReady(c_.fd, POLLIN, readDeadline_);
}

bool ConnectionStream::is_writable() const {
    // Before the first write this grants a fresh allowance without starting the answer's clock.
    auto deadline = writing_ ? writeDeadline_ : SteadyClock::now() + std::chrono::milliseconds(writeMs_);
    return WaitReady(c_.fd, POLLOUT, deadline);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (c_.Buffered() > 0) {
        // Returns what the buffer holds, even if less was asked for, rather than waiting on the
        // socket for the rest.
        size_t n = std::min(size, c_.Buffered());
        std::memcpy(ptr, c_.buffer.data() + c_.consumed, n);
        c_.consumed += n;
        return static_cast<ssize_t>(n);
    }
    for (;;) {
        ssize_t n = ::recv(c_.fd, ptr, size, MSG_DONTWAIT);
        // Zero means the peer has finished sending; it is passed on as the end of the stream.
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!WaitReady(c_.fd, POLLIN, readDeadline_)) return -1;
    }
}

SteadyClock::time_point ConnectionStream::WriteDeadline() {
    // The time to write an answer starts with its first byte: a long-poll's wait is not counted.
    if (!writing_) {
        writing_ = true;
        writeDeadline_ = SteadyClock::now() + std::chrono::milliseconds(writeMs_);
    }
    return writeDeadline_;
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    // The deadline is fixed at the first write and shared by all later ones, so a slow reader
    // cannot extend it piece by piece.
    auto deadline = WriteDeadline();
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE. A
        // partial count is returned as it is.
        ssize_t n = ::send(c_.fd, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!WaitReady(c_.fd, POLLOUT, deadline)) return -1;
    }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = c_.ip;
    port = c_.port;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(c_.fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) AddressOf(addr, ip, port);
}

}  // namespace world

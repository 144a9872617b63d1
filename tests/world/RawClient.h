#pragma once
// A bare TCP client of a world on 127.0.0.1, for requests no HTTP library would send: heads cut
// short, floods of header lines, connections left idle.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <httplib.h>

namespace world_test {

class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    // False once the server has closed the connection (or it never opened).
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // One answer (its head and a body of its Content-Length), or what came within `ms`.
    std::string ReadAnswer(int ms) { return ReadAll(ms, true); }

    // Everything the server sends until it closes or `ms` pass.
    std::string ReadAll(int ms, bool oneAnswer = false) {
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char buf[4096];
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            if (oneAnswer && Complete(out)) break;
        }
        return out;
    }

    // The status of the answer's first line, or 0.
    static int StatusOf(const std::string& answer) {
        if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
        return std::stoi(answer.substr(9, 3));
    }

  private:
    static bool Complete(const std::string& answer) {
        auto end = answer.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        auto at = answer.find("Content-Length: ");
        size_t length = at != std::string::npos && at < end ? std::stoul(answer.substr(at + 16)) : 0;
        return answer.size() >= end + 4 + length;
    }

    int fd_ = -1;
    bool connected_ = false;
};

// Milliseconds a new client waits for the answer to one short request (-1: no answer).
inline int64_t FreshRequestMs(int port, const std::string& path = "/ping") {
    auto start = std::chrono::steady_clock::now();
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(5, 0);
    auto r = c.Get(path.c_str());
    if (!r || r->status != 200) return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace world_test

#pragma once
// One client connection of the world's HTTP front, and the stream the request handling reads it
// through: bytes already read come from the buffer first, then the socket, each read and write
// bounded by a deadline.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>

namespace world {

using SteadyClock = std::chrono::steady_clock;

struct Connection {
    enum class State { Idle, Reading, Draining };

    explicit Connection(int fd);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Bytes not yet handed to a request.
    size_t Buffered() const { return buffer.size() - consumed; }
    std::string_view Unread() const { return std::string_view(buffer).substr(consumed); }
    void Compact();

    int fd;
    std::string buffer;
    size_t consumed = 0;
    State state = State::Idle;
    SteadyClock::time_point deadline;
    SteadyClock::time_point idleSince;
    // Bytes (head and body) that must be buffered before a worker takes the request; 0: the head
    // has not arrived yet.
    size_t needed = 0;
    // Where the current request ends in the buffer (head and declared body); 0 when its end is
    // not known (a chunked body), so the connection closes after the answer.
    size_t requestEnd = 0;
    int served = 0;
    // Counts the server's open connections; the destructor takes this one off.
    std::atomic<size_t>* openCount = nullptr;
    std::string ip;
    int port = 0;
};

// Waits until `fd` is ready for `events` (POLLIN/POLLOUT) or the deadline passes.
bool WaitReady(int fd, short events, SteadyClock::time_point deadline);

class ConnectionStream : public httplib::Stream {
  public:
    ConnectionStream(Connection& connection, SteadyClock::time_point readDeadline, int writeMs)
        : c_(connection), readDeadline_(readDeadline), writeMs_(writeMs) {}

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return c_.fd; }

  private:
    SteadyClock::time_point WriteDeadline();

    Connection& c_;
    SteadyClock::time_point readDeadline_;
    int writeMs_;
    bool writing_ = false;
    SteadyClock::time_point writeDeadline_;
};

}  // namespace world

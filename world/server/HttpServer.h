#pragma once
// The world's HTTP server: cpp-httplib's routing and request handling behind a front of its own.
// One thread watches every connection and reads each request's head (and a body of up to
// `preReadBodyBytes`) as it arrives; only then does a worker take the request, serve it and hand
// the connection back. So idle and slow connections hold no worker, and each request is held to
// the limits in ServerLimits: head size and lines, body size, a whole-request deadline, and
// Range only on files.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "world/server/Connection.h"
#include "world/server/ServerLimits.h"

namespace world {

class WorkerPool;

class HttpServer : public httplib::Server {
  public:
    explicit HttpServer(ServerLimits limits = {});
    ~HttpServer() override;

    // Paths (a regular expression matching the whole path) whose bodies may be up to
    // maxLargeBodyBytes: uploads.
    void AllowLargeBodies(const std::string& pathPattern);
    // Paths (a prefix) whose answers are files and may be served in ranges.
    void AllowRanges(const std::string& pathPrefix);

    // Closes every connection and joins the front's threads; call after stop() and once the
    // listening thread has returned. The server may listen again after.
    void Shutdown();

    const ServerLimits& limits() const { return limits_; }
    size_t OpenConnections() const { return open_; }

  private:
    enum class Step { Wait, Dispatch, Close };

    bool process_and_close_socket(socket_t sock) override;
    void StartFront();
    void Watch();
    // Takes in what has arrived on a watched connection and says what comes next.
    Step Advance(Connection& c);
    Step InspectHead(Connection& c);
    void Refuse(Connection& c, int status, const std::string& message);
    void Serve(std::unique_ptr<Connection> c);
    void Park(std::unique_ptr<Connection> c);
    void Wake();
    bool LargeBody(const std::string& path) const;
    bool Files(const std::string& path) const;

    ServerLimits limits_;
    std::vector<std::regex> largeBodies_;
    std::vector<std::string> filePrefixes_;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> incoming_;
    bool started_ = false;
    std::atomic<bool> stopping_{false};
    int wakeFd_ = -1;
    std::thread watcher_;
    std::unique_ptr<WorkerPool> pool_;
    std::atomic<size_t> open_{0};
    std::atomic<size_t> buffered_{0};
};

}  // namespace world

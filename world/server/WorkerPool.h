#pragma once
// The threads that handle requests: each takes a connection whose request has arrived, serves
// that one request and hands the connection back. A fixed number, started on demand.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "world/server/Connection.h"

namespace world {

class WorkerPool {
  public:
    using Serve = std::function<void(std::unique_ptr<Connection>)>;

    WorkerPool(int threads, Serve serve);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::unique_ptr<Connection> connection);
    // Lets the requests being served finish, closes the queued ones and joins the threads.
    void Shutdown();

  private:
    void Run();

    Serve serve_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Connection>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace world

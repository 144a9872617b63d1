#pragma once
// A small HTTP client for the clients of the world's services on loopback: requests run one at a
// time on a worker thread and complete their task on the UI thread (TaskSource); each request in
// flight counts as outside work for test loops. A `Connection` does the same blocking on the
// caller's own thread (long-poll loops), and can be interrupted from another thread.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Task.h"

namespace engine::remote {

struct FilePart {
    std::string name;
    std::string content;
    std::string filename;
    std::string contentType;
};

struct HttpCall {
    std::string method = "GET";  // GET, POST, PUT, DELETE
    std::string path;            // with its query, relative to the base address
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<FilePart> parts;  // a multipart POST when not empty
    int timeoutSeconds = 30;
};

struct HttpReply {
    int status = 0;  // 0: no answer (refused, reset, timed out)
    std::string body;
    std::string error;
    bool Answered() const { return status != 0; }
};

// Percent-encodes a query value.
std::string EscapeQuery(const std::string& value);

class Connection {
  public:
    // `baseUrl` is "http://host:port" optionally followed by a path prefix.
    explicit Connection(const std::string& baseUrl);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    HttpReply Perform(const HttpCall& call);
    // Ends a Perform in flight on another thread (it answers with status 0).
    void Interrupt();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class WorkerHttp {
  public:
    explicit WorkerHttp(std::string baseUrl);
    // Ends the worker; requests not yet done end their tasks as TaskEnded.
    ~WorkerHttp();
    WorkerHttp(const WorkerHttp&) = delete;
    WorkerHttp& operator=(const WorkerHttp&) = delete;

    Task<HttpReply> Send(HttpCall call);

  private:
    struct Job {
        HttpCall call;
        TaskSource<HttpReply> source;
        ExternalWork work;
    };
    void Run();

    std::string baseUrl_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::unique_ptr<Connection> connection_;
    std::thread thread_;
};

}  // namespace engine::remote

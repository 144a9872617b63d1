#pragma once
// A loopback server answering one fixed body at "/" (GET or POST) from memory: the floor a world
// answer of the same bytes is measured against.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace bench_paired {

struct FixedServer {
    explicit FixedServer(std::string text) : body(std::move(text)) {
        auto answer = [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        };
        server_.Get("/", answer);
        server_.Post("/", answer);
        server_.set_tcp_nodelay(true);
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FixedServer() {
        server_.stop();
        thread_.join();
    }
    std::string body;
    httplib::Server server_;
    std::thread thread_;
    int port = 0;
};

}  // namespace bench_paired

// Chat through the world on loopback: messages per second between two clients, the time from
// send to the receiving client's event (median and 99th percentile over 1,000 messages) next to
// the same for a relay that only appends each message to a file, fsyncs it and hands it to a
// waiting long-poll (one of each in turn, so a loaded machine slows both alike), and the
// service's resident memory before and after 10,000 messages and after clients that connect and
// go away. The service runs in a child process so its memory is measured alone.
//
//     bench_chat [--messages N] [--latency N] [--churn N]
#include <fcntl.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/chat/ChatClient.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// The service: a world on a file database, until the parent closes the pipe.
int RunService(int portPipe, int stopPipe, const std::string& dir) {
    engine::Log::SetConsoleEnabled(false);
    world::WorldOptions options;
    options.db = dir + "/world.db";
    auto w = world::MakeWorld(options);
    int port = w->Start();
    if (write(portPipe, &port, sizeof port) != sizeof port) return 1;
    char c;
    while (read(stopPipe, &c, 1) > 0) {
    }
    w->Stop();
    return 0;
}

struct Loop {
    engine::Runtime runtime;
    Clock::time_point last = Clock::now();
    // Runs frames in real time until `cond` holds or `seconds` pass.
    template <class F>
    bool Until(F cond, double seconds = 60) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!cond()) {
            if (Clock::now() > end) return false;
            engine::MainThread::WaitForPost(std::chrono::milliseconds(1));
            auto now = Clock::now();
            runtime.Tick(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }
    template <class T>
    T Await(engine::Task<T> t) {
        Until([&] { return t.IsDone(); });
        return t.Result();
    }
};

engine::chat::UserMessageParams Text(std::string s) {
    engine::chat::UserMessageParams p;
    p.message = std::move(s);
    p.customType = "ItemType";
    p.data = "VELMORDATA";
    p.mentionedUserIds = {"1", "2"};
    return p;
}

// The floor of a durable send-to-receive: POST /send appends the body to a file and fsyncs it
// before answering; GET /poll?since=N answers the bodies after the first N, waiting for one.
class Relay {
  public:
    explicit Relay(const std::string& file) {
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        server_.Post("/send", [this](const httplib::Request& req, httplib::Response& res) {
            std::string line = req.body + "\n";
            if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fsync(fd_) != 0)
                res.status = 500;
            {
                std::lock_guard lock(mutex_);
                messages_.push_back(req.body);
            }
            arrived_.notify_all();
        });
        server_.Get("/poll", [this](const httplib::Request& req, httplib::Response& res) {
            size_t since = std::stoul(req.get_param_value("since"));
            std::unique_lock lock(mutex_);
            arrived_.wait_for(lock, std::chrono::seconds(25), [&] { return messages_.size() > since || stop_; });
            std::string out;
            for (size_t i = since; i < messages_.size(); ++i) out += messages_[i] + "\n";
            res.set_content(out, "text/plain");
        });
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Relay() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        arrived_.notify_all();
        server_.stop();
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> messages_;
    bool stop_ = false;
};

// A sender and a long-polling receiver of the relay: Send times one message from its send to
// the receiver's answer.
class RelayClients {
  public:
    explicit RelayClients(int port) : sender_("127.0.0.1", port) {
        sender_.set_keep_alive(true);
        sender_.set_tcp_nodelay(true);
        receiver_ = std::thread([this, port] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_read_timeout(std::chrono::seconds(30));
            size_t seen = 0;
            while (!done_) {
                auto r = c.Get("/poll?since=" + std::to_string(seen));
                if (!r) continue;
                auto now = Clock::now();
                size_t n = static_cast<size_t>(std::count(r->body.begin(), r->body.end(), '\n'));
                std::lock_guard lock(mutex_);
                seen += n;
                received_ = seen;
                receivedAt_ = now;
                got_.notify_all();
            }
        });
    }
    ~RelayClients() {
        done_ = true;
        sender_.Post("/send", "bye", "text/plain");  // ends the waiting poll
        receiver_.join();
    }
    double Send(const std::string& text) {
        std::unique_lock lock(mutex_);
        size_t want = received_ + 1;
        lock.unlock();
        auto sentAt = Clock::now();
        sender_.Post("/send", text, "text/plain");
        lock.lock();
        got_.wait(lock, [&] { return received_ >= want; });
        return std::chrono::duration<double, std::milli>(receivedAt_ - sentAt).count();
    }

  private:
    httplib::Client sender_;
    std::thread receiver_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable got_;
    size_t received_ = 0;
    Clock::time_point receivedAt_;
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int messages = 10000, latencyRuns = 1000, churn = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--messages")) messages = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--latency")) latencyRuns = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--churn")) churn = std::atoi(argv[i + 1]);
    }
    auto dir = std::filesystem::temp_directory_path() / ("velmor-bench-chat-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int portPipe[2], stopPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0) return 1;
    pid_t child = fork();  // before any thread exists
    if (child == 0) {
        close(portPipe[0]);
        close(stopPipe[1]);
        _exit(RunService(portPipe[1], stopPipe[0], dir.string()));
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    int port = 0;
    if (read(portPipe[0], &port, sizeof port) != sizeof port) return 1;
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/chat";

    engine::Log::SetConsoleEnabled(false);
    int status = 0;
    {
        Loop loop;
        engine::chat::ChatClient a(base), b(base);
        loop.Await(a.Connect("1"));
        loop.Await(b.Connect("2"));
        auto channel =
            loop.Await(a.CreateGroupChannel({"Chat between: 2 and 1", {"1", "2"}, {"1", "2"}, true}));
        if (!channel.Ok()) return 1;
        std::string url = channel.value->url;
        std::map<std::string, Clock::time_point> receivedAt;
        b.AddChannelHandler("bench", {[&](const std::string&, const engine::chat::ChatMessage& m) {
                                          receivedAt[m.message] = Clock::now();
                                      },
                                      nullptr});
        long rssStart = RssKb(child);

        // Latency: one message at a time, send to the other client's event; each one followed by
        // one through the relay, its file beside the world's database.
        std::vector<double> latencies, relayLatencies;
        {
            Relay relay((dir / "relay.log").string());
            RelayClients relayClients(relay.port());
            for (int i = 0; i < latencyRuns; ++i) {
                std::string text = "latency " + std::to_string(i);
                auto sentAt = Clock::now();
                a.SendUserMessage(url, Text(text));
                loop.Until([&] { return receivedAt.count(text) > 0; });
                latencies.push_back(std::chrono::duration<double, std::milli>(receivedAt[text] - sentAt).count());
                relayLatencies.push_back(relayClients.Send(text));
            }
        }
        long rssBefore = RssKb(child);

        // Throughput: `messages` sends with up to 32 in flight, until the other client has them all.
        receivedAt.clear();
        std::deque<engine::Task<engine::chat::ChatResult<engine::chat::ChatMessage>>> inFlight;
        auto start = Clock::now();
        int next = 0;
        loop.Until(
            [&] {
                while (!inFlight.empty() && inFlight.front().IsDone()) inFlight.pop_front();
                while (next < messages && inFlight.size() < 32)
                    inFlight.push_back(a.SendUserMessage(url, Text("m" + std::to_string(next++))));
                return static_cast<int>(receivedAt.size()) >= messages;
            },
            300);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        long rssAfter = RssKb(child);

        // Clients that connect, poll and go away (half disconnect, half just vanish).
        for (int i = 0; i < churn; ++i) {
            engine::chat::ChatClient c(base);
            loop.Await(c.Connect("guest" + std::to_string(i % 20)));
            loop.Await(c.GetUsers({"1"}));
            if (i % 2 == 0) loop.Await(c.Disconnect());
        }
        loop.Until([] { return false; }, 1.0);  // let the cancelled polls finish
        long rssChurn = RssKb(child);

        std::printf("chat through velmor-world on loopback (service in its own process, file database)\n");
        std::printf("  throughput:   %d messages in %.2f s = %.0f messages/s (32 sends in flight)\n",
                    messages, seconds, messages / seconds);
        std::printf("  send->event:  median %.2f ms, p99 %.2f ms over %d messages sent one at a time\n",
                    Percentile(latencies, 0.5), Percentile(latencies, 0.99), latencyRuns);
        std::printf("  fsyncing relay, send->receive: median %.2f ms, p99 %.2f ms; median ratio %.2f\n",
                    Percentile(relayLatencies, 0.5), Percentile(relayLatencies, 0.99),
                    Percentile(latencies, 0.5) / Percentile(relayLatencies, 0.5));
        std::printf(
            "  service RSS:  %ld kB at start, %ld kB after the latency run, %ld kB after %d more messages,"
            " %ld kB after %d clients came and went\n",
            rssStart, rssBefore, rssAfter, messages, rssChurn, churn);
    }
    close(stopPipe[1]);
    waitpid(child, &status, 0);
    std::filesystem::remove_all(dir);
    return 0;
}

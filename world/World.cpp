/*
 * Runs the services behind one HTTP server on a background thread. Start opens the services, lets
 * them register their routes, binds the port and then listens; Stop undoes this, releasing held
 * requests first. Each request passes ApplyFault before routing, which may answer it in place of a
 * service or merely delay it. Tests arm and clear those faults by direct calls or through the
 * admin routes, and faultMutex_ guards the state that both sides share.
 */
#include "world/World.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <random>

#include <sys/socket.h>

#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "world/rest/JsonBody.h"

namespace world {

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    nlohmann::ordered_json body = {{"error", message}, {"status", status}};
    // The message may echo a path or key that is not UTF-8: such bytes are replaced, not thrown on.
    res.set_content(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                    "application/json");
}

void SendJson(httplib::Response& res, const std::string& json, int status) {
    res.status = status;
    res.set_content(json, "application/json");
}

void SendJson(httplib::Response& res, std::string&& json, int status) {
    res.status = status;
    res.body = std::move(json);
    // set_header adds a header beside one of the same name, so an earlier Content-Type has to go
    // first.
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", "application/json");
}

// The limits are read from options_, not from the parameter, which has been moved from by then.
// This relies on options_ being declared before server_.
World::World(WorldOptions options) : options_(std::move(options)), server_(options_.limits) {
    db_ = std::make_unique<Database>(options_.db);
    // Bodies over their path's limit are refused before they are read (world/server/).
    server_.set_payload_max_length(options_.limits.maxLargeBodyBytes);
    server_.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        // Kept so that Start can call listen on the socket a second time.
        listenSocket_ = sock;
    });
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return ApplyFault(req, res) ? httplib::Server::HandlerResponse::Handled
                                    : httplib::Server::HandlerResponse::Unhandled;
    });
    server_.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "internal error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            // The exception's own text goes to the log only; the client gets a fixed message.
            engine::Log::Error("[world] {} {} failed: {}", req.method, req.path, what);
            SendError(res, 500, "internal error");
        });
}

World::~World() {
    // The listening thread uses the members, so it has to be joined before they are destroyed.
    Stop();
    // tempFiles_ is set only when FilesDir had to pick a temporary folder, so a configured folder
    // or one beside the database is left on disk.
    if (!tempFiles_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempFiles_, ec);
    }
}

void World::Add(std::unique_ptr<Service> service) { services_.push_back(std::move(service)); }

std::string World::ContentDir() const {
    if (!options_.contentDir.empty()) return options_.contentDir;
    return engine::ContentFolder::Root().string();
}

std::string World::FilesDir() const {
    if (!options_.filesDir.empty()) return options_.filesDir;
    if (options_.db != ":memory:" && !options_.db.empty()) {
        auto p = std::filesystem::path(options_.db);
        // A database at "/data/world.db" gives "/data/world-files".
        return (p.parent_path() / (p.stem().string() + "-files")).string();
    }
    if (tempFiles_.empty()) {
        std::random_device rd;
        auto dir =
            std::filesystem::temp_directory_path() / ("velmor-world-" + std::to_string(rd()) + "-files");
        // The random name is kept so that later calls return the same folder and the destructor
        // can find it. Start calls FilesDir before it serves, so the name is settled before
        // request threads can ask for it.
        const_cast<World*>(this)->tempFiles_ = dir.string();
    }
    return tempFiles_;
}

int World::Start() {
    if (running_) return port_;
    std::filesystem::create_directories(FilesDir());
    // All services are open before the first one registers a route, and both loops finish before
    // the port is bound, so no request meets a half-built world.
    for (auto& s : services_) s->Open(*this);
    for (auto& s : services_) s->Register(server_);
    if (options_.admin) RegisterAdmin();
    if (options_.port == 0) {
        port_ = server_.bind_to_any_port(options_.host);
    } else {
        port_ = server_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) throw std::runtime_error("velmor-world cannot listen on " + options_.host);
    // The HTTP library listens with a backlog of 5; a burst of clients connecting at once would
    // overflow it and wait a second for their connection to be retried. Listening again on the
    // bound socket widens the queue.
    if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    running_ = true;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits in steps of a millisecond, at most 5000 of them, for the listening thread to come up,
    // so that a caller can normally connect as soon as it has the port.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void World::Stop() {
    // Makes a repeated Stop harmless, as when the destructor follows an explicit call.
    if (!running_) return;
    // A stalled request would hold its worker, and the stop with it.
    ClearFaults();
    for (auto& s : services_) s->Stop();
    server_.stop();
    if (thread_.joinable()) thread_.join();
    server_.Shutdown();
    running_ = false;
}

std::string World::BaseUrl() const { return "http://" + options_.host + ":" + std::to_string(port_); }

void World::InjectFault(const std::string& pathPrefix, Fault fault) {
    std::lock_guard lock(faultMutex_);
    // A second fault for the same prefix replaces the first, including what was left of its count.
    faults_[pathPrefix] = fault;
}

void World::ClearFaults() {
    {
        std::lock_guard lock(faultMutex_);
        faults_.clear();
        // Changed under the mutex that waiting stalls check it with, so a stall cannot miss the
        // clear between its check and its sleep.
        ++stallGeneration_;
    }
    stallEnded_.notify_all();
}

int World::StalledRequests() {
    std::lock_guard lock(faultMutex_);
    return stalled_;
}

void World::Reset() {
    ClearFaults();
    for (auto& s : services_) s->Reset();
}

// Returns true when the response is already filled in and routing must be skipped, false when the
// request goes on to its service.
bool World::ApplyFault(const httplib::Request& req, httplib::Response& res) {
    // Admin paths are exempt, so a fault armed on "/" cannot block the request that clears it.
    if (req.path.rfind("/admin", 0) == 0) return false;
    Fault fault;
    long long generation = 0;
    {
        std::lock_guard lock(faultMutex_);
        // Taken under the same lock as the fault. If a clear comes between this block and the wait
        // below, the numbers differ and the wait ends at once.
        generation = stallGeneration_;
        // The map is sorted, so of several matching prefixes the shortest wins: "/velmor" is used
        // up before "/velmor/user".
        auto it = std::find_if(faults_.begin(), faults_.end(), [&](const auto& f) {
            return req.path.rfind(f.first, 0) == 0 && f.second.count > 0;
        });
        if (it == faults_.end()) return false;
        fault = it->second;
        // With a count of 2, the first request leaves 1 and the second removes the entry. The copy
        // made above stays valid after the erase.
        if (--it->second.count <= 0) faults_.erase(it);
    }
    switch (fault.kind) {
        case Fault::Kind::Fail:
            SendError(res, 500, "injected failure");
            break;
        case Fault::Kind::Stall:
        case Fault::Kind::Slow: {
            std::unique_lock lock(faultMutex_);
            ++stalled_;
            // The wait gives up the mutex while it sleeps, so other requests can still take, count
            // or clear faults. It ends after stallMs or when the generation changes; a stray
            // wake-up does neither.
            stallEnded_.wait_for(lock, std::chrono::milliseconds(fault.stallMs),
                                 [&] { return stallGeneration_ != generation; });
            --stalled_;
            lock.unlock();
            // A slow request is then served as any other.
            if (fault.kind == Fault::Kind::Slow) return false;
            SendError(res, 503, "injected stall");
            break;
        }
        case Fault::Kind::Garbage:
            res.status = 200;
            res.set_content("<html>not json", "text/html");
            break;
    }
    return true;
}

void World::RegisterAdmin() {
    server_.Post("/admin/reset", [this](const httplib::Request&, httplib::Response& res) {
        Reset();
        SendJson(res, R"({"ok":true})");
    });
    // {"path": "/velmor/user/get", "kind": "fail"|"stall"|"slow"|"garbage", "count": N, "stallMs": M}
    server_.Post("/admin/fault", [this](const httplib::Request& req, httplib::Response& res) {
        auto parsed = rest::ReadObject(req, res);
        if (!parsed) return;
        auto& body = *parsed;
        using rest::Kind;
        // Has to come before the reads below: path is taken out as a string with no test of its
        // own.
        if (auto problem = rest::CheckFields(body, {{"path", Kind::String, true},
                                                    {"kind", Kind::String},
                                                    {"count", Kind::Int},
                                                    {"stallMs", Kind::Int}}))
            return SendError(res, 400, *problem);
        Fault f;
        std::string kind = rest::TextOf(body, "kind").value_or("fail");
        if (kind == "stall") {
            f.kind = Fault::Kind::Stall;
        } else if (kind == "slow") {
            f.kind = Fault::Kind::Slow;
        } else if (kind == "garbage") {
            f.kind = Fault::Kind::Garbage;
        } else if (kind == "fail") {
            f.kind = Fault::Kind::Fail;
        } else {
            SendError(res, 400, "unknown fault kind: " + kind);
            return;
        }
        // Without a count, the fault hits one request.
        f.count = static_cast<int>(rest::IntOf(body.value("count", rest::Json(1))).value_or(1));
        // Held to 0 through 60000 milliseconds: 90000 becomes 60000 and -5 becomes 0. Without the
        // field it is 3000.
        f.stallMs = std::clamp(
            static_cast<int>(rest::IntOf(body.value("stallMs", rest::Json(3000))).value_or(3000)), 0, 60000);
        InjectFault(body["path"].get<std::string>(), f);
        SendJson(res, R"({"ok":true})");
    });
    // The requests held by a stall now, and the end of every fault.
    server_.Get("/admin/fault", [this](const httplib::Request&, httplib::Response& res) {
        SendJson(res, rest::Json{{"stalled", StalledRequests()}}.dump());
    });
    server_.Post("/admin/fault/clear", [this](const httplib::Request&, httplib::Response& res) {
        ClearFaults();
        SendJson(res, R"({"ok":true})");
    });
}

}  // namespace world

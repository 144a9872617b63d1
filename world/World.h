#pragma once
// velmor-world: the local stand-ins of every outside service the app talks to, in one process,
// served over HTTP on 127.0.0.1 with SQLite storage. Tests start it in-process on a free port.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "world/Database.h"
#include "world/Service.h"
#include "world/server/HttpServer.h"

namespace world {

struct WorldOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free port
    std::string db = ":memory:";
    std::string contentDir;  // empty: the programs' content folder (engine::ContentFolder)
    bool admin = false;      // the test-only admin interface under "/admin"
    // Folder for stored files (chat uploads); empty: beside the database, or a temporary folder.
    std::string filesDir;
    // Sizes, deadlines and workers of the HTTP front (world/README.md lists them).
    ServerLimits limits;
};

// Makes the next `count` requests whose path starts with `path` fail (500), stall (no answer for
// `stallMs` or until the faults are cleared, then 503), answer slowly (held the same way, then
// served as usual) or answer garbage (200 with a body that is not JSON).
struct Fault {
    enum class Kind { Fail, Stall, Garbage, Slow };
    Kind kind = Kind::Fail;
    int count = 1;
    int stallMs = 3000;
};

class World {
  public:
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services are added before Start.
    void Add(std::unique_ptr<Service> service);
    template <class T>
    T* Get() const {
        for (auto& s : services_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Opens every service, binds and serves on a background thread. Returns the port.
    int Start();
    void Stop();
    bool running() const { return running_; }

    int port() const { return port_; }
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
    const WorldOptions& options() const { return options_; }
    std::string ContentDir() const;
    std::string FilesDir() const;
    Database& db() { return *db_; }

    // Paths whose bodies may be uploads (up to ServerLimits::maxLargeBodyBytes), and path prefixes
    // whose answers are files that may be served in ranges; set by services when they open.
    void AllowLargeBodies(const std::string& pathPattern) { server_.AllowLargeBodies(pathPattern); }
    void AllowRanges(const std::string& pathPrefix) { server_.AllowRanges(pathPrefix); }
    size_t OpenConnections() const { return server_.OpenConnections(); }

    void InjectFault(const std::string& pathPrefix, Fault fault);
    // Drops the faults still armed and ends every stalled request at once (each answers its 503).
    void ClearFaults();
    // The requests a stall holds now: a test waits for this rather than for a time.
    int StalledRequests();
    void Reset();

  private:
    bool ApplyFault(const httplib::Request& req, httplib::Response& res);
    void RegisterAdmin();

    WorldOptions options_;
    std::unique_ptr<Database> db_;
    std::vector<std::unique_ptr<Service>> services_;
    HttpServer server_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    int port_ = 0;
    int listenSocket_ = -1;
    std::mutex faultMutex_;
    std::map<std::string, Fault> faults_;
    std::condition_variable stallEnded_;
    int stalled_ = 0;
    // Counts the clears (and the stop), so a stall knows its wait was ended.
    long long stallGeneration_ = 0;
    std::string tempFiles_;
};

// The world with every service of the app, as the velmor-world program and the tests run it.
std::unique_ptr<World> MakeWorld(WorldOptions options);

}  // namespace world

#pragma once
#include <httplib.h>

#include <string>

namespace world {

class World;

// One stand-in service of the world (REST, chat, push, ...). Each registers its routes on the
// shared server and keeps its tables in the shared database.
class Service {
  public:
    virtual ~Service() = default;
    virtual std::string Name() const = 0;
    // Creates its tables (if missing) and seeds them; called once before the server starts.
    virtual void Open(World& world) = 0;
    virtual void Register(httplib::Server& server) = 0;
    // Drops every stored record and seeds again (the admin reset).
    virtual void Reset() = 0;
    // Ends background work (long-polls, schedulers) before the server stops.
    virtual void Stop() {}
};

// Answers with a JSON error body {"error": message, "status": status}.
void SendError(httplib::Response& res, int status, const std::string& message);
// Answers 200 with a JSON body.
void SendJson(httplib::Response& res, const std::string& json, int status = 200);
// The same for an answer built for this response alone: it is moved in, not copied.
void SendJson(httplib::Response& res, std::string&& json, int status = 200);

}  // namespace world

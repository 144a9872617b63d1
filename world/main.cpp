// velmor-world [--port N] [--db PATH] [--content DIR] [--files DIR] [--admin] [--host ADDR]
//              [--settings PATH]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/settings/Settings.h"
#include "engine/storage/ContentFolder.h"
#include "world/World.h"

namespace {
// A signal handler may do very little, so it sets this flag and the loop in main does the actual
// stopping.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// Returns the exit code for a bad command line, 2, which keeps it apart from the 1 used when
// settings or startup fail.
int Usage() {
    std::fprintf(
        stderr,
        "usage: velmor-world [--port N] [--db PATH] [--content DIR] [--files DIR] [--admin] [--host ADDR] "
        "[--settings PATH]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    world::WorldOptions options;
    options.db = "velmor-world.db";
    std::string settings;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the value and steps i past it. With "--db" as the last
        // argument it returns false, no later branch matches, and the final else prints the usage.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--port" && next(v)) {
            try {
                options.port = std::stoi(v);
            } catch (...) {
                return Usage();
            }
            if (options.port < 0 || options.port > 65535) return Usage();
        } else if (a == "--db" && next(v)) {
            options.db = v;
        } else if (a == "--content" && next(v)) {
            options.contentDir = v;
            // Set during parsing because the settings loaded after the loop take their defaults
            // from this folder; --content and --settings may therefore come in either order.
            engine::ContentFolder::Set(v);
        } else if (a == "--files" && next(v)) {
            options.filesDir = v;
        } else if (a == "--host" && next(v)) {
            options.host = v;
        } else if (a == "--settings" && next(v)) {
            settings = v;
        } else if (a == "--admin") {
            options.admin = true;
        } else {
            return Usage();
        }
    }
    // The shared settings (keys the services check), read over the defaults of the content folder.
    auto loaded = settings.empty() ? engine::Settings::ResetToDefaults() : engine::Settings::LoadFile(settings);
    if (!loaded.ok) {
        std::fprintf(stderr, "velmor-world: %s\n", loaded.error.c_str());
        return 1;
    }
    // Installed before the world is made, so a signal during startup is remembered and the loop
    // below ends before its first sleep.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        auto w = world::MakeWorld(options);
        int port = w->Start();
        // Prints the port that Start returned, not the requested one; endl flushes, so a program
        // reading the output through a pipe sees the line at once.
        std::cout << "listening on http://" << options.host << ":" << port << std::endl;
        // The flag is looked at about every 100 ms, which bounds the delay before Stop runs here
        // on the main thread.
        while (!stopRequested) {
            struct timespec ts {
                0, 100 * 1000 * 1000
            };
            nanosleep(&ts, nullptr);
        }
        w->Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmor-world: %s\n", e.what());
        return 1;
    }
    return 0;
}

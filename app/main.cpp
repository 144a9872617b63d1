// velmor: one phone. Builds the app's scene and runs it headless on the machine's clock, in a
// desktop window, or driven by an automation script or by commands on stdin.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/core/AppSettings.h"
#include "app/home/NotificationManager.h"
#include "app/startup/StartupScene.h"
#include "engine/automation/LineReader.h"
#include "engine/automation/Runner.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/Settings.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "world/World.h"
#ifdef VELMOR_HAS_WINDOW
#include "engine/window/PhoneWindow.h"
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

const char* const kUsage =
    "usage: velmor [options]\n"
    "  --phone NAME             the phone's name: its data folder is ~/.local/share/velmor/NAME\n"
    "  --data DIR               the phone's data folder (instead of --phone)\n"
    "  --settings PATH          a settings file read over the defaults\n"
    "  --content DIR            the content folder (default: found beside the program)\n"
    "  --world URL              use a running velmor-world (default: one started in-process)\n"
    "  --window                 show the phone in a desktop window (the mouse is a finger)\n"
    "  --scale S                the window's pixels per reference unit (default 0.4)\n"
    "  --script FILE            run an automation script (headless: then exit)\n"
    "  --automation             read automation commands from stdin, answer on stdout\n"
    "  --screenshots DIR        save one PNG per narrated step (say) into DIR\n"
    "  --frames-per-second N    frame rate (default 60)\n"
    "  --help                   this text\n"
    "Without --window, --script or --automation it runs headless until SIGINT or SIGTERM.\n"
    "Exit codes: 0 done, 1 a failure (a script line), 2 wrong options, 3 no window can be opened.\n";

// scripts/run falls back to a headless run on this code.
constexpr int kNoWindow = 3;

struct Options {
    std::string phone = "default";
    std::string data;
    std::string content;
    std::string world;
    bool window = false;
    float scale = 0.4f;
    std::string script;
    bool automation = false;
    std::string screenshots;
    int fps = 60;
};

// Reads the options; nothing when they are wrong (the reason is printed).
std::optional<Options> ParseOptions(int argc, char** argv, bool& help) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--automation") {
            o.automation = true;
        } else if (a.rfind("--settings=", 0) == 0) {
            // read by Settings::Load
        } else if ((a == "--phone" && value(o.phone)) || (a == "--data" && value(o.data)) ||
                   (a == "--content" && value(o.content)) ||
                   (a == "--world" && value(o.world)) || (a == "--script" && value(o.script)) ||
                   (a == "--screenshots" && value(o.screenshots)) || (a == "--settings" && value(v))) {
        } else if (a == "--scale" && value(v)) {
            try {
                o.scale = std::stof(v);
            } catch (...) {
                o.scale = 0;
            }
            if (!(o.scale > 0.05f && o.scale <= 2)) {
                std::fprintf(stderr, "velmor: --scale takes a number above 0.05 and at most 2\n");
                return std::nullopt;
            }
        } else if (a == "--frames-per-second" && value(v)) {
            try {
                o.fps = std::stoi(v);
            } catch (...) {
                o.fps = 0;
            }
            if (o.fps < 1 || o.fps > 240) {
                std::fprintf(stderr, "velmor: --frames-per-second takes 1 to 240\n");
                return std::nullopt;
            }
        } else {
            std::fprintf(stderr, "velmor: unknown or incomplete option %s\n%s", a.c_str(), kUsage);
            return std::nullopt;
        }
    }
    if (o.phone.empty() || o.phone.find('/') != std::string::npos || o.phone == "." || o.phone == "..") {
        std::fprintf(stderr, "velmor: --phone takes a plain name\n");
        return std::nullopt;
    }
    return o;
}

bool KeepRunning() { return !stopRequested && !engine::device::Device::QuitRequested(); }

// Runs the --script file through `runner`, if one was given; returns the exit code and sets
// `quit` when the script ended the run ("quit", or the app quit itself).
int Drive(engine::automation::Runner& runner, const Options& o, bool& quit) {
    if (!o.script.empty()) {
        auto run = runner.RunFile(o.script);
        if (!run.ok) {
            std::fprintf(stderr, "velmor: %s\n", run.error.c_str());
            return 1;
        }
        engine::Log::Info("[automation] {} ran {} commands", o.script, run.commands);
        quit = run.quit;
    }
    return 0;
}

int RunHeadless(const Options& o) {
    if (o.script.empty() && !o.automation) {
        engine::Log::Info("[velmor] running headless; SIGINT or SIGTERM stops");
        engine::Runtime::Current().RunLive(KeepRunning);
        return 0;
    }
    // A scripted phone lives on its virtual clock: its calendar moves with the script's waits, so
    // a wait of an hour is an hour later on the phone without taking one.
    engine::Clock::Set(engine::Clock::UtcNow());
    engine::automation::VirtualStepper stepper(1.0 / o.fps, KeepRunning);
    engine::automation::Runner runner({o.screenshots, 0.5f, &stepper});
    bool quit = false;
    if (int code = Drive(runner, o, quit); code != 0) return code;
    if (o.automation && !quit) runner.RunInteractive(std::cin, std::cout);
    return 0;
}

#ifdef VELMOR_HAS_WINDOW
int RunWindow(const Options& o) {
    // SDL's X11 and session-bus libraries keep a few allocations to the end of the process; the
    // leak checker is told not to count what is allocated while the window lives.
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler ignoreLibraryLeaks;
#endif
    std::string error;
    auto phone =
        engine::window::PhoneWindow::Open(engine::Runtime::Current(), "Velmor - " + o.phone, o.scale, &error);
    if (!phone) {
        std::fprintf(stderr, "velmor: cannot open a window: %s\n", error.c_str());
        return kNoWindow;
    }
    auto pump = [&phone] { return phone->Pump(); };
    engine::automation::LiveStepper stepper(pump, KeepRunning);
    engine::automation::Runner runner({o.screenshots, 0.5f, &stepper});
    bool quit = false;
    if (int code = Drive(runner, o, quit); code != 0) return code;
    // The phone stays open after its script until the window closes (or a command quits).
    std::unique_ptr<engine::automation::LineReader> reader;
    if (o.automation) reader = std::make_unique<engine::automation::LineReader>(std::cin);
    while (!quit && stepper.Step()) {
        while (reader && !quit) {
            auto line = reader->TryPop();
            if (!line) break;
            auto result = runner.ExecuteLine(*line);
            std::cout << engine::automation::Answer(result) << std::endl;
            quit = result.quit;
        }
    }
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    auto options = ParseOptions(argc, argv, help);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options) return 2;
    Options& o = *options;
#ifndef VELMOR_HAS_WINDOW
    if (o.window) {
        std::fprintf(stderr, "velmor: this build has no window (SDL2 was not found)\n");
        return kNoWindow;
    }
#endif

    struct sigaction sa {};
    sa.sa_handler = OnSignal;  // no SA_RESTART: a blocked read of stdin returns, so the channel stops too
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    if (!o.content.empty()) engine::ContentFolder::Set(o.content);
    AppSettings::Declare();
    NotificationManager::AddRunnerCommands();
    auto loaded = engine::Settings::Load(argc, argv);
    if (!loaded.ok) {
        std::fprintf(stderr, "velmor: %s\n", loaded.error.c_str());
        return 1;
    }
    // A busy phone's disk, for frame-time runs (off by default).
    engine::AtomicFile::SetSyncDelay(std::chrono::milliseconds(engine::Settings::GetInt("storage.syncDelayMs")));

    std::filesystem::path data =
        o.data.empty() ? engine::DataFolder::DefaultRoot(o.phone) : std::filesystem::path(o.data);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "velmor: cannot create the data folder %s: %s\n", data.c_str(),
                     ec.message().c_str());
        return 1;
    }
    engine::DataFolder::SetRoot(data);
    if (!o.screenshots.empty()) std::filesystem::create_directories(o.screenshots, ec);

    // The outside services: a running velmor-world, or one of this phone's own in-process.
    std::unique_ptr<world::World> services;
    if (!o.world.empty()) {
        if (o.world.rfind("http://", 0) != 0 && o.world.rfind("https://", 0) != 0) {
            std::fprintf(stderr, "velmor: --world takes an http:// or https:// address\n");
            return 2;
        }
        while (o.world.size() > 1 && o.world.back() == '/') o.world.pop_back();
        engine::Settings::SetWorldBaseUrl(o.world);
    } else {
        world::WorldOptions wo;
        wo.db = (data / "velmor-world.db").string();
        try {
            services = world::MakeWorld(wo);
            services->Start();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmor: cannot start the in-process world: %s\n", e.what());
            return 1;
        }
        engine::Settings::SetWorldBaseUrl(services->BaseUrl());
    }
    engine::Log::Info("[velmor] phone {} with data in {}, services at {}", o.phone, data.string(),
                      engine::Settings::WorldBaseUrl());

    int code = 0;
    {
        engine::Runtime runtime;
        engine::Time::targetFrameRate = o.fps;
        runtime.scene().SetBuilder(BuildStartupScene);
        runtime.scene().Build();
#ifdef VELMOR_HAS_WINDOW
        code = o.window ? RunWindow(o) : RunHeadless(o);
#else
        code = RunHeadless(o);
#endif
    }
    // Preferences handed to the writer thread reach the disk before the program ends.
    engine::Prefs::Flush();
    // Close the kept-alive connections before the world stops, so it does not wait for them.
    engine::net::HttpClient::SetDefault(nullptr);
    if (services) services->Stop();
    return code;
}

// velmor-phones SCRIPT OUTDIR [--work DIR]: runs a narrated script on several phones and one world
// (see PhoneDriver.h); one picture per "say" in OUTDIR. Exits 1 when a line fails, naming the
// phone and the line.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PhoneDriver.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--work")) {
        std::fprintf(stderr, "usage: velmor-phones SCRIPT OUTDIR [--work DIR]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "velmor-phones: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a phone that died is an answer that never comes, not a crash

    // The programs sit beside this one's folder in the build tree.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path build = self.parent_path().parent_path();
    e2e::DriverOptions options;
    options.phoneProgram = (build / "app" / "velmor").string();
    options.worldProgram = (build / "world" / "velmor-world").string();
    options.outDir = argv[2];
    if (argc == 5) options.workDir = argv[4];
    options.stop = &stopRequested;

    e2e::PhoneDriver driver(options);
    std::string name = std::filesystem::path(argv[1]).filename().string();
    auto result = driver.RunScript(text.str(), name);
    driver.Stop();
    if (!result.ok) {
        std::fprintf(stderr, "velmor-phones: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}

// `velmor` from its launch to its first full-size frame saved (a script whose first line saves a
// 1080 x 2340 picture, then quits), against the same program asked only for its usage (the same
// executable and libraries loaded, nothing started). The phone keeps its data folder between
// launches, as a phone does; each round runs both, alternately.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Paired.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with `args` (output to /dev/null); false when it could not run or failed.
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LaunchToFirstFullSizeFrame(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("velmor-launch-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string picture = (dir / "first.png").string();
    {
        std::ofstream script(dir / "first.txt");
        script << "screenshot " << picture << " 1\nquit\n";
    }
    const std::vector<std::string> launch = {VELMOR_PROGRAM, "--data", (dir / "data").string(), "--script",
                                             (dir / "first.txt").string()};
    const std::vector<std::string> floor = {VELMOR_PROGRAM, "--help"};
    if (!Run(launch) || !fs::exists(picture)) {  // the first install seeds the phone's world
        state.SkipWithError("velmor did not save its first frame");
        return;
    }
    bool ok = true;
    bench_paired::Run(
        state,
        [&] {
            fs::remove(picture);
            ok = Run(launch) && fs::exists(picture) && ok;
        },
        [&] { ok = Run(floor) && ok; });
    if (!ok) state.SkipWithError("a launch failed");
    fs::remove_all(dir);
}
BENCHMARK(BM_LaunchToFirstFullSizeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

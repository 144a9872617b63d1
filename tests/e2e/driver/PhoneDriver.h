#pragma once
// Drives several phones and one world from one narrated script, as scripts/run --narrated and the
// end-to-end suites do. The script's first command line names the phones ("phones alice bob");
// each later line goes to the phone its prefix names ("bob: tap Main/Go"), a line without a
// prefix to every phone in turn. Each phone is its own velmor process with its own data folder,
// talking to one velmor-world (on a free port, fresh database) and answering the automation
// channel on its standard input and output.
//
// The driver itself runs these lines:
//   wait SECONDS                      moves every phone's clock and the world's together, in
//                                     steps of a tenth of a second, on the virtual clocks (no
//                                     real waiting); a prefix does not narrow it
//   [NAME:] waituntil PATH [active|inactive|exists] [LIMIT]   moves every clock until it holds
//                                     on the named phone (on every phone without a prefix)
//   say TEXT                          one picture of the phones side by side under their names
//                                     (step-01.png, ... and steps.txt in the output folder)
//   NAME: kill                        ends the phone at once (SIGKILL), as its system would; lines
//                                     without a prefix leave it out until it starts again
//   NAME: start                       starts a killed phone again on the same data folder
//   NAME: typefrom OTHER PATH         types on NAME the text that PATH shows on phone OTHER (a
//                                     code one person reads out to the other)
//   quit                              ends the run
// Every phone and the world end with the driver: when the script ends, fails, or is interrupted.
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "engine/automation/StepIndex.h"

namespace e2e {

struct DriverOptions {
    std::string phoneProgram;  // the velmor program
    std::string worldProgram;  // the velmor-world program
    // Where "say" saves its pictures; empty: "say" only logs.
    std::string outDir;
    // Data folders, the world's database and every program's log; empty: a fresh temporary
    // folder, removed when the driver ends.
    std::string workDir;
    // Output pixels per reference unit of each phone's picture.
    float scale = 0.5f;
    // Longest real wait for one answer of a phone.
    double answerSeconds = 120;
    // Turns true to interrupt the run (a signal handler sets it).
    const std::atomic<bool>* stop = nullptr;
};

struct DriverResult {
    bool ok = true;
    int line = 0;       // the failing line, 1-based
    std::string phone;  // the phone whose answer failed; empty for a line the driver refused
    // "pair.txt:7: bob: tap Main/Go: no object at Main/Go"
    std::string error;
    int steps = 0;  // pictures saved so far
    explicit operator bool() const { return ok; }
};

class PhoneDriver {
  public:
    static constexpr int kSliceMs = 100;

    explicit PhoneDriver(DriverOptions options);
    ~PhoneDriver();
    PhoneDriver(const PhoneDriver&) = delete;
    PhoneDriver& operator=(const PhoneDriver&) = delete;

    // Starts the world and one phone per name (plain names, each once); the reason on failure.
    std::string Start(const std::vector<std::string>& names);
    // A whole script: its first command line is "phones NAME...", then its lines run.
    DriverResult RunScript(std::string_view text, std::string_view scriptName = "script");
    // Lines on the phones already started.
    DriverResult Run(std::string_view text, std::string_view scriptName = "script");
    // Ends every phone, then the world. The destructor does it too.
    void Stop();

    const std::vector<std::string>& names() const { return names_; }
    const std::string& worldUrl() const { return worldUrl_; }
    const std::string& workDir() const { return workDir_; }
    // The processes running now (phones and world).
    std::vector<pid_t> Pids() const;

  private:
    struct Phone;
    struct Answer {
        bool ok = false;
        std::string text;
        std::vector<std::string> lines;
    };
    struct LineOutcome {
        bool ok = true;
        std::string phone;
        std::string error;
        bool quit = false;
    };

    DriverResult RunLines(const std::vector<std::string_view>& lines, int firstLine,
                          std::string_view scriptName);
    LineOutcome RunLine(std::string_view line);
    Answer Ask(Phone& phone, const std::string& line);
    LineOutcome AskAll(const std::vector<Phone*>& phones, const std::string& line);
    LineOutcome Wait(int ms);
    LineOutcome WaitUntil(const std::vector<Phone*>& phones, const std::vector<std::string>& args);
    LineOutcome Say(const std::string& text);
    LineOutcome KillPhone(Phone& phone);
    LineOutcome TypeFrom(Phone& phone, const std::vector<std::string>& args);
    LineOutcome StartPhone(Phone& phone);
    std::vector<Phone*> Running() const;
    std::string AdvanceWorld(int ms);
    std::string WorldPost(const std::string& path, const std::string& body);

    DriverOptions options_;
    std::string workDir_;
    bool ownWorkDir_ = false;
    ChildProcess world_;
    std::string worldUrl_;
    int worldPort_ = 0;
    long long worldStartMs_ = 0;
    long long waitedMs_ = 0;
    std::vector<std::unique_ptr<Phone>> phones_;
    std::vector<std::string> names_;
    engine::automation::StepIndex index_;
    int steps_ = 0;
};

}  // namespace e2e

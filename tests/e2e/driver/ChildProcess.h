#pragma once
// A program the driver starts and ends: its standard input and output are pipes to the driver,
// its standard error goes to a log file. It is ended with the driver's object (asked first, then
// SIGTERM, then SIGKILL), and the kernel ends it should the driver itself die.
#include <sys/types.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { End(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv[0]` with the arguments; the reason when it cannot. With `appendLog` the log
    // file keeps what an earlier run wrote.
    std::string Start(const std::vector<std::string>& argv, const std::string& logFile,
                      bool appendLog = false);
    bool running();
    pid_t pid() const { return pid_; }

    // Writes one line to the program's input; false when it is gone.
    bool WriteLine(const std::string& line);
    // The next line of its output, waiting at most `seconds`; nothing on time-out, end of output
    // or when `stop` turns true.
    std::optional<std::string> ReadLine(double seconds, const std::atomic<bool>* stop = nullptr);
    // Sends `signal` to it while it runs.
    void Signal(int signal);
    // Ends it at once with SIGKILL, as a phone's system kills an app, and waits for it to go;
    // returns its exit status as waitpid gives it, -1 when none ran.
    int Kill();
    // Closes its input (a program reading commands ends), waits up to `graceSeconds` for it to
    // leave, then terminates it; returns its exit status as waitpid gives it, -1 when none ran.
    int End(double graceSeconds = 5);

  private:
    bool WaitExit(double seconds);

    pid_t pid_ = -1;
    int in_ = -1;   // our end of its standard input
    int out_ = -1;  // our end of its standard output
    std::string buffer_;
    int status_ = -1;
};

}  // namespace e2e

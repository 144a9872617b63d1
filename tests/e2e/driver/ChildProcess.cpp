/*
 * Starts a program with pipes on its input and output, exchanges text with it line by line, and
 * sees to its end. Start sets the process id, both pipe ends and an empty buffer; WriteLine and
 * ReadLine then work on the pipes, while running, WaitExit, Kill and End collect the exit status.
 * Once the process is collected its id becomes -1, which guards the later calls against signalling
 * a process that is no longer this one.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace e2e {
namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string ChildProcess::Start(const std::vector<std::string>& argv, const std::string& logFile,
                                bool appendLog) {
    if (argv.empty()) return "nothing to start";
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return std::string("pipe: ") + std::strerror(errno);
    }
    // The close-on-exec flag on the log and the pipes keeps these descriptors out of other
    // programs the driver starts. A copy of a pipe's write end held elsewhere would keep its
    // reader from seeing the end of input.
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (appendLog ? O_APPEND : O_TRUNC), 0644);
    if (log < 0) {
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        return "cannot write " + logFile + ": " + std::strerror(errno);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before the fork so the child can tell whether its parent died before the death signal
    // was set up; in that case the signal would not come, and the child leaves by itself.
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Ended with the driver, however the driver ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        // dup2 clears close-on-exec on the copy, so just these three descriptors survive execv.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        signal(SIGPIPE, SIG_DFL);
        execv(args[0], args.data());
        // Reached only when execv fails. Start has then already reported success, and the caller
        // notices through the end of output and exit code 127.
        _exit(127);
    }
    // The parent drops the child's ends; if it kept the write end of the output pipe, ReadLine
    // would not see the end of output.
    close(toChild[0]);
    close(fromChild[1]);
    close(log);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return std::string("fork: ") + std::strerror(errno);
    }
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
    buffer_.clear();
    status_ = -1;
    return {};
}

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = status;
        // waitpid has collected the process, so the system may give its number to another one;
        // forgetting it here keeps later signals from going astray.
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::WriteLine(const std::string& line) {
    if (in_ < 0) return false;
    std::string text = line + "\n";
    size_t done = 0;
    // A pipe may take only part of the text, so writing goes on from where the last write stopped.
    while (done < text.size()) {
        ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(double seconds, const std::atomic<bool>* stop) {
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        // The buffer comes first, so complete lines that have already arrived are still returned
        // after the output closed or a stop was asked for. A last line without a newline is not
        // returned.
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (out_ < 0 || (stop && stop->load())) return std::nullopt;
        double left = seconds - Since(start);
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // Short polls, so a stop request is seen soon.
        int r = poll(&p, 1, static_cast<int>(std::min(left, 0.1) * 1000) + 1);
        if (r < 0 && errno != EINTR) return std::nullopt;
        if (r <= 0) continue;
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(out_);
            out_ = -1;
            continue;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void ChildProcess::Signal(int signal) {
    if (running()) kill(pid_, signal);
}

bool ChildProcess::WaitExit(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (running()) {
        if (Since(start) >= seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int ChildProcess::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) status_ = status;
        pid_ = -1;
    }
    for (int* fd : {&in_, &out_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    buffer_.clear();
    return status_;
}

int ChildProcess::End(double graceSeconds) {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    if (pid_ > 0 && !WaitExit(graceSeconds)) {
        kill(pid_, SIGTERM);
        if (!WaitExit(3)) {
            kill(pid_, SIGKILL);
            int status = 0;
            if (waitpid(pid_, &status, 0) == pid_) status_ = status;
            pid_ = -1;
        }
    }
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
    return status_;
}

}  // namespace e2e

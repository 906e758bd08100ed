#pragma once
// Child processes for the app tests: start a program, wait with a timeout, and never leave one
// behind (the destructor kills the child's whole process group and reaps it).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace twtest {

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tw-app-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Process {
public:
    struct Options {
        std::vector<std::string> env;  // NAME=VALUE, added to (or replacing in) this process's environment
        std::string stdoutFile;        // empty: /dev/null
        std::string stderrFile;        // empty: /dev/null
        std::vector<std::pair<int, int>> fds;  // {parent fd, child fd} passed to the child
    };

    Process(std::vector<std::string> argv, Options o) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string_view kv = *e;
            bool replaced = false;
            for (const auto& add : o.env)
                if (kv.substr(0, kv.find('=') + 1) == std::string_view(add).substr(0, add.find('=') + 1)) replaced = true;
            if (!replaced) env.emplace_back(kv);
        }
        for (const auto& add : o.env) env.push_back(add);
        std::vector<char*> cargv, cenv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        for (auto& e : env) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        auto out = [&](int fd, const std::string& file) {
            posix_spawn_file_actions_addopen(&fa, fd, file.empty() ? "/dev/null" : file.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        };
        out(1, o.stdoutFile);
        out(2, o.stderrFile);
        for (auto [from, to] : o.fds) posix_spawn_file_actions_adddup2(&fa, from, to);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // Its own process group, so that killing it reaches anything it started.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, cargv[0], &fa, &attr, cargv.data(), cenv.data()) == 0) pid_ = pid;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Process() {
        if (pid_ > 0 && !status_) {
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            int st = 0;
            waitpid(pid_, &st, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    bool Running() {
        reap();
        return started() && !status_;
    }
    void Signal(int sig) {
        if (Running()) ::kill(pid_, sig);
    }
    // The exit code, or 128 + the signal that ended it; nothing when still running after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (started() && !status_) {
            reap();
            if (status_ || std::chrono::steady_clock::now() >= end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }

private:
    void reap() {
        if (pid_ <= 0 || status_) return;
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
            ::kill(-pid_, SIGKILL);  // whatever it left in its group
        }
    }
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct Output {
    std::optional<int> code;  // nothing: timed out (and killed)
    std::string out;
    std::string err;
};

// Runs a program to its end (killed after `timeout`) and collects what it printed.
inline Output RunCapture(std::vector<std::string> argv, std::vector<std::string> env = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    TempDir dir;
    Output r;
    {
        Process p(std::move(argv), {std::move(env), dir / "out", dir / "err", {}});
        r.code = p.Wait(timeout);
    }
    r.out = ReadFile(dir / "out");
    r.err = ReadFile(dir / "err");
    return r;
}

// An X server of its own on a free display number, for as long as this lives.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "720x1280x24") {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0) {
            why_ = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        // -displayfd: the server picks a free display number and writes it here once it listens.
        xvfb_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                               "-nolisten", "tcp", "-noreset"},
                      Process::Options{{}, {}, log_ / "xvfb.log", {{p[1], 3}}});
        close(p[1]);
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (xvfb_->Running() && std::chrono::steady_clock::now() < end) {
            pollfd pf{p[0], POLLIN, 0};
            if (::poll(&pf, 1, 100) <= 0) continue;
            char c = 0;
            if (read(p[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        close(p[0]);
        if (number.empty()) {
            why_ = xvfb_->started() ? "Xvfb did not report a display: " + ReadFile(log_ / "xvfb.log")
                                    : "cannot run /usr/bin/Xvfb";
            xvfb_.reset();
            return;
        }
        display_ = ":" + number;
    }
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }

private:
    TempDir log_;
    std::optional<Process> xvfb_;
    std::string display_;
    std::string why_;
};

}  // namespace twtest

#include "runtime/net/LocalServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace rt {

namespace {

int64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

LocalServerProcess::LocalServerProcess(Options options) : _options(std::move(options)) {
    int fds[2], life[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("[LocalServerProcess] pipe: " + std::string(strerror(errno)));
    if (pipe2(life, O_CLOEXEC) != 0) {
        int error = errno;
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("[LocalServerProcess] pipe: " + std::string(strerror(error)));
    }
    // Close-on-exec keeps the write end out of every other program this process starts, so that
    // only its own exit closes it.
    _lifeline = life[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, life[0], PARENT_FD);
    std::vector<std::string> args{_options.binary, "--port", "0", "--parent-fd", std::to_string(PARENT_FD)};
    args.insert(args.end(), _options.args.begin(), _options.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child must not inherit blocked stop signals from its parent.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawn(&_pid, _options.binary.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[1]);
    close(life[0]);
    if (rc != 0) {
        close(fds[0]);
        close(_lifeline);
        _lifeline = -1;
        _pid = -1;
        throw std::runtime_error("[LocalServerProcess] cannot start " + _options.binary + ": " +
                                 strerror(rc));
    }
    std::string line;
    int64_t deadline = monotonicMs() + _options.startTimeoutMs;
    bool gotLine = false, abandoned = false;
    while (!gotLine) {
        if (_options.stopRequested && _options.stopRequested()) {
            abandoned = true;
            break;
        }
        int64_t left = deadline - monotonicMs();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char c;
        ssize_t r = read(fds[0], &c, 1);
        if (r <= 0) break;
        if (c == '\n')
            gotLine = true;
        else if (line.size() < 32)
            line += c;
    }
    close(fds[0]);  // the server's later output goes nowhere; it writes nothing more to stdout
    try {
        size_t used = 0;
        _port = gotLine ? std::stoi(line, &used) : 0;
        if (used != line.size() || _port <= 0 || _port > 65535) _port = 0;
    } catch (...) {
        _port = 0;
    }
    if (abandoned) {
        stop();
        throw std::runtime_error("[LocalServerProcess] start-up of " + _options.binary + " stopped");
    }
    if (_port == 0) {
        stop();
        throw std::runtime_error("[LocalServerProcess] " + _options.binary + " did not report its port" +
                                 (line.empty() ? std::string() : " (first line: \"" + line + "\")"));
    }
}

LocalServerProcess::~LocalServerProcess() {
    stop();
}

int LocalServerProcess::stop() {
    if (_lifeline >= 0) {
        close(_lifeline);
        _lifeline = -1;
    }
    if (_pid <= 0) return -1;
    kill(_pid, SIGTERM);
    int status = 0;
    int64_t deadline = monotonicMs() + _options.stopTimeoutMs;
    for (;;) {
        pid_t r = waitpid(_pid, &status, WNOHANG);
        if (r == _pid) break;
        if (r < 0) {
            status = -1;
            break;
        }
        if (monotonicMs() >= deadline) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            status = -1;
            break;
        }
        // Waiting for a child to exit at shutdown: a short pause between checks, bounded above.
        timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    _pid = -1;
    return status;
}

std::string LocalServerProcess::hostFor(const std::string& configuredHost,
                                        std::unique_ptr<LocalServerProcess>& started, Options options) {
    if (!configuredHost.empty()) return configuredHost;
    if (!started) started = std::make_unique<LocalServerProcess>(std::move(options));
    return started->host();
}

}  // namespace rt

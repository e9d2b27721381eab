// quillmere-server as a child process: started on a free loopback port ("--port 0"), whose number it
// reads from the child's first line of output, and stopped with SIGTERM when this object goes (or on
// `stop`), waiting a bounded time before SIGKILL. Starting blocks until the port line comes or the
// start time-out passes: it belongs to start-up, not to the frame loop.
//
// The child is tied to this process: it inherits the read end of a pipe whose write end only this
// object holds ("--parent-fd"), and stops when that end closes, which the kernel does when this
// process exits, crashes or is killed, even by SIGKILL; on Linux it is also sent SIGTERM when the
// thread that started it ends. A stop signal that comes while start-up waits for the port line
// abandons the start when `stopRequested` says so (the caller's handlers, installed before this
// object is made, set what it reads).
//
// `hostFor` is the client's rule: a configured host is used as it is; with none, the embedded server
// is started and its "127.0.0.1:<port>" is the host.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class LocalServerProcess {
public:
    struct Options {
        std::string binary;             // path of quillmere-server
        std::vector<std::string> args;  // more arguments ("--data", dir, "--content", dir, ...)
        int startTimeoutMs = 15000;
        int stopTimeoutMs = 5000;
        std::function<bool()> stopRequested;  // asked while start-up waits; true abandons it
    };
    // The descriptor number of the pipe in the child.
    static constexpr int PARENT_FD = 3;

    explicit LocalServerProcess(Options options);  // throws std::runtime_error when it cannot start
    ~LocalServerProcess();
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    int port() const { return _port; }
    pid_t pid() const { return _pid; }
    std::string host() const { return "127.0.0.1:" + std::to_string(_port); }
    std::string baseUrl() const { return "http://" + host(); }

    // Stops the child; the exit status (as from waitpid), or -1 when it had to be killed or was gone.
    int stop();
    bool running() const { return _pid > 0; }

    static std::string hostFor(const std::string& configuredHost,
                               std::unique_ptr<LocalServerProcess>& started, Options options);

private:
    Options _options;
    pid_t _pid = -1;
    int _port = 0;
    int _lifeline = -1;  // the write end of the child's pipe
};

}  // namespace rt

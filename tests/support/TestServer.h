// quillmere-server as the tests start it: the bounds of its start and stop are long enough for a
// machine whose every core is busy and for the sanitizers (they only end a hang), and a started
// server has answered a request before the test goes on, so that no case begins against a server
// that has its port but does not serve yet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/net/LocalServerProcess.h"

namespace qlmtest {

constexpr int SERVER_START_BOUND_MS = 5 * 60 * 1000;
constexpr int SERVER_STOP_BOUND_MS = 2 * 60 * 1000;

// The options of a test's server, with those bounds.
rt::LocalServerProcess::Options serverOptions(std::string binary = {}, std::vector<std::string> args = {});
// Starts the server and waits, within the start bound, for its first answer; throws
// std::runtime_error when it does not start or never answers.
std::unique_ptr<rt::LocalServerProcess> startServer(rt::LocalServerProcess::Options options);
// The same on a port the case can give a server again once it has stopped it: the port lies below
// the range the system hands out to outgoing connections, so that none of them (this machine runs
// many at once) takes it while the server is down. The options must not name a port; one that
// cannot be had is tried again with another.
std::unique_ptr<rt::LocalServerProcess> startServerOnAKeptPort(rt::LocalServerProcess::Options options);
// Waits until the server on 127.0.0.1:`port` answers an HTTP request (any status); false when the
// bound passes or the connection closes first.
bool waitUntilAnswering(int port, int boundMs = SERVER_START_BOUND_MS);

}  // namespace qlmtest

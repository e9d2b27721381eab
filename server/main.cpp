// quillmere-server: the local development server. Prints the bound port as the first line of standard
// output, then serves until SIGTERM or SIGINT. Started by a client with --parent-fd, it also stops
// when the client goes, however it goes: the client holds the other end of that inherited pipe, which
// the kernel closes when the client exits, is killed or crashes; on Linux the client's death also
// sends SIGTERM (a parent-death signal), in case the descriptor was lost.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "DevServer.h"
#include "dev/DevServices.h"
#include "game/GameService.h"
#include "platform/PlatformService.h"
#include "runtime/device/Device.h"

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: quillmere-server [--port N] [--content DIR] [--data DIR] [--dev] [--fault NAME=ACTION]... "
        "[--billing-key FILE] [--parent-fd N] [--session-idle-ms MS] [--min-version V] [--held-clock]\n"
        "  --content defaults to the compiled content of this build tree (<build>/content).\n"
        "  --dev answers the debug operations and the test destination.\n"
        "  --billing-key FILE signs store purchases with this PEM key (default: DATA/billing-key.pem).\n"
        "  --session-idle-ms MS ends a platform session idle for that long (default 30 minutes).\n"
        "  --min-version V is the lowest client version \"getSettings\" lets in (default the client's).\n"
        "  --held-clock (with --dev) stops the game's clock but for the moves of /control/clock, so that\n"
        "    a test on a clock of its own moves the server's with it.\n"
        "  --port 0 picks a free loopback port; the port is printed on the first line.\n"
        "  --parent-fd N stops the server when the other end of the inherited pipe N closes.\n"
        "  --fault NAME is a game operation or a content path (\"/asset_map.json\").\n"
        "  fault actions: error:CODE | drop | delay:MS | close | empty | lose, each optionally followed by\n"
        "    *COUNT; a content path takes an HTTP status as CODE, and no lose.\n");
}

// The content the build compiles next to this program: <build>/content for <build>/server/quillmere-server.
std::string builtContent() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto content = self.parent_path().parent_path() / "content";
    return std::filesystem::is_directory(content, ec) ? content.string() : std::string();
}

// Waits until the other end of the pipe closes (whatever the parent writes is ignored), then stops
// the server as SIGTERM does. Runs with the stop signals blocked, as every thread here.
void watchParent(int fd) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (p.revents & (POLLERR | POLLNVAL))) break;
        char buffer[64];
        ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) break;
    }
    ::kill(::getpid(), SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
    qlmserver::ServerOptions options;
    std::vector<std::string> faults;
    bool dev = false;
    bool heldClock = false;
    std::string billingKey;
    int parentFd = -1;
    double sessionIdleMs = 30 * 60 * 1000.0;
    std::string minimumVersion = rt::Device::APP_VERSION;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--port") {
            try {
                options.port = std::stoi(next());
            } catch (...) {
                usage();
                return 2;
            }
        } else if (a == "--content") {
            options.contentDir = next();
        } else if (a == "--data") {
            options.dataDir = next();
        } else if (a == "--dev") {
            dev = true;
        } else if (a == "--held-clock") {
            heldClock = true;
        } else if (a == "--billing-key") {
            billingKey = next();
        } else if (a == "--parent-fd") {
            try {
                parentFd = std::stoi(next());
            } catch (...) {
                parentFd = -1;
            }
            if (parentFd < 0 || ::fcntl(parentFd, F_GETFD) == -1) {
                std::fprintf(stderr, "quillmere-server: --parent-fd needs an open descriptor\n");
                return 2;
            }
        } else if (a == "--session-idle-ms") {
            try {
                sessionIdleMs = std::stod(next());
            } catch (...) {
                usage();
                return 2;
            }
        } else if (a == "--min-version") {
            minimumVersion = next();
        } else if (a == "--fault") {
            faults.push_back(next());
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "quillmere-server: unknown argument %s\n", a.c_str());
            usage();
            return 2;
        }
    }

    if (options.contentDir.empty()) options.contentDir = builtContent();

    // Block the stop signals in every thread; one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    if (parentFd >= 0) {
        // The watcher starts before the slow parts of start-up, so a parent that goes during them
        // is noticed too; its SIGTERM waits, blocked, until the server listens and takes it.
        ::fcntl(parentFd, F_SETFD, FD_CLOEXEC);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::thread(watchParent, parentFd).detach();
    }

    try {
        qlmserver::DevServer server(options);
        qlmserver::game::GameService game(
            {options.contentDir, options.dataDir, dev, minimumVersion, dev && heldClock});
        game.install(server.handlers());
        qlmserver::dev::DevServices services({options.dataDir, billingKey});
        services.install(server.http());
        qlmserver::platform::PlatformService platform({options.contentDir, options.dataDir, sessionIdleMs},
                                                      services);
        platform.install(server.handlers(), server);
        game.setPlatformSessions(
            {[&platform](const std::string& key, const std::string& nonce)
                 -> std::optional<qlmserver::game::GameService::PlatformAccount> {
                 auto account = platform.takeGameLogin(key, nonce);
                 if (!account) return std::nullopt;
                 return qlmserver::game::GameService::PlatformAccount{account->platformId, account->socialId,
                                                                      account->displayName};
             },
             [&platform](const std::string& platformId, int64_t userId) {
                 platform.mapPlayer(platformId, userId);
             },
             [&platform](const std::string& platformId) { return platform.takeShareCredits(platformId); },
             [&platform](const std::string& platformId, const std::string& token) {
                 return platform.redeemPurchaseToken(platformId, token);
             },
             [&platform](const std::string& platformId, const std::string& otherPlatformId) {
                 return platform.answeredConflict(platformId, otherPlatformId);
             }});
        // The tests' clock: POST /control/clock with the milliseconds to move the game server's time.
        server.addControl("/control/clock", [&game](const std::string& body) {
            return std::to_string(game.advanceClock(std::stod(body))) + "\n";
        });
        for (auto& f : faults) server.faults().set(f);
        int port = server.bind();
        platform.setBaseUrl("http://127.0.0.1:" + std::to_string(port));
        game.setContentBase("http://127.0.0.1:" + std::to_string(port) + "/");
        std::cout << port << std::endl;
        std::atomic<bool> finished{false};
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            // A stop that comes before the listening loop has started is lost: repeat it until run ends.
            while (!finished) {
                server.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        server.run();
        finished = true;
        pthread_kill(waiter.native_handle(), SIGTERM);  // releases the waiter when no signal came
        waiter.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere-server: %s\n", e.what());
        return 1;
    }
    return 0;
}

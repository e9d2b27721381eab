// quillmere-server: the local development server. Prints the bound port as the first line of standard
// output, then serves until SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>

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

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: quillmere-server [--port N] [--content DIR] [--data DIR] [--dev] [--fault OP=ACTION]... "
        "[--billing-key FILE] [--session-idle-ms MS]\n"
        "  --content defaults to the compiled content of this build tree (<build>/content).\n"
        "  --dev answers the debug operations and the test destination.\n"
        "  --billing-key FILE signs store purchases with this PEM key (default: DATA/billing-key.pem).\n"
        "  --session-idle-ms MS ends a platform session idle for that long (default 30 minutes).\n"
        "  --port 0 picks a free loopback port; the port is printed on the first line.\n"
        "  fault actions: error:CODE | drop | delay:MS | close | lose, each optionally followed by *COUNT\n");
}

// The content the build compiles next to this program: <build>/content for <build>/server/quillmere-server.
std::string builtContent() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto content = self.parent_path().parent_path() / "content";
    return std::filesystem::is_directory(content, ec) ? content.string() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    qlmserver::ServerOptions options;
    std::vector<std::string> faults;
    bool dev = false;
    std::string billingKey;
    double sessionIdleMs = 30 * 60 * 1000.0;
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
        } else if (a == "--billing-key") {
            billingKey = next();
        } else if (a == "--session-idle-ms") {
            try {
                sessionIdleMs = std::stod(next());
            } catch (...) {
                usage();
                return 2;
            }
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

    try {
        qlmserver::DevServer server(options);
        qlmserver::game::GameService game({options.contentDir, options.dataDir, dev});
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
             [&platform](const std::string& platformId) { return platform.takeShareCredits(platformId); }});
        for (auto& f : faults) server.faults().set(f);
        int port = server.bind();
        platform.setBaseUrl("http://127.0.0.1:" + std::to_string(port));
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

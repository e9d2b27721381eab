// quillmere: the game client. Opens a resizable window, or with --headless renders into memory;
// --frames N stops after N frames and --screenshot FILE then writes the last frame as PNG.
// --device NAME picks the device the window stands in for (DeviceProfile; the Android tablet by
// default): the stage is the device's whole screen, shown in a window of --width x --height or, by
// default, of the screen shrunk to fit 1024 x 768 (screenshots are what the window shows); window focus and
// minimising activate and deactivate it, and the game root follows (the return shows the refresh screen's
// stand-in, which closes at once). With no --host, the embedded development server (quillmere-server, built
// beside this program) is started on a free loopback port and serves the compiled content; it stops when the
// client exits, however it exits. Without --screen the program builds the game root, which starts the game on
// that server; --screen shows one interface screen on the compiled content instead. SIGINT, SIGTERM and
// SIGHUP stop the client: its handlers are in place before the server is started, a stop during the server's
// start abandons it, and a later one ends the frame loop, so the server is stopped on the way out.
// With --dev the embedded server runs in development mode and the client names it
// "quillmere-dev.localhost" (a loopback name), so the game runs in debug mode with its cheats; a debug
// run reads the testers' local settings (DebugSettings).

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "EmbeddedContent.h"
#include "UiScreens.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/core/StageFrameTicker.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "qlm/AndroidCacheManager.h"
#include "qlm/AndroidPaymentHandler.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/VeilcastConnect.h"
#include "qlm/debug/DebugSettings.h"
#include "qlm/services/GameOperations.h"
#include "qlm/services/RemoteObjectEndpoint.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "runtime/app/Application.h"
#include "runtime/device/Device.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/io/UserFolders.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalPartnerOffers.h"
#include "runtime/services/LocalPushNotifications.h"
#include "runtime/services/LocalRefreshScreen.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "runtime/services/ServerPurchaseSigner.h"
#include "runtime/tween/SystemClock.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// The embedded server's name in development runs: every name under "localhost" is the loopback
// address, and the "-dev" in it puts the game in debug mode.
constexpr const char* DEV_HOST_NAME = "quillmere-dev.localhost";

bool isDebugHost(const std::string& host) {
    return host.find("-dev") != std::string::npos || host.find("-qa") != std::string::npos;
}

struct Arguments {
    rt::Application::Options app;
    bool widthGiven = false, heightGiven = false;
    uint64_t frames = 0;
    std::string screenshot;
    std::string device{rt::DeviceProfile::DEFAULT_NAME};
    std::string host;      // a configured game and content host; empty: the embedded server
    bool offline = false;  // no server at all
    bool dev = false;      // the embedded server in development mode, under a "-dev" name
    std::string screen;    // an interface screen on the compiled content instead of the game
    bool help = false;     // the usage asked for: printed on standard output, and nothing run
};

void usage(std::FILE* out) {
    std::fputs(
        "usage: quillmere [--help] [--headless] [--width W] [--height H] [--frames N] [--screenshot "
        "FILE.png]\n"
        "                 [--host HOST:PORT | --offline] [--dev] [--device NAME]\n"
        "                 [--screen small-popup|panel-list|realms-map|scene-entry|scene-results|level-up|\n"
        "                           "
        "rose-list|gold-cant-afford|upsell|sale-pack|staffing|loading|hog-loading]\n"
        "devices: ",
        out);
    std::fputs((rt::DeviceProfile::knownNames() + " (default " +
                std::string(rt::DeviceProfile::DEFAULT_NAME) + ")\n")
                   .c_str(),
               out);
}

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    auto number = [&](int& i, long min, long max) -> std::optional<long> {
        if (i + 1 >= argc) return std::nullopt;
        char* end = nullptr;
        long v = std::strtol(argv[++i], &end, 10);
        if (!end || *end != '\0' || v < min || v > max) return std::nullopt;
        return v;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            args.help = true;
        } else if (a == "--headless") {
            args.app.headless = true;
        } else if (a == "--width" || a == "--height") {
            auto v = number(i, 64, 8192);
            if (!v) return std::nullopt;
            (a == "--width" ? args.app.width : args.app.height) = static_cast<int>(*v);
            (a == "--width" ? args.widthGiven : args.heightGiven) = true;
        } else if (a == "--frames") {
            auto v = number(i, 1, 100'000'000);
            if (!v) return std::nullopt;
            args.frames = static_cast<uint64_t>(*v);
        } else if (a == "--screen") {
            if (i + 1 >= argc || !quillmere::UiScreens::known(argv[i + 1])) return std::nullopt;
            args.screen = argv[++i];
        } else if (a == "--host") {
            if (i + 1 >= argc) return std::nullopt;
            args.host = argv[++i];
        } else if (a == "--device") {
            if (i + 1 >= argc || !rt::DeviceProfile::find(argv[i + 1])) return std::nullopt;
            args.device = argv[++i];
        } else if (a == "--offline") {
            args.offline = true;
        } else if (a == "--dev") {
            args.dev = true;
        } else if (a == "--screenshot") {
            if (i + 1 >= argc) return std::nullopt;
            args.screenshot = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    if (!args.screenshot.empty() && args.frames == 0) args.frames = 1;
    return args;
}

// The window shows the device's whole screen: the stage is the screen's size, and the window,
// unless sized by --width and --height, is the screen shrunk to fit 1024 x 768. A window given one
// side only takes the other from the screen's shape.
void fitWindowToDevice(Arguments& args, const rt::DeviceProfile& device) {
    rt::Application::Options fitted =
        rt::Application::Options::fitting(device.screenWidth, device.screenHeight);
    auto& app = args.app;
    if (args.widthGiven && !args.heightGiven)
        app.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(app.width) *
                                                              device.screenHeight / device.screenWidth)));
    else if (args.heightGiven && !args.widthGiven)
        app.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(app.height) *
                                                             device.screenWidth / device.screenHeight)));
    else if (!args.widthGiven && !args.heightGiven) {
        app.width = fitted.width;
        app.height = fitted.height;
    }
    app.screenWidth = fitted.screenWidth;
    app.screenHeight = fitted.screenHeight;
}

// The folder this program lies in, where the files shipped with it are.
std::filesystem::path programFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

// The build tree this program lies in (its folder's parent).
std::filesystem::path buildTree() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path().parent_path();
}

// The embedded server's options: the binary and the compiled content of this build tree, and a
// state folder in the user's data folder.
rt::LocalServerProcess::Options embeddedServer(bool dev) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path tree = buildTree();
    rt::LocalServerProcess::Options options;
    options.binary = (tree / "server" / "quillmere-server").string();
    fs::path data = rt::UserFolders::dataHome() / "quillmere" / "server";
    fs::create_directories(data, ec);
    // The sponsored offers come from the partner stand-in; a provider list the player's server
    // already holds is left as it is.
    fs::path providers = data / "offer_providers.json";
    if (!fs::exists(providers, ec)) {
        std::ofstream out(providers);
        out << nlohmann::json::array({{{"name", "DodevEdoro"},
                                       {"offerHandlerName", "DodevEdoroOfferHandler"},
                                       {"partnerName", "wildtangent"},
                                       {"siteName", "quillmere"},
                                       {"gameName", "Quillmere"},
                                       {"weight", 1}}})
                   .dump();
    }
    options.args = {"--content", (tree / "content").string(), "--data", data.string()};
    if (dev) options.args.push_back("--dev");
    options.stopRequested = [] { return stopSignal != 0; };
    // A busy machine can take far longer than a quiet one to start the server; a stop signal still
    // ends the wait at once.
    options.startTimeoutMs = 2 * 60 * 1000;
    return options;
}

// The store stand-in sells what the device store lists for this game: the platform's store items
// of the compiled content, by their Google Play ids.
void stockStore(rt::LocalGooglePlayBilling& billing, const std::filesystem::path& content) {
    try {
        std::ifstream mapFile(content / "asset_map.json");
        auto map = nlohmann::json::parse(mapFile, nullptr, false);
        if (!map.is_object() || !map.contains("platform/store_items.json")) return;
        std::ifstream itemsFile(content / map["platform/store_items.json"].get<std::string>());
        auto items = nlohmann::json::parse(itemsFile, nullptr, false);
        if (!items.is_array()) return;
        for (const auto& item : items) {
            if (!item.is_object() || !item.contains("androidId") || !item["androidId"].is_string()) continue;
            std::string id = item["androidId"].get<std::string>();
            std::string title = item.value("title", id);
            double cents = item.value("baseCost", 0.0);
            char price[32];
            std::snprintf(price, sizeof price, "$%.2f", cents / 100.0);
            billing.addItem({id, title, "", price});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: the store list could not be read: %s\n", e.what());
    }
}

// Runs its action when the scope ends, by return or by exception; a fault of the action itself is
// reported, never thrown out of the unwinding.
class OnScopeEnd {
public:
    explicit OnScopeEnd(std::function<void()> action) : _action(std::move(action)) {}
    OnScopeEnd(const OnScopeEnd&) = delete;
    OnScopeEnd& operator=(const OnScopeEnd&) = delete;
    ~OnScopeEnd() {
        try {
            _action();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillmere: teardown: %s\n", e.what());
        }
    }

private:
    std::function<void()> _action;
};

}  // namespace

int main(int argc, char** argv) {
    auto args = parse(argc, argv);
    if (!args) {
        usage(stderr);
        return 2;
    }
    if (args->help) {
        usage(stdout);
        return 0;
    }
    installStopHandlers();
    try {
        std::unique_ptr<rt::LocalServerProcess> embedded;
        // One interface screen stands on the compiled content alone: it starts no server.
        if (!args->offline && args->screen.empty()) {
            std::string host =
                rt::LocalServerProcess::hostFor(args->host, embedded, embeddedServer(args->dev));
            std::printf("quillmere: game and content host %s%s\n", host.c_str(),
                        embedded ? " (embedded server)" : "");
            std::fflush(stdout);
        }
        rt::Device device(*rt::DeviceProfile::find(args->device));
        device.setHeadless(args->app.headless);
        std::printf("quillmere: device %s (%s, %dx%d at %g dpi)\n", device.profile().name.c_str(),
                    device.profile().description.c_str(), device.screenWidth(), device.screenHeight(),
                    device.dpi());
        fitWindowToDevice(*args, device.profile());
        std::printf("quillmere: window %dx%d\n", args->app.width, args->app.height);
        rt::Application app(args->app);
        if (!app.audioNote().empty()) std::printf("quillmere: %s\n", app.audioNote().c_str());
        // The quill is the window's pointer, its hot spot at the nib (headless runs have none).
        app.setArrowCursorPicture(rt::embedded::QuillCursorBytes(), 2, 2);
        app.setOnActivate([&device] { device.activate(); });
        app.setOnDeactivate([&device] { device.deactivate(); });
        // Buttons that must act inside the device's own release event hear it through this.
        rt::Subscription nativeRelease = app.stage().addEventListener(
            rt::Stage::NATIVE_RELEASE, [](rt::Event&) { tarnwick::ui::AnimButton::nativePointerReleased(); });
        rt::Subscription stopOnSignal =
            app.stage().addEventListener(rt::Event::ENTER_FRAME, [&app](rt::Event&) {
                if (stopSignal != 0) app.requestQuit();
            });
        rt::SystemClock clock;
        std::unique_ptr<quillmere::UiScreens> screen;
        // The game root and what it stands on, in the order they must go.
        auto ticker = std::make_shared<tarnwick::core::StageFrameTicker>(app.stage());
        tarnwick::core::FrameTicker::setCurrent(ticker);
        // Every sound the game plays goes to the application's mixer; the player's mutes act on it.
        tarnwick::sound::SoundManager::instance().setEngine(&app.audio(), ticker.get());
        std::unique_ptr<rt::HttpClient> http;
        std::unique_ptr<rt::RemoteObject> gameRemote;
        std::unique_ptr<qlm::services::RemoteObjectEndpoint> endpoint;
        std::unique_ptr<rt::LocalStorage> storage;
        std::unique_ptr<qlm::QLMStageAndroid> root;
        // The device services' stand-ins (store, sponsored offers), answering through the server.
        rt::DeferredCalls deviceCalls;
        std::unique_ptr<rt::ServerPurchaseSigner> signer;
        std::unique_ptr<rt::LocalGooglePlayBilling> billing;
        // The social network's and push notifications' stand-ins, answered by the server.
        std::unique_ptr<rt::LocalSocialExtension> social;
        std::unique_ptr<rt::ServerGraphTransport> graph;
        std::unique_ptr<rt::LocalPushNotifications> push;
        rt::Subscription deviceFrames;
        std::unique_ptr<rt::LocalRefreshScreen> refreshScreen;
        rt::Application::PollId httpPoll = 0;
        // The same teardown whether the frames ran out or an exception left the frame loop: the
        // root first, then what it stands on, the embedded server last.
        OnScopeEnd teardown([&] {
            if (root) root->display()->removeFromParent();
            root.reset();
            qlm::VeilcastConnect::setExtension(nullptr);
            refreshScreen.reset();
            graph.reset();
            social.reset();
            push.reset();
            deviceFrames = {};
            deviceCalls.clear();
            // The process-wide services go before the statics they use.
            tarnwick::core::SingletonRegistry::resetAll();
            if (httpPoll) app.removePoll(httpPoll);
            tarnwick::core::FrameTicker::setCurrent(nullptr);
        });
        // Tests make a frame throw, as a fault in a screen would.
        rt::Subscription injectedFault;
        if (const char* at = std::getenv("QUILLMERE_FAULT_AT_FRAME")) {
            injectedFault = app.stage().addEventListener(
                rt::Event::ENTER_FRAME, [&app, frame = std::strtoull(at, nullptr, 10)](rt::Event&) {
                    if (app.frames() >= frame) throw std::runtime_error("a fault injected at a frame");
                });
        }
        if (args->screen.empty()) {
            http = std::make_unique<rt::HttpClient>();
            httpPoll = app.addPoll([&http] { http->poll(); });
            std::vector<std::string> ops(qlm::services::GameOperations::ALL.begin(),
                                         qlm::services::GameOperations::ALL.end());
            gameRemote = std::make_unique<rt::RemoteObject>(
                std::string(qlm::services::GameOperations::DESTINATION), ops);
            endpoint = std::make_unique<qlm::services::RemoteObjectEndpoint>(*gameRemote, *http);
            storage = std::make_unique<rt::LocalStorage>(rt::LocalStorage::defaultFile());
            qlm::QLMStage::Environment env;
            env.stage = &app.stage();
            env.ticker = ticker.get();
            env.http = http.get();
            env.gameEndpoint = endpoint.get();
            env.storage = storage.get();
            env.device = &device;
            env.cache = std::make_shared<qlm::AndroidCacheManager>(rt::UserFolders::cacheHome(), "1.0.0");
            env.platformHost = args->host.empty() && embedded
                                   ? std::string(args->dev ? DEV_HOST_NAME : "127.0.0.1") + ":" +
                                         std::to_string(embedded->port())
                                   : args->host;
            if (isDebugHost(env.platformHost)) {
                env.debugSettings = qlm::debug::DebugSettings::read(qlm::debug::DebugSettings::defaultFile());
                for (const auto& problem : env.debugSettings.problems)
                    std::fprintf(stderr, "quillmere: debug settings: %s\n", problem.c_str());
            }
            env.gameHost = env.platformHost;
            env.resourcesUrl = "http://" + env.platformHost + "/";
            env.bundleFolder = programFolder();
            auto library = rt::embedded::LoadingScreenBytes();
            qlm::ui::QLMLoadingScreen::LOADING_SCREEN = library;
            env.loaderLibraryBytes.assign(library.begin(), library.end());
            auto video = rt::embedded::CinematicVideoBytes();
            env.introVideo.assign(video.begin(), video.end());
            auto splash = rt::embedded::SplashPictureBytes();
            env.splashPicture.assign(splash.begin(), splash.end());
            env.preferredLanguages = device.languages();
            deviceFrames = app.stage().addEventListener(
                rt::Event::ENTER_FRAME, [&deviceCalls](rt::Event&) { deviceCalls.advance(1000.0 / 60.0); });
            // The return from the background shows the refresh screen's stand-in.
            refreshScreen = std::make_unique<rt::LocalRefreshScreen>(deviceCalls, device);
            qlm::VeilcastConnect::setExtension(refreshScreen.get());
            if (!env.platformHost.empty()) {
                signer = std::make_unique<rt::ServerPurchaseSigner>(*http, "http://" + env.platformHost);
                billing = std::make_unique<rt::LocalGooglePlayBilling>(deviceCalls);
                signer->attach(*billing);
                stockStore(*billing, buildTree() / "content");
                signer->fetchPublicKey(
                    [](const std::string& key) { qlm::AndroidPaymentHandler::ANDROID_PUBLIC_KEY = key; });
                env.billing = billing.get();
                social = std::make_unique<rt::LocalSocialExtension>(deviceCalls);
                graph = std::make_unique<rt::ServerGraphTransport>(*http, "http://" + env.platformHost);
                graph->attach(*social);
                // The window's social sign-in keeps its user from run to run, as a device's social app does.
                rt::LocalStorage* kept = storage.get();
                graph->attachLogin(
                    *social,
                    [kept] {
                        auto user = kept->get("socialStandIn", "userId");
                        return user && user->is_string() ? user->get<std::string>() : std::string();
                    },
                    [kept](const std::string& user) {
                        kept->set("socialStandIn", "userId", user);
                        kept->flush();
                    });
                env.social = social.get();
                push = std::make_unique<rt::LocalPushNotifications>(deviceCalls);
                env.push = push.get();
                rt::ServerPurchaseSigner* codes = signer.get();
                env.partnerOffers = [&deviceCalls, codes]() -> std::unique_ptr<rt::PartnerOffers> {
                    auto offers = std::make_unique<rt::LocalPartnerOffers>(deviceCalls);
                    codes->attach(*offers);
                    return offers;
                };
            }
            root = std::make_unique<qlm::QLMStageAndroid>(std::move(env));
            app.stage().addChild(root->display());
        } else {
            screen = std::make_unique<quillmere::UiScreens>(app.stage(), buildTree() / "content",
                                                            args->screen, device.profile());
        }
        app.run(clock, args->frames);
        if (!args->screenshot.empty()) {
            rt::ImageCodec::writePng(app.screenshot(), args->screenshot);
            std::printf("wrote %s after %llu frames\n", args->screenshot.c_str(),
                        static_cast<unsigned long long>(app.frames()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        return stopSignal != 0 ? 128 + stopSignal : 1;
    }
    return stopSignal != 0 ? 128 + stopSignal : 0;
}

// The quillmere program as a command: headless frames, a screenshot, and its argument errors; every
// interface screen at every device's size; the embedded server's end with the client's.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ListedScreens.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/io/ImageCodec.h"
#include "support/TempFolder.h"

// POSIX leaves this declaration to the program; startClient copies the list into the client's
// environment.
extern char** environ;

namespace rt {
// GoogleTest finds this by the namespace of its argument, so it has to stand in rt; a failing case
// then names its device.
void PrintTo(const DeviceProfile& device, std::ostream* out) {
    *out << device.name;
}
}  // namespace rt

namespace {

namespace fs = std::filesystem;

std::string quillmereBinary() {
    return std::string(QLM_BINARY_DIR) + "/app/quillmere";
}

// Runs without the embedded server unless the arguments name a host; the server has tests of its own.
int runQuillmere(const std::string& arguments) {
    // The shell splits this string, so a path among the arguments must hold no spaces or
    // characters special to the shell.
    std::string command = quillmereBinary() + " --offline " + arguments + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    // A shell ended by a signal gives -1. If only the program dies of one, the shell usually
    // passes on 128 plus its number, such as 139 for SIGSEGV. Neither equals the 0, 1 or 2 that
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuillmereCommand, HeadlessRunWritesTheDemonstrationStage) {
    qlmtest::TempFolder folder;
    auto shot = (folder.path() / "out.png").string();
    ASSERT_EQ(runQuillmere("--headless --width 320 --height 240 --frames 3 --screenshot " + shot), 0);
    std::ifstream in(shot, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rt::Bitmap image = rt::ImageCodec::decode(bytes);
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 240);
    // The top left pixel is taken as the background, so nothing may be drawn in that corner. Of
    // the 320 x 240 = 76800 pixels, more than 1000 must differ from it.
    uint32_t background = image.getPixel(0, 0);
    int drawn = 0;
    for (uint32_t p : image.pixels()) drawn += p != background;
    EXPECT_GT(drawn, 1000) << "the stage must show more than its background";
}

TEST(QuillmereCommand, HelpSucceedsWhileBadArgumentsAndUnwritableScreenshotsFail) {
    struct Row {
        const char* arguments;
        int status;
    };
    // Status 2 stands for arguments that are refused and 1 for a run that could not write its
    // picture. "--help --bogus" gives 2: a bad argument counts even after a request for help.
    const Row rows[] = {
        {"--help", 0},
        {"-h", 0},
        {"--headless --help", 0},
        {"--help --bogus", 2},
        {"--bogus", 2},
        {"--headless --frames", 2},
        {"--headless --frames zero", 2},
        {"--headless --width 10", 2},
        {"--headless --frames 1 --device", 2},
        {"--headless --frames 1 --device toaster", 2},
        {"--headless --frames 1 --device pc", 0},
        {"--headless --frames 1 --device phone", 0},
        {"--headless --frames 1 --screen", 2},
        {"--headless --frames 1 --screen shop", 2},
        {"--headless --frames 2 --screen small-popup", 0},
        {"--headless --frames 2 --screen panel-list", 0},
        {"--headless --frames 1 --screenshot /nonexistent/folder/out.png", 1},
    };
    for (const Row& row : rows) EXPECT_EQ(runQuillmere(row.arguments), row.status) << row.arguments;
    // The usage asked for is the program's answer, on standard output.
    std::string command = quillmereBinary() + " --help 2>/dev/null";
    // Standard error is dropped here, so a usage text printed there would leave this string
    // without it and fail the check below.
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
        pclose(out);
    }
    EXPECT_NE(text.find("usage: quillmere"), std::string::npos) << text;
}

class QuillmereScreens : public ::testing::TestWithParam<rt::DeviceProfile> {};

TEST_P(QuillmereScreens, EveryListedScreenRunsItsFramesAtTheDevicesSize) {
    const rt::DeviceProfile& device = GetParam();
    // The list is read from the program itself, so a screen added to its usage text is run here
    // without a change to this test.
    std::vector<std::string> screens = qlmtest::listedScreens(quillmereBinary());
    ASSERT_FALSE(screens.empty()) << "--help lists no screens";
    qlmtest::TempFolder folder;
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        std::string shot = (folder.path() / (screen + ".png")).string();
        // The picture's size comes from the device's profile, not from a fixed one. The device and
        // screen names go through the shell unquoted, as runQuillmere requires.
        EXPECT_EQ(runQuillmere("--headless --frames 90 --screen " + screen + " --device " + device.name +
                               " --width " + std::to_string(device.screenWidth) + " --height " +
                               std::to_string(device.screenHeight) + " --screenshot " + shot),
                  0);
        EXPECT_TRUE(fs::exists(shot));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, QuillmereScreens, ::testing::ValuesIn(rt::DeviceProfile::all()),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique: "a-b" becomes "a_b", so two devices
                             // must differ in more than punctuation. The cast matters because
                             // isalnum is undefined for a negative char.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// ---------------------------------------------------------------- the embedded server's life

void pause10ms() {
    // This is 10,000,000 ns. A signal may cut the sleep short, which only makes the next poll come
    // sooner.
    timespec step{0, 10 * 1000 * 1000};
    nanosleep(&step, nullptr);
}

// Polls until `done`, at most `limitMs`; the limit is a bound on a hang, not a measure of speed
// (minutes: a client and its server under the sanitizers beside a machine's worth of other work).
bool eventually(const std::function<bool()>& done, int limitMs = 5 * 60 * 1000) {
    // Only the sleeps are counted, not the time spent in `done`, so the real wait can be longer
    // than the limit. The default of 300,000 ms allows 30,000 polls.
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (done()) return true;
        pause10ms();
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    return done();
}

// A file of /proc, empty when its process is gone or going (reading one that ends fails).
std::string procFile(const fs::path& path) {
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    // Files in /proc do not tell their size beforehand, so the loop reads until 0 (the end) or a
    // negative result (an error). Appending by length keeps the zero bytes that separate the
    // arguments in cmdline.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

// Live (not zombie) processes whose command line mentions `marker`.
std::vector<pid_t> processesMentioning(const std::string& marker) {
    std::vector<pid_t> found;
    std::error_code ec;
    // With the error code, a /proc that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        std::string name = entry.path().filename().string();
        // Only entries named by digits alone are processes; this also makes the stol below fit for
        // the name.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string args = procFile(entry.path() / "cmdline");
        // The marker ties a server to one test's data folder, and the program's name keeps out
        // other processes that happen to mention that folder.
        if (args.find(marker) == std::string::npos || args.find("quillmere-server") == std::string::npos)
            continue;
        std::string stat = procFile(entry.path() / "stat");
        // The line reads "412 (quillmere-serve) S ...". The name in parentheses may itself hold a
        // ")" or spaces, so the last ")" is sought; the state letter stands two characters after
        // it.
        size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') continue;
        found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// quillmere with the embedded server, its data folder (and so the server's command line) inside
// `home`, its standard output in home/out.txt; `extraEnv` ("NAME=value") adds to its environment
// or replaces what it names.
pid_t startClient(const fs::path& home, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> args{quillmereBinary()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, so the list must be complete before they
    // are taken and must outlive the spawn; the same holds for `env` and `envp`. Both arrays end
    // with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"XDG_DATA_HOME=" + home.string()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // Names are compared together with their "=", so "XDG_DATA_HOME=" does not match a variable
    // whose name is merely longer. Inherited entries that match are left out, since two values for
    // one name would leave it open which the client sees.
    auto replaced = [&](std::string_view entry) {
        return std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return entry.substr(0, entry.find('=') + 1) ==
                   std::string_view(mine).substr(0, mine.find('=') + 1);
        });
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = (home / "out.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // This must follow the opening of out.txt: standard error then shares that file and its write
    // position. The other way round it would go to the test's own output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno. Callers check for a positive
    // pid before they wait for it or signal it, as kill with -1 would reach every process it may
    // signal.
    return rc == 0 ? pid : -1;
}

// The file is read afresh at each call, so callers can poll it while the client still writes. A
// file not yet made gives an empty string.
std::string output(const fs::path& home) {
    std::ifstream in(home / "out.txt");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool printed(const fs::path& home, const std::string& text) {
    return output(home).find(text) != std::string::npos;
}

struct Ending {
    const char* name;
    int signal;          // sent to the client; 0: it runs its frames out
    bool duringStartUp;  // sent as soon as the server exists, before it has reported its port
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class QuillmereEmbeddedServer : public ::testing::TestWithParam<Ending> {};

TEST_P(QuillmereEmbeddedServer, EndsWithTheClient) {
    const Ending& ending = GetParam();
    qlmtest::TempFolder home;
    std::string marker = home.path().string();
    // A client that is to be signalled gets far more frames than it can finish, so it cannot end
    // by itself first; the other runs out its 20.
    std::string frames = ending.signal ? "100000000" : "20";
    pid_t client =
        startClient(home.path(), {"--headless", "--width", "320", "--height", "240", "--frames", frames});
    ASSERT_GT(client, 0);
    int status = 0;
    bool reaped = false;
    // waitpid hands over a child's status only once, so `reaped` remembers it and later calls do
    // not ask again. With WNOHANG it gives 0 while the client still runs.
    auto clientEnded = [&] { return reaped || (reaped = waitpid(client, &status, WNOHANG) == client); };
    // A failed step leaves no client behind (its server then goes with it).
    std::shared_ptr<void> reaper(nullptr, [&](void*) {
        // The pid of a reaped client may already belong to another process, so it must not be
        // signalled.
        if (reaped) return;
        kill(client, SIGKILL);
        waitpid(client, nullptr, 0);
    });
    if (ending.signal) {
        // The server has to be seen first; otherwise the last check would also pass for a client
        // that never started one.
        ASSERT_TRUE(eventually([&] { return !processesMentioning(marker).empty(); }))
            << "the client started no embedded server";
        if (!ending.duringStartUp) {
            ASSERT_TRUE(eventually([&] { return printed(home.path(), "embedded server"); }))
                << "the client did not report the embedded server's host:\n"
                << output(home.path());
        }
        kill(client, ending.signal);
    }
    ASSERT_TRUE(eventually(clientEnded)) << "the client did not end:\n" << output(home.path());
    // The exit status is checked only for the run that ends by itself; after a signal, just the
    // end of both processes counts.
    if (!ending.signal) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // The server may need a moment after its client is gone, so its absence is polled for instead
    // of checked once.
    EXPECT_TRUE(eventually([&] { return processesMentioning(marker).empty(); }))
        << "an embedded server outlived its client:\n"
        << output(home.path());
}

TEST(QuillmereCommand, OneScreenStartsNoServer) {
    qlmtest::TempFolder home;
    // No "--offline" is passed here, so it is the "--screen" argument that has to keep the server
    // from starting.
    pid_t client = startClient(home.path(), {"--headless", "--width", "320", "--height", "240", "--frames",
                                             "3", "--screen", "small-popup"});
    ASSERT_GT(client, 0);
    int status = 0;
    ASSERT_EQ(waitpid(client, &status, 0), client);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n"
                                                               << output(home.path());
    EXPECT_FALSE(printed(home.path(), "host")) << output(home.path());
    EXPECT_FALSE(fs::exists(home.path() / "quillmere" / "server")) << "a server's data folder was made";
}

// A cold start, headless, with SDL_AUDIODRIVER naming SDL's disk driver: the run opens that
// device, and the music of the first-login prompt is written to the driver's file.
TEST(QuillmereSound, AHeadlessRunPlaysOnTheDeviceThatSdlAudioDriverNames) {
    qlmtest::TempFolder home;
    fs::path heard = home.path() / "heard.f32";
    // Data, cache and configuration all lie in the new folder, so nothing kept by an earlier run
    // can change what this one does.
    pid_t client = startClient(home.path(), {"--headless", "--frames", "100000000"},
                               {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard.string(),
                                "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
                                "XDG_CONFIG_HOME=" + (home.path() / "config").string()});
    ASSERT_GT(client, 0);
    // A shared_ptr made from a null pointer still calls its deleter, so the client is ended
    // however the test leaves. Declared after `home`, it runs before the folder is removed.
    std::shared_ptr<void> reaper(nullptr, [&](void*) {
        kill(client, SIGKILL);
        waitpid(client, nullptr, 0);
    });
    // The device writes silence from the start; the prompt's music makes it something else.
    std::streamoff read = 0;
    // Each poll reads only what was added: with 4096 bytes seen and 6000 in the file, it looks at
    // the last 1904. While the file does not exist, nothing is read and the position stays at 0.
    auto somethingHeard = [&] {
        std::ifstream in(heard, std::ios::binary);
        in.seekg(read);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        read += static_cast<std::streamoff>(bytes.size());
        return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
    };
    EXPECT_TRUE(eventually(somethingHeard, 180000)) << "nothing was heard:\n" << output(home.path());
    EXPECT_FALSE(printed(home.path(), "dummy")) << output(home.path());
    EXPECT_FALSE(printed(home.path(), "Sound.play returned null")) << output(home.path());
}

// SIGKILL cannot be caught, so in those cases the client runs no clean-up of its own and the
// server must still end. The names here are letters only, as GoogleTest needs.
INSTANTIATE_TEST_SUITE_P(Endings, QuillmereEmbeddedServer,
                         ::testing::Values(Ending{"Quit", 0, false}, Ending{"Killed", SIGKILL, false},
                                           Ending{"Crashed", SIGSEGV, false},
                                           Ending{"Aborted", SIGABRT, false},
                                           Ending{"Stopped", SIGTERM, false},
                                           Ending{"StoppedDuringStartUp", SIGTERM, true},
                                           Ending{"KilledDuringStartUp", SIGKILL, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// An exception that leaves the frame loop takes the game down in order: the message, a failed
// status, no memory fault on the way out, and the embedded server gone with the client.
TEST(QuillmereCommand, AFaultInAFrameEndsTheClientInOrderAndStopsTheServer) {
    qlmtest::TempFolder home;
    std::string marker = home.path().string();
    // The fault is due at frame 30 of 600. Should it not come, the run ends by itself and the
    // checks of status and message fail, instead of the test waiting out its limit.
    pid_t client =
        startClient(home.path(), {"--headless", "--width", "320", "--height", "240", "--frames", "600"},
                    {"QUILLMERE_FAULT_AT_FRAME=30"});
    ASSERT_GT(client, 0);
    int status = 0;
    bool reaped = false;
    std::shared_ptr<void> reaper(nullptr, [&](void*) {
        if (reaped) return;
        kill(client, SIGKILL);
        waitpid(client, nullptr, 0);
    });
    ASSERT_TRUE(eventually([&] { return reaped || (reaped = waitpid(client, &status, WNOHANG) == client); }))
        << "the client did not end:\n"
        << output(home.path());
    // An exception that nobody catches would end the client by SIGABRT, so WIFEXITED with status 1
    // shows that it was caught and turned into an ordinary exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n"
                                                               << output(home.path());
    std::string out = output(home.path());
    EXPECT_NE(out.find("quillmere: a fault injected at a frame"), std::string::npos) << out;
    // These are phrases that the address sanitizer, the C library's heap checks and the C++
    // runtime print when a process goes down badly.
    for (const char* fault : {"AddressSanitizer", "invalid pointer", "double free", "terminate called"})
        EXPECT_EQ(out.find(fault), std::string::npos) << fault << " in:\n" << out;
    EXPECT_TRUE(eventually([&] { return processesMentioning(marker).empty(); }))
        << "an embedded server outlived its client:\n"
        << out;
}

}  // namespace

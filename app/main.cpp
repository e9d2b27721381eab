// quillmere: the game client. Opens a resizable window, or with --headless renders into memory;
// --frames N stops after N frames and --screenshot FILE then writes the last frame as PNG.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "DemoStage.h"
#include "runtime/app/Application.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/tween/SystemClock.h"

namespace {

struct Arguments {
    rt::Application::Options app;
    uint64_t frames = 0;
    std::string screenshot;
};

void usage() {
    std::fputs(
        "usage: quillmere [--headless] [--width W] [--height H] [--frames N] [--screenshot FILE.png]\n",
        stderr);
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
        if (a == "--headless") {
            args.app.headless = true;
        } else if (a == "--width" || a == "--height") {
            auto v = number(i, 64, 8192);
            if (!v) return std::nullopt;
            (a == "--width" ? args.app.width : args.app.height) = static_cast<int>(*v);
        } else if (a == "--frames") {
            auto v = number(i, 1, 100'000'000);
            if (!v) return std::nullopt;
            args.frames = static_cast<uint64_t>(*v);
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

}  // namespace

int main(int argc, char** argv) {
    auto args = parse(argc, argv);
    if (!args) {
        usage();
        return 2;
    }
    try {
        rt::Application app(args->app);
        quillmere::DemoStage demo(app.stage());
        rt::SystemClock clock;
        app.run(clock, args->frames);
        if (!args->screenshot.empty()) {
            rt::ImageCodec::writePng(app.screenshot(), args->screenshot);
            std::printf("wrote %s after %llu frames\n", args->screenshot.c_str(),
                        static_cast<unsigned long long>(app.frames()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        return 1;
    }
    return 0;
}

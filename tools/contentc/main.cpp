// quillmere-contentc: compiles content sources into what the content server serves.
//   quillmere-contentc SRC OUT
//   quillmere-contentc --preview OUT.png SRC [LIBRARY]

#include <cstdio>
#include <exception>
#include <string>

#include "ContentCompiler.h"
#include "ContentError.h"

namespace {

int usage() {
    std::fputs(
        "usage: quillmere-contentc SRC OUT\n"
        "       quillmere-contentc --preview OUT.png SRC [LIBRARY]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) != "--preview") {
            contentc::ContentCompiler compiler(argv[1], argv[2]);
            std::string map = compiler.run();
            std::printf("quillmere-contentc: wrote %s (asset map %s)\n", argv[2], map.c_str());
            return 0;
        }
        return usage();
    } catch (const contentc::ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere-contentc: %s\n", e.what());
        return 1;
    }
}

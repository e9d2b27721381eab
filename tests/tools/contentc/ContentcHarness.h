/*
 * Gives a test a folder of its own, starts the compiler through a shell, and reads and writes
 * whole files as bytes. Paths go to compile, which quotes them for runCompiler, and the results
 * come back through RunResult and through readAll or snapshot. QLM_BINARY_DIR and QLM_SOURCE_DIR
 * must be defined as text that fs::path accepts.
 */
#pragma once

// Runs the content compiler as the build does and hands its output to the tests: fresh temporary
// folders, the exit status and everything the tool printed.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace contentc_test {

namespace fs = std::filesystem;

inline fs::path compilerPath() {
    return fs::path(QLM_BINARY_DIR) / "tools" / "quillmere-contentc";
}
inline fs::path sourceContent() {
    return fs::path(QLM_SOURCE_DIR) / "content";
}
inline fs::path builtContent() {
    return fs::path(QLM_BINARY_DIR) / "content";
}

// A temporary folder removed when the object goes.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        // The process id separates test programs running at once, the counter separates objects
        // within one.
        _path = fs::temp_directory_path() /
                ("contentc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    // A copy would remove the same folder a second time, perhaps while it is still in use.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

struct RunResult {
    // Stays -1 when the pipe cannot be opened.
    int status = -1;
    std::string output;
};

inline RunResult runCompiler(const std::string& arguments) {
    // Joins stderr to the output, so messages are found whichever stream the tool uses.
    std::string command = "\"" + compilerPath().string() + "\" " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline RunResult compile(const fs::path& source, const fs::path& output) {
    return runCompiler("\"" + source.string() + "\" \"" + output.string() + "\"");
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every file below root by relative path, with its bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = readAll(entry.path());
    return files;
}

}  // namespace contentc_test

#pragma once

// The one error of the content compiler: a source file, a line in it (0 when the fault is not
// tied to a line) and what is wrong. main() prints it as "file:line: message" and stops the build.

#include <stdexcept>
#include <string>

namespace contentc {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int line, const std::string& message)
        : std::runtime_error(format(file, line, message)), _file(std::move(file)), _line(line) {}

    const std::string& file() const { return _file; }
    int line() const { return _line; }

private:
    static std::string format(const std::string& file, int line, const std::string& message) {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
    }

    std::string _file;
    int _line;
};

}  // namespace contentc

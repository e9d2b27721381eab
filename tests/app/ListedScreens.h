// The screens `quillmere --help` offers: the choices of "[--screen a|b|...]" in its usage text,
// which may run over several lines.
#pragma once

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qlmtest {

inline std::vector<std::string> listedScreens(const std::string& quillmere) {
    std::string command = quillmere + " --help 2>&1";
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
        pclose(out);
    }
    std::smatch found;
    std::vector<std::string> screens;
    if (!std::regex_search(text, found, std::regex(R"(\[--screen ([^\]]+)\])"))) return screens;
    std::string choices = found[1].str();
    std::replace_if(
        choices.begin(), choices.end(), [](char c) { return c == '\n' || c == ' '; }, '|');
    std::stringstream list(choices);
    for (std::string name; std::getline(list, name, '|');)
        if (!name.empty()) screens.push_back(name);
    return screens;
}

}  // namespace qlmtest

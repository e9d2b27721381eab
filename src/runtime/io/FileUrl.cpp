/*
 * Turns absolute paths into "file:" addresses and such addresses back into paths. Reading goes in
 * a fixed order: the scheme is checked, query and fragment are cut, the host is settled, and only
 * then are the escapes decoded, so an encoded "?" or "#" stays part of the name. An address that
 * is refused gives an empty optional.
 */
#include "runtime/io/FileUrl.h"

#include <cctype>

namespace rt {

namespace {

bool ieq(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An encoded "/" is refused because the caller has already told host from path, and a decoded one
// would pass for a separator. "a%20b" gives "a b", while "a%2" ends inside its escape and gives
// none.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        char c = static_cast<char>(hi * 16 + lo);
        if (c == '\0' || c == '/') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

}  // namespace

bool FileUrl::isFileUrl(std::string_view url) {
    return url.size() >= 5 && ieq(url.substr(0, 5), "file:");
}

std::string FileUrl::fromPath(const std::filesystem::path& absolute) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out = "file://";
    // The bytes are unsigned because isalnum is undefined for negative values and c >> 4 must stay
    // inside HEX. A space, 0x20, becomes "%20".
    for (unsigned char c : absolute.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::optional<std::filesystem::path> FileUrl::toPath(std::string_view url,
                                                     const std::filesystem::path& base) {
    if (!isFileUrl(url)) return std::nullopt;
    std::string_view rest = url.substr(5);
    // Query and fragment are not part of the file's name.
    if (auto cut = rest.find_first_of("?#"); cut != std::string_view::npos) rest = rest.substr(0, cut);
    bool absolute = false;
    if (rest.rfind("//", 0) == 0) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !ieq(host, "localhost")) return std::nullopt;
        if (slash == std::string_view::npos) return std::nullopt;
        rest = rest.substr(slash);
        absolute = true;
    } else if (!rest.empty() && rest.front() == '/') {
        absolute = true;
    }
    auto decoded = decode(rest);
    if (!decoded || decoded->empty()) return std::nullopt;
    if (absolute) return std::filesystem::path(*decoded);
    // A relative address stays inside its base.
    size_t start = 0;
    // The check runs on decoded text, so "%2E%2E" is caught too. Whole components are compared:
    // "a/.." is refused at its second one, "a..b" passes.
    while (start <= decoded->size()) {
        size_t end = decoded->find('/', start);
        if (end == std::string::npos) end = decoded->size();
        if (std::string_view(*decoded).substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    return base / *decoded;
}

}  // namespace rt

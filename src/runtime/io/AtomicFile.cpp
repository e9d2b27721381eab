/*
 * Each write fills a uniquely named file beside the target and takes over the target's name only
 * once its bytes are flushed, so whoever opens the target finds the old contents or the new ones.
 * A step that fails once the temporary exists deletes it and then throws, leaving the target as it
 * was. Reading checks the size before allocating, and the cleanup finds leftovers by the same name
 * prefix that writing uses.
 */
#include "runtime/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& path, const std::string& what, int err) {
    throw std::runtime_error("[AtomicFile] " + path.string() + ": " + what + ": " + std::strerror(err));
}

// The rename changes the folder's entry, which flushing the file itself does not cover. Errors are
// ignored here because the new file is already in place by then.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string AtomicFile::temporaryPrefix(const fs::path& target) {
    return target.filename().string() + ".tmp-";
}

void AtomicFile::write(const fs::path& target, std::string_view bytes, unsigned mode) {
    static std::atomic<unsigned> counter{0};
    fs::path folder = target.parent_path();
    // The process id keeps two processes apart and the counter two calls in one process, so
    // concurrent writes do not share a temporary.
    fs::path temp = folder / (temporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) fail(temp, "cannot create", errno);
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than it was given, so the loop goes on from `done`; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close and unlink may overwrite errno.
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            fail(temp, "cannot write", err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail(temp, "cannot flush", err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail(target, "cannot replace", err);
    }
    syncFolder(folder);
}

void AtomicFile::write(const fs::path& target, const std::vector<uint8_t>& bytes) {
    write(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> AtomicFile::read(const fs::path& file, size_t maxBytes) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) throw std::runtime_error("[AtomicFile] " + file.string() + ": cannot read: " + ec.message());
    if (size > maxBytes)
        throw std::runtime_error("[AtomicFile] " + file.string() + ": " + std::to_string(size) +
                                 " bytes, over the limit of " + std::to_string(maxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("[AtomicFile] " + file.string() + ": cannot open");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw std::runtime_error("[AtomicFile] " + file.string() + ": cannot read");
    return bytes;
}

void AtomicFile::removeStaleTemporaries(const fs::path& target) {
    std::error_code ec;
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string prefix = temporaryPrefix(target);
    // A missing folder sets `ec` at once, so the loop ends without an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
    }
}

}  // namespace rt

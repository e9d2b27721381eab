/*
 * Serves queued file reads in the order they were started, all inside `poll`. A successful read
 * reports its size as progress and then hands over the bytes; each failure gives a reason instead,
 * and the loop goes on with the next request.
 */
#include "runtime/net/FileTransport.h"

#include "runtime/io/AtomicFile.h"
#include "runtime/io/FileUrl.h"

#include <system_error>

namespace rt {

uint64_t FileTransport::start(const std::string& url, Callbacks callbacks) {
    uint64_t handle = _next++;
    _pending.emplace(handle, Request{url, std::move(callbacks)});
    return handle;
}

void FileTransport::poll() {
    // Requests started by a callback below wait for the next poll.
    const uint64_t last = _next;
    while (!_pending.empty()) {
        auto it = _pending.begin();
        // Handles only grow and the map is sorted by them, so the first new one ends the round:
        // with 1 and 2 pending, a 3 started by a callback waits.
        if (it->first >= last) break;
        // Taken out before its callbacks run, so they may start or cancel requests without
        // touching this one.
        Request request = std::move(it->second);
        _pending.erase(it);

        auto path = FileUrl::toPath(request.url, _base);
        if (!path) {
            if (request.callbacks.fail) request.callbacks.fail("not a usable file address");
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*path, ec)) {
            if (request.callbacks.fail) request.callbacks.fail("no such file");
            continue;
        }
        std::vector<uint8_t> bytes;
        try {
            bytes = AtomicFile::read(*path, _maxBytes);
        } catch (const std::exception&) {
            if (request.callbacks.fail)
                request.callbacks.fail("unreadable or larger than " + std::to_string(_maxBytes) + " bytes");
            continue;
        }
        if (request.callbacks.progress) request.callbacks.progress(bytes.size(), bytes.size());
        if (request.callbacks.done) request.callbacks.done(std::move(bytes));
    }
}

}  // namespace rt

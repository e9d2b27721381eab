#pragma once

// Loads "file:" addresses (see FileUrl; relative ones against a base folder) for the batch loader:
// a started request is read on the next poll, never inside `start`, and a file over the size bound,
// a folder, a missing file or an address that is not a usable file address fails with a reason.

#include "runtime/net/LoadTransport.h"

#include <cstddef>
#include <filesystem>
#include <map>

namespace rt {

class FileTransport : public LoadTransport {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{256} << 20;

    explicit FileTransport(std::filesystem::path base = {}, size_t maxBytes = DEFAULT_MAX_BYTES)
        : _base(std::move(base)), _maxBytes(maxBytes) {}

    uint64_t start(const std::string& url, Callbacks callbacks) override;
    void cancel(uint64_t handle) override { _pending.erase(handle); }
    void poll() override;
    size_t pending() const { return _pending.size(); }

private:
    struct Request {
        std::string url;
        Callbacks callbacks;
    };
    std::filesystem::path _base;
    size_t _maxBytes;
    std::map<uint64_t, Request> _pending;
    uint64_t _next = 1;
};

}  // namespace rt

#pragma once

// Loads one picture (PNG or JPEG) from an address into a bitmap: "file:" addresses from disk, others
// over HTTP. `load` starts it; the result comes from `poll()` as one event: "complete" (the bitmap is
// then `bitmap()`) or "ioError" (message ending with the address: the transfer failed or the bytes are
// no picture). `cancel` stops it silently; `dispose` also frees the bitmap. Nothing is cached.

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/net/FileTransport.h"
#include "runtime/net/LoadTransport.h"
#include "runtime/render/Bitmap.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class ImageLoader : public EventDispatcher {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view IO_ERROR = "ioError";

    explicit ImageLoader(LoadTransport& http, std::filesystem::path fileBase = {});
    ~ImageLoader() override;

    void load(const std::string& url);
    void cancel();
    void dispose();
    void poll();

    bool isLoading() const { return _handle != 0; }
    const std::string& url() const { return _url; }
    const std::optional<Bitmap>& bitmap() const { return _bitmap; }
    const std::string& error() const { return _error; }

private:
    LoadTransport& transportFor(const std::string& url);

    LoadTransport& _http;
    FileTransport _files;
    std::string _url;
    uint64_t _handle = 0;
    bool _viaFile = false;
    uint64_t _generation = 0;
    std::optional<Bitmap> _bitmap;
    std::string _error;
    rt::LifeToken _life;
};

}  // namespace rt

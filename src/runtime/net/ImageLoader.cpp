#include "runtime/net/ImageLoader.h"

#include "runtime/io/FileUrl.h"
#include "runtime/io/ImageCodec.h"

namespace rt {

ImageLoader::ImageLoader(LoadTransport& http, std::filesystem::path fileBase)
    : _http(http), _files(std::move(fileBase)) {}

ImageLoader::~ImageLoader() {
    _life.end();
    cancel();
}

LoadTransport& ImageLoader::transportFor(const std::string& url) {
    return FileUrl::isFileUrl(url) ? static_cast<LoadTransport&>(_files) : _http;
}

void ImageLoader::load(const std::string& url) {
    cancel();
    _url = url;
    _bitmap.reset();
    _error.clear();
    _viaFile = FileUrl::isFileUrl(url);
    const uint64_t generation = ++_generation;
    auto alive = _life.weak();
    LoadTransport::Callbacks callbacks;
    callbacks.done = [this, alive, generation](std::vector<uint8_t> body) {
        if (!alive || generation != _generation) return;
        _handle = 0;
        try {
            _bitmap = ImageCodec::decode(body);
        } catch (const std::exception& e) {
            _error = std::string("[ImageLoader] not a picture (") + e.what() + "): " + _url;
            dispatchEventWith(IO_ERROR, false, _error);
            return;
        }
        dispatchEventWith(COMPLETE);
    };
    callbacks.fail = [this, alive, generation](const std::string& reason) {
        if (!alive || generation != _generation) return;
        _handle = 0;
        _error = "[ImageLoader] " + reason + ": " + _url;
        dispatchEventWith(IO_ERROR, false, _error);
    };
    _handle = transportFor(url).start(url, std::move(callbacks));
}

void ImageLoader::cancel() {
    if (_handle == 0) return;
    (_viaFile ? static_cast<LoadTransport&>(_files) : _http).cancel(_handle);
    _handle = 0;
    ++_generation;
}

void ImageLoader::dispose() {
    cancel();
    _bitmap.reset();
    removeEventListeners();
}

void ImageLoader::poll() {
    auto alive = _life.weak();
    _files.poll();
    if (!alive) return;
    _http.poll();
}

}  // namespace rt

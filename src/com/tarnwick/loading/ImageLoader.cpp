/*
 * Drives one picture download by polling a runtime loader on each frame and wraps the finished
 * bitmap in an image; success, failure and dispose all end the polling.
 */
#include "com/tarnwick/loading/ImageLoader.h"

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "runtime/net/ImageLoader.h"

namespace tarnwick::loading {

ImageLoader::ImageLoader(std::string address) : _address(std::move(address)) {}

ImageLoader::~ImageLoader() {
    dispose();
}

void ImageLoader::start() {
    dispose();
    _loader = std::make_unique<rt::ImageLoader>(GlobalLoader::instance().transport());
    _subs += _loader->addEventListener(rt::ImageLoader::COMPLETE, [this](rt::Event&) {
        _frame.cancel();
        _subs.clear();
        // Without a bitmap loadedImage stays none, yet COMPLETE is still raised.
        if (_loader->bitmap())
            _loadedImage = std::make_shared<rt::Image>(rt::Texture::fromBitmap(*_loader->bitmap()));
        _loader->cancel();
        dispatchEventWith(rt::Event::COMPLETE);
    });
    _subs += _loader->addEventListener(rt::ImageLoader::IO_ERROR, [this](rt::Event&) {
        _frame.cancel();
        _subs.clear();
    });
    _frame = core::FrameTicker::current().onFrame([this] {
        if (_loader) _loader->poll();
    });
    // Comes last so that the listeners and the polling are already in place.
    _loader->load(_address);
}

// Also disposes the finished image, so a caller still sharing it is left with a disposed one.
void ImageLoader::dispose() {
    _frame.cancel();
    _subs.clear();
    if (_loader) _loader->dispose();
    _loader.reset();
    if (_loadedImage) _loadedImage->dispose();
    _loadedImage.reset();
}

}  // namespace tarnwick::loading

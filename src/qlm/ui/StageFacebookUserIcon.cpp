/*
 * Shows a user's picture on an image, taking it from the first place that has it: a shared
 * texture, a kept bitmap, or a download. The first two are settled in the constructor; a download
 * ends later in onLoadComplete(), which fills both caches. Each of these paths goes through
 * take(), which counts the use that dispose() gives back. The cache and the picture source are
 * shared by all icons, so the source has to be set before icons that need a download are made.
 */
#include "qlm/ui/StageFacebookUserIcon.h"

#include <map>
#include <stdexcept>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "qlm/QLMConfig.h"
#include "runtime/display/Texture.h"

namespace qlm::ui {

namespace {

struct Cache {
    std::map<std::string, rt::Bitmap> bitmaps;
    std::map<std::string, std::shared_ptr<rt::Texture>> textures;
    std::map<std::string, int> uses;
    PictureSource* source = nullptr;
};

// The flag is set before registering, so the reset is added once. The reset empties the cache in
// place, which keeps references to it valid, but it also clears the picture source, which must
// then be set again.
Cache& cache() {
    static Cache c;
    static bool registered = false;
    if (!registered) {
        registered = true;
        tarnwick::core::SingletonRegistry::add("qlm::ui::StageFacebookUserIcon cache",
                                               [] { cache() = Cache{}; });
    }
    return c;
}

}  // namespace

StageFacebookUserIcon::StageFacebookUserIcon(std::shared_ptr<rt::Image> image, std::string socialId,
                                             std::string photoUrl)
    : _socialId(std::move(socialId)), _photoURL(std::move(photoUrl)), _displayImage(std::move(image)) {
    if (!_displayImage)
        throw std::invalid_argument(
            "[ERROR in StageFacebookUserIcon.Constructor]: provided displayImage is null! This constructor "
            "must be "
            "given a valid DisplayObject.");
    // Without an address the image is left alone, even if a picture is cached for this user.
    if (_photoURL.empty()) return;
    auto& c = cache();
    if (auto it = c.textures.find(_socialId); it != c.textures.end() && it->second) {
        take(it->second);
        return;
    }
    if (auto it = c.bitmaps.find(_socialId); it != c.bitmaps.end()) {
        auto texture = rt::Texture::fromBitmap(it->second);
        c.textures[_socialId] = texture;
        take(texture);
        return;
    }
    if (!c.source) return;
    auto alive = _life.weak();
    _loader = c.source->start(_photoURL, [this, alive](std::optional<rt::Bitmap> bitmap) {
        // The source may call back after the icon is gone, so the token is checked before `this`
        // is touched.
        if (!alive) {
            QLMConfig::traceString(
                "[StageFacebookUserIcon : Error] Got to onLoadComplete with a null display image.");
            return;
        }
        onLoadComplete(std::move(bitmap));
    });
}

StageFacebookUserIcon::~StageFacebookUserIcon() {
    dispose();
}

void StageFacebookUserIcon::setPictureSource(PictureSource* source) {
    cache().source = source;
}

int StageFacebookUserIcon::useCount(const std::string& socialId) {
    auto it = cache().uses.find(socialId);
    return it == cache().uses.end() ? 0 : it->second;
}

bool StageFacebookUserIcon::hasPicture(const std::string& socialId) {
    return cache().bitmaps.count(socialId) > 0;
}

void StageFacebookUserIcon::take(const std::shared_ptr<rt::Texture>& texture) {
    _displayImage->setTexture(texture);
    ++cache().uses[_socialId];
    _usesTexture = true;
}

void StageFacebookUserIcon::onLoadComplete(std::optional<rt::Bitmap> bitmap) {
    _loader.reset();
    if (!_displayImage) {
        QLMConfig::traceString(
            "[StageFacebookUserIcon : Error] Got to onLoadComplete with a null display image.");
        return;
    }
    if (!bitmap) return;
    auto& c = cache();
    // emplace keeps a bitmap that another icon of the same user stored while this download was
    // running.
    c.bitmaps.emplace(_socialId, *bitmap);
    auto texture = rt::Texture::fromBitmap(std::move(*bitmap));
    auto& kept = c.textures[_socialId];
    if (!kept) kept = texture;
    take(texture);
    _loaded = true;
}

void StageFacebookUserIcon::dispose() {
    auto& c = cache();
    // Cancelled first, so that a pending download does not deliver to a disposed icon.
    if (_loader && c.source) c.source->cancel(*_loader);
    _loader.reset();
    if (_usesTexture) {
        _usesTexture = false;
        // If the cache was reset meanwhile, this lookup creates a 0 that drops to -1, and the test
        // for <= 0 still removes the entry. A second dispose() does not get here, as the flag is
        // already cleared.
        int& uses = c.uses[_socialId];
        if (--uses <= 0) {
            c.uses.erase(_socialId);
            c.textures.erase(_socialId);
            // An image always has a texture: a clear one stands in for the released picture.
            if (_displayImage) _displayImage->setTexture(rt::Texture::fromBitmap(rt::Bitmap(1, 1, 0)));
        }
    }
    _displayImage.reset();
}

}  // namespace qlm::ui

// Fetches one picture that the manifest does not list (a chapter picture, say) from an address,
// usually one from GlobalLoader::getPath, over the loader's transport. `start` begins; once the
// picture is in, `loadedImage` holds it as an image and the plain COMPLETE event is raised. A
// failure is swallowed: no event, and `loadedImage` stays none. It moves on the frames of the
// current frame ticker.
#pragma once

#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Image;
class ImageLoader;
}  // namespace rt

namespace tarnwick::loading {

class ImageLoader : public rt::EventDispatcher {
public:
    explicit ImageLoader(std::string address);
    ~ImageLoader() override;

    void start();
    const std::shared_ptr<rt::Image>& loadedImage() const { return _loadedImage; }
    void dispose();

private:
    std::string _address;
    std::unique_ptr<rt::ImageLoader> _loader;
    std::shared_ptr<rt::Image> _loadedImage;
    rt::SubscriptionBag _subs;
    rt::Subscription _frame;
};

}  // namespace tarnwick::loading

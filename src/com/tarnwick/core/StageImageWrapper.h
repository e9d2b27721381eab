// The holder of one GPU image, the image counterpart of AnimMovieWrapper (progress bars derive
// from it). It raises its own events and never adds the image to the display list. `dispose`
// disposes the image when one is held and forgets it.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/IDisposable.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class Image;
}

namespace tarnwick::core {

class StageImageWrapper : public rt::EventDispatcher, public IDisposable {
public:
    static constexpr std::string_view NULL_ASSET_ERROR =
        "[ERROR AnimImageWrapper.Constructor] The provided asset is null";

    // A null image writes NULL_ASSET_ERROR to the debug log and throws std::invalid_argument with it.
    explicit StageImageWrapper(std::shared_ptr<rt::Image> image);
    ~StageImageWrapper() override;

    const std::shared_ptr<rt::Image>& asset() const { return _asset; }
    void dispose() override;
    bool isDisposed() const { return _asset == nullptr; }

protected:
    std::shared_ptr<rt::Image> _asset;
};

}  // namespace tarnwick::core

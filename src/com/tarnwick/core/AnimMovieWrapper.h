// The holder of one movie built from an animation-library symbol: the base of every screen part
// that drives a movie (popups, buttons, panel lists, scroll bars, scrollable movies). Subclasses
// find their parts in `_asset` by child name, the names being the symbol's layer names.
//
// The wrapper raises its own events (it is a dispatcher, not a display object) and never adds the
// movie to the display list; callers place `asset()` themselves. `dispose` removes every listener
// on the wrapper, tears the movie down depth-first (each object loses its listeners, containers
// lose their children, everything is disposed), stops it, takes it off its parent and forgets it.
// An override of `dispose` releases its own listeners, timers and parts first and calls the base
// last. After disposal the size and visibility queries are programming errors and throw.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/IDisposable.h"
#include "runtime/display/Point.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class Sprite;
}
namespace rt::anim {
class Movie;
}

namespace tarnwick::core {

class AnimMovieWrapper : public rt::EventDispatcher, public IDisposable {
public:
    static constexpr std::string_view NULL_ASSET_ERROR =
        "[ERROR AnimMovieWrapper.Constructor] The provided asset is null";

    // A null movie writes NULL_ASSET_ERROR to the debug log and throws std::invalid_argument with it.
    explicit AnimMovieWrapper(std::shared_ptr<rt::Sprite> movie);
    ~AnimMovieWrapper() override;

    // False for an empty name; true when the movie has a direct child of that name. Never throws.
    bool hasChildWithId(std::string_view name) const;

    void dispose() override;
    bool isDisposed() const { return _asset == nullptr; }

    virtual bool visible() const;
    virtual void setVisible(bool visible);

    // The wrapped movie (none after dispose).
    const std::shared_ptr<rt::Sprite>& asset() const { return _asset; }
    // The wrapped movie as an animation-library movie, or nullptr when it is a plain container.
    rt::anim::Movie* movie() const;

    // On-screen size: the unscaled size times the scales of the movie and every ancestor.
    rt::Point realSize() const;
    // Products of the x and y scales of the movie and every ancestor.
    rt::Point realScale() const;
    float realWidth() const { return realSize().x; }
    float realHeight() const { return realSize().y; }
    float realScaleX() const { return realScale().x; }
    float realScaleY() const { return realScale().y; }

    virtual float height() const;
    float width() const;

protected:
    // Disposes every direct child of the movie that is a text field; they stay in place.
    void cleanUpText();
    // The movie, or a programming error after dispose.
    rt::Sprite& checkedAsset() const;

    std::shared_ptr<rt::Sprite> _asset;
};

}  // namespace tarnwick::core

// The holder of one movie built from an animation-library symbol: the one base of every control
// and screen that drives a movie (popups, buttons, check boxes, panel lists, scroll bars,
// scrollable movies and the game's screens). Subclasses find their parts in the movie by child
// name (`child`), the names being the symbol's layer names; a linked child that is not resolved
// yet is found under its name too.
//
// The wrapper raises its own events (it is a dispatcher, not a display object) and never adds the
// movie to the display list; callers place `asset()` themselves. What a subclass subscribes to on
// other objects goes into `_subs`, which `dispose` empties before it tears the movie down.
//
// `dispose` first runs `onDispose`, where a subclass releases its own listeners, timers and parts
// (a subclass of a subclass ends its own with its parent's). It then removes every listener on
// the wrapper, tears the movie down depth-first (each object loses its listeners, containers lose
// their children, everything is disposed), stops it, takes it off its parent and forgets it. A
// second call runs `onDispose` again, finds no movie and only removes listeners again. After
// disposal `asset()` is empty and the size and visibility queries are programming errors that
// throw std::logic_error.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/IDisposable.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Point.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::core {

class AnimMovieWrapper : public rt::EventDispatcher, public virtual IDisposable {
public:
    static constexpr std::string_view NULL_ASSET_ERROR =
        "[ERROR AnimMovieWrapper.Constructor] The provided asset is null";

    // The movie is usually an animation-library movie; a texture symbol gives a plain image.
    // A null movie writes NULL_ASSET_ERROR to the debug log and throws std::invalid_argument with it.
    explicit AnimMovieWrapper(std::shared_ptr<rt::DisplayObject> movie);
    ~AnimMovieWrapper() override;

    // False for an empty name; true when `child(name)` finds something. Never throws.
    bool hasChildWithId(std::string_view name) const;
    // A direct child of the movie by name, or nullptr (also after dispose).
    std::shared_ptr<rt::DisplayObject> child(std::string_view name) const;
    // A direct child of `parent` by name; a linked child that is not resolved yet carries its name
    // followed by "_link_" and the linked symbol, and is found under its name too. Nullptr when
    // `parent` is no container or has no such child.
    static std::shared_ptr<rt::DisplayObject> findChild(const rt::DisplayObject& parent,
                                                        std::string_view name);

    void dispose() final;
    bool isDisposed() const { return _asset == nullptr; }

    // Taken before an action that can close, dispose or free the wrapper (a button's click, an
    // event raised to the screens above): once `ended()`, the code after the action touches
    // nothing of the wrapper.
    class Watch {
    public:
        explicit Watch(const AnimMovieWrapper& wrapper) : _life(wrapper._life.weak()), _wrapper(&wrapper) {}
        bool ended() const { return !_life || _wrapper->isDisposed(); }

    private:
        rt::LifeToken::Weak _life;
        const AnimMovieWrapper* _wrapper;
    };
    Watch watch() const { return Watch(*this); }

    virtual bool visible() const;
    virtual void setVisible(bool visible);

    // The wrapped movie (none after dispose).
    const std::shared_ptr<rt::DisplayObject>& asset() const { return _asset; }
    // The wrapped movie as an animation-library movie or as a container, or nullptr.
    rt::anim::Movie* movie() const;
    rt::DisplayObjectContainer* container() const;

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
    // What a subclass releases when the wrapper is disposed, while its movie is still there.
    virtual void onDispose() {}
    // True while the wrapper is to outlive a dispose (a popup parked to be shown again): dispose
    // then does nothing at all.
    virtual bool survivesDispose() const { return false; }
    // Disposes every direct child of the movie that is a text field; they stay in place.
    void cleanUpText();
    // The movie, or a programming error after dispose.
    rt::DisplayObject& checkedAsset() const;

    std::shared_ptr<rt::DisplayObject> _asset;
    // What the wrapper and its subclasses subscribed to on other objects.
    rt::SubscriptionBag _subs;

private:
    // Lives exactly as long as the wrapper; what a Watch looks at.
    rt::LifeToken _life;
};

// `AnimMovieWrapper::findChild` under a parent that may be missing: nullptr then.
inline std::shared_ptr<rt::DisplayObject> childOf(const std::shared_ptr<rt::DisplayObject>& parent,
                                                  std::string_view name) {
    return parent ? AnimMovieWrapper::findChild(*parent, name) : nullptr;
}

}  // namespace tarnwick::core

// The base of the toolkit's controls: an event dispatcher that holds one display object of an
// animation library (its `asset`, usually a movie) and releases it on `dispose`. Controls send
// their events from themselves, never from the asset.
#pragma once

#include <memory>

#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"

namespace tarnwick::ui {

class MovieHolder : public rt::EventDispatcher {
public:
    // A missing asset throws std::invalid_argument.
    explicit MovieHolder(std::shared_ptr<rt::DisplayObject> asset);
    ~MovieHolder() override;

    const std::shared_ptr<rt::DisplayObject>& asset() const { return _asset; }
    // The asset as a movie or container, or nullptr.
    rt::anim::Movie* movie() const { return dynamic_cast<rt::anim::Movie*>(_asset.get()); }
    rt::DisplayObjectContainer* container() const {
        return dynamic_cast<rt::DisplayObjectContainer*>(_asset.get());
    }
    // A named direct child of the asset, or nullptr.
    std::shared_ptr<rt::DisplayObject> child(std::string_view name) const { return findChild(*_asset, name); }
    // A direct child by name; a linked child that is not resolved yet carries its name followed
    // by "_link_" and the linked symbol, and is found under its name too.
    static std::shared_ptr<rt::DisplayObject> findChild(const rt::DisplayObject& parent,
                                                        std::string_view name);

    // Removes the listeners of this object, takes the asset off its parent and disposes it.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

protected:
    rt::SubscriptionBag _subs;

private:
    std::shared_ptr<rt::DisplayObject> _asset;
    bool _disposed = false;
};

}  // namespace tarnwick::ui

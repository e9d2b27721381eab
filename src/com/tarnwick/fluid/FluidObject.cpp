/*
 * Turns a fraction of the container's size plus a pixel offset into x and y. The constructor
 * settles the fraction and the offset, and the rest waits for the first ADDED_TO_STAGE, when the
 * container is looked up and the resize listener is set. From then on each resize runs through the
 * virtual onResize() to reposition(), until removal from the stage disposes the object.
 */
#include "com/tarnwick/fluid/FluidObject.h"

#include <string>

#include "com/tarnwick/fluid/FluidContainer.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/display/Stage.h"

namespace tarnwick::fluid {
namespace {

// For a size of 100 this gives 0 at position 0, -100 at position 1 and -50 at both 0.25 and 0.5:
// in between, the object is always centred on its point.
float defaultOffset(float position, float size) {
    if (position <= 0) return 0;
    if (position >= 1) return -size;
    return -size / 2;
}

}  // namespace

FluidObject::FluidObject(std::shared_ptr<rt::DisplayObject> content, std::optional<rt::Point> position,
                         std::optional<rt::Point> offset) {
    bool pivoted = false;
    if (content) {
        content->setPosition(0, 0);
        pivoted = content->pivotX() != 0 || content->pivotY() != 0;
        addChild(content);
    }
    rt::Point pos = position.value_or(UPPER_LEFT);
    _posX = pos.x;
    _posY = pos.y;
    if (offset) {
        _offsetX = offset->x;
        _offsetY = offset->y;
    } else if (!pivoted) {
        // The size is measured once, here. Content that grows or shrinks later keeps this offset
        // until an owner sets another and calls reposition().
        _offsetX = defaultOffset(_posX, width());
        _offsetY = defaultOffset(_posY, height());
    }
    _added = addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() == this) onAddedToStage();
    });
}

void FluidObject::onAddedToStage() {
    // Cancelled first, so that the container lookup and the listeners below are set up only once.
    _added.cancel();
    _removed = addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == this) dispose();
    });
    if (!_container) findContainer();
    if (rt::Stage* s = stage()) {
        _resize = s->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { onResize(); });
    }
    reposition();
}

void FluidObject::findContainer() {
    int hops = 0;
    // The climb ends at the nearest FluidContainer, at the stage or at a missing parent. In the
    // last two cases _container stays null and the sizes come from the stage.
    for (rt::DisplayObject* p = parent();; p = p->parent(), ++hops) {
        if (!p) {
            utils::DataUtils::traceString("[FluidObject] Got null parent after " + std::to_string(hops) +
                                          " hops.");
            return;
        }
        if (auto* c = dynamic_cast<FluidContainer*>(p)) {
            _container = c;
            return;
        }
        if (p->is<rt::Stage>()) {
            utils::DataUtils::traceString("[FluidObject] Got to stage without finding FluidContainer.");
            return;
        }
    }
}

void FluidObject::onResize() {
    reposition();
}

void FluidObject::reposition() {
    // With a container 800 wide, position 1 and offset -100, x becomes 700.
    setPosition(_posX * containerWidth() + _offsetX, _posY * containerHeight() + _offsetY);
}

float FluidObject::containerWidth() const {
    if (_container) return _container->containerWidth();
    const rt::Stage* s = stage();
    return s ? static_cast<float>(s->stageWidth()) : 0;
}

float FluidObject::containerHeight() const {
    if (_container) return _container->containerHeight();
    const rt::Stage* s = stage();
    return s ? static_cast<float>(s->stageHeight()) : 0;
}

void FluidObject::onDispose() {
    // The stage can outlive this object, and its resize listener holds a bare pointer to it.
    _resize.cancel();
    _added.cancel();
    _removed.cancel();
    _container = nullptr;
}

}  // namespace tarnwick::fluid

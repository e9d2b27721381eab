/*
 * Keeps an object's transform, appearance and lifetime, and answers questions of geometry by
 * walking the parent pointers. Setters store a value and pass a fresh stamp up the tree, so
 * results kept from an earlier stamp can be recognised as old. Matrices are composed from the
 * object up to its root, and bounds, hit tests and point conversions rest on them.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>
#include <stdexcept>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Painter.h"

namespace rt {

namespace {
// One counter serves all objects, so separate changes get different stamps; the first is 1, so the
// 0 of an empty FilterCache matches none.
uint64_t nextStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}
}  // namespace

DisplayObject::DisplayObject() : _contentStamp(nextStamp()) {}

// Repeats the releases of dispose but leaves out onDispose: the derived part is already destroyed
// here, so the virtual call would not reach its override.
DisplayObject::~DisplayObject() {
    if (!_disposed) {
        _disposed = true;
        removeEventListeners();
        _subs.clear();
        _filter.reset();
    }
}

// The whole chain gets the same stamp, because a change deep in the tree alters the look of each
// ancestor's content.
void DisplayObject::contentChanged() {
    uint64_t stamp = nextStamp();
    for (DisplayObject* o = this; o; o = o->_parent) o->_contentStamp = stamp;
}

// Stamping starts at the parent: moving or fading an object leaves its content unchanged in its
// own space, so its own filter result can be kept.
void DisplayObject::appearanceChanged() {
    if (_parent) _parent->contentChanged();
}

void DisplayObject::setX(float v) {
    if (_x == v) return;
    _x = v;
    appearanceChanged();
}
void DisplayObject::setY(float v) {
    if (_y == v) return;
    _y = v;
    appearanceChanged();
}
void DisplayObject::setPosition(float x, float y) {
    setX(x);
    setY(y);
}
void DisplayObject::setPivotX(float v) {
    _pivotX = v;
    appearanceChanged();
}
void DisplayObject::setPivotY(float v) {
    _pivotY = v;
    appearanceChanged();
}
void DisplayObject::setScaleX(float v) {
    _scaleX = v;
    appearanceChanged();
}
void DisplayObject::setScaleY(float v) {
    _scaleY = v;
    appearanceChanged();
}
void DisplayObject::setScale(float v) {
    _scaleX = _scaleY = v;
    appearanceChanged();
}
void DisplayObject::setSkewX(float v) {
    _skewX = v;
    appearanceChanged();
}
void DisplayObject::setSkewY(float v) {
    _skewY = v;
    appearanceChanged();
}
void DisplayObject::setRotation(float v) {
    _rotation = v;
    appearanceChanged();
}
void DisplayObject::setAlpha(float v) {
    if (_alpha == v) return;
    _alpha = v;
    appearanceChanged();
}
void DisplayObject::setVisible(bool v) {
    if (_visible == v) return;
    _visible = v;
    appearanceChanged();
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
    _filter = std::move(filter);
    _filterCache = {};
    appearanceChanged();
}

void DisplayObject::setBlendMode(std::optional<BlendMode> mode) {
    _blendMode = mode;
    // Descendants with no mode of their own inherit this one, so the object's own content changes
    // too, not just the way its parent shows it.
    contentChanged();
}

float DisplayObject::width() const {
    return getBounds(_parent).width;
}
float DisplayObject::height() const {
    return getBounds(_parent).height;
}

void DisplayObject::setWidth(float v) {
    // A scale of 0 has no size to measure, so it becomes 1 first. The scale then grows by the
    // ratio of sizes: a width of 50 at scale 0.5, set to 200, gives 0.5 * 200 / 50 = 2. If the
    // width is still 0, the scale is left as it is.
    if (_scaleX == 0) setScaleX(1);
    float current = width();
    if (current != 0) setScaleX(_scaleX * v / current);
}

void DisplayObject::setHeight(float v) {
    if (_scaleY == 0) setScaleY(1);
    float current = height();
    if (current != 0) setScaleY(_scaleY * v / current);
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

Stage* DisplayObject::stage() const {
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root()));
}

Matrix DisplayObject::transformationMatrix() const {
    float a, b, c, d;
    if (_skewX == 0 && _skewY == 0) {
        if (_rotation == 0) {
            a = _scaleX, b = 0, c = 0, d = _scaleY;
        } else {
            float cs = std::cos(_rotation), sn = std::sin(_rotation);
            a = cs * _scaleX, b = sn * _scaleX, c = -sn * _scaleY, d = cs * _scaleY;
        }
    } else {
        a = std::cos(_rotation + _skewY) * _scaleX;
        b = std::sin(_rotation + _skewY) * _scaleX;
        c = -std::sin(_rotation + _skewX) * _scaleY;
        d = std::cos(_rotation + _skewX) * _scaleY;
    }
    // The translation puts the pivot at (x, y). With x 100, pivotX 10, scale 2 and no rotation it
    // is 100 - 10 * 2 = 80, and local 10 lands on 80 + 20 = 100.
    return {a, b, c, d, _x - _pivotX * a - _pivotY * c, _y - _pivotX * b - _pivotY * d};
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = transformationMatrix();
    for (const DisplayObject* o = _parent; o; o = o->_parent) m = m.appended(o->transformationMatrix());
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* target) const {
    if (target == this) return {};
    if (target == _parent && target) return transformationMatrix();
    if (!target) return globalMatrix();
    // Both global matrices are relative to their own root, so going through them has a meaning
    // only if the root is the same.
    if (target->root() != root())
        throw std::invalid_argument("[DisplayObject] the target space is not in this object's tree");
    return globalMatrix().appended(target->globalMatrix().inverted());
}

Rect DisplayObject::boundsOfLocalRect(const Rect& local, const DisplayObject* target) const {
    return getTransformationMatrix(target).transformRect(local);
}

Rect DisplayObject::getBounds(const DisplayObject* target) const {
    return boundsOfLocalRect({}, target);
}

Point DisplayObject::localToGlobal(Point p) const {
    return globalMatrix().transformPoint(p);
}
Point DisplayObject::globalToLocal(Point p) const {
    return globalMatrix().inverted().transformPoint(p);
}

float DisplayObject::concatenatedScaleX() const {
    float s = 1;
    for (const DisplayObject* o = this; o; o = o->_parent) s *= o->_scaleX;
    return s;
}

float DisplayObject::concatenatedScaleY() const {
    float s = 1;
    for (const DisplayObject* o = this; o; o = o->_parent) s *= o->_scaleY;
    return s;
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!_visible || !_touchable) return nullptr;
    return getBounds(this).contains(local) ? this : nullptr;
}

void DisplayObject::dispose() {
    if (_disposed) return;
    // Set before anything is released, so a nested call to dispose returns at once.
    _disposed = true;
    removeEventListeners();
    _subs.clear();
    _filter.reset();
    _filterCache = {};
    onDispose();
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::render(Painter&) {}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

std::shared_ptr<const void> DisplayObject::keepAlive() const {
    // Gives null for an object no shared_ptr owns, where shared_from_this would throw.
    return weak_from_this().lock();
}

void DisplayObject::onListenedTypeChanged(std::string_view type, bool listened) {
    // A repeated report of the same state is dropped; otherwise one object would be counted twice
    // in all its ancestors.
    if (type != Event::ENTER_FRAME || listened == _listensEnterFrame) return;
    _listensEnterFrame = listened;
    addEnterFrameListeners(listened ? 1 : -1);
}

void DisplayObject::addEnterFrameListeners(int delta) {
    for (DisplayObject* o = this; o; o = o->_parent) o->_enterFrameSubtree += delta;
}

}  // namespace rt

/*
 * Lays panels out in equal cells, page after page, in one container and scrolls by moving that
 * container along one axis. Scroll buttons, scroll bar and swipes each set the container's
 * position, which runs from 0 into negative values, and _curCol, the first line in view; panel
 * visibility and the look of the buttons at the ends follow from _curCol. A swipe passes from
 * swiping to coasting or straight to rest, then snaps if a snap mode is set. Swiping far enough
 * takes the AnimButton lock so that buttons in the panels do not click, and each way out of a
 * swipe must release it.
 */
#include "com/tarnwick/ui/AnimPanelList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/StageDisplayUtils.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/tween/Tween.h"

namespace tarnwick::ui {

AnimPanelList::AnimPanelList(std::shared_ptr<rt::DisplayObject> movie, int rows, int columns, bool vertical,
                             bool cropByAssetBounds, double xSpace, double ySpace,
                             std::shared_ptr<rt::DisplayObject> cropAsset, int xOffset, int yOffset)
    : AnimMovieWrapper(std::move(movie)),
      _numRows(std::max(1, rows)),
      _numCols(std::max(1, columns)),
      _isVertical(vertical),
      _xSpace(xSpace),
      _ySpace(ySpace),
      _xOffset(xOffset),
      _yOffset(yOffset),
      _useAssetBoundsForCropping(cropByAssetBounds),
      _cropAsset(std::move(cropAsset)) {
    _listContainer = std::make_shared<rt::Sprite>();
    _listContainer->setName("listContainer");
    _touchBackgroundQuad = std::make_shared<rt::Quad>(1.0f, 1.0f, 0x000000);
    _touchBackgroundQuad->setAlpha(0);
    _listContainer->addChild(_touchBackgroundQuad);
    if (auto* c = container()) c->addChild(_listContainer);
    // The clip rectangle is in stage units, so a resize makes the old one stale.
    if (auto* stage = StageContext::stage())
        _resizeSub = stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { refreshMask(); });
    if (_useAssetBoundsForCropping) {
        if (!_cropAsset)
            throw std::invalid_argument("[AnimPanelList] cropping by asset bounds needs a crop asset");
        _cropAsset->setTouchable(false);
        // Bounds relative to the stage are worth taking once the crop asset is on it.
        _cropSub =
            _cropAsset->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { refreshMask(); });
    }
}

AnimPanelList::~AnimPanelList() {
    // A running tween sits in the juggler and can outlast the list; its completion handler tests
    // this token before it touches the list.
    _life.end();
}

// Seconds, so the swipe velocities are in units per second. A custom _clock has to return seconds
// too.
double AnimPanelList::now() const {
    return _clock ? _clock() : core::FrameTicker::current().nowMs() / 1000.0;
}

void AnimPanelList::setPosition(double v) {
    if (_isVertical)
        _listContainer->setY(static_cast<float>(v));
    else
        _listContainer->setX(static_cast<float>(v));
}

// Counts lines along the scroll axis, where a part-filled page adds just the lines it uses. With 2
// rows, 3 columns and 3 lines to a page, 8 panels give 3 * 1 + min(3, 2) = 5.
int AnimPanelList::linesOccupied() const {
    int n = numPanels(), per = _numRows * _numCols, p = linesPerPage();
    return p * (n / per) + std::min(p, n % per);
}

int AnimPanelList::lastPanelLine() const {
    int n = numPanels();
    if (n == 0) return 0;
    int per = _numRows * _numCols;
    return _isVertical ? (n - 1) % _numRows + _numRows * ((n - 1) / per)
                       : (n - 1) % _numCols + _numCols * ((n - 1) / per);
}

double AnimPanelList::clipExtent() const {
    if (!_mask) return linesPerPage() * cell();
    // The clip rectangle is in stage units; the list scrolls in its container's units, which
    // differ by the scale of the container and all its ancestors (a scaled popup).
    rt::Point scale = utils::StageDisplayUtils::getRealScale(*_listContainer);
    // The absolute value serves mirrored containers. A mask 600 wide at scale 2 covers 300
    // container units; a scale of 0 falls back to one page of cells instead of dividing by it.
    double s = std::abs(_isVertical ? scale.y : scale.x);
    double extent = _isVertical ? _mask->height : _mask->width;
    return s > 0 ? extent / s : linesPerPage() * cell();
}

void AnimPanelList::refreshMask() {
    auto* movie = container();
    if (!movie) return;
    if (_useAssetBoundsForCropping && _cropAsset) {
        try {
            // If getBounds throws, the previous mask stays in force.
            _mask = _cropAsset->getBounds(nullptr);
            movie->setClipRect(_mask);
        } catch (const std::exception&) {
        }
        return;
    }
    if (_displayList.empty()) return;
    double w = _panelWidth, h = _panelHeight;
    // The corner is half a cell before the first line in view, since panel positions are treated
    // as cell centres. Adding _curCol cells cancels the scroll: with cells 100 wide, _curCol 3 and
    // the container at -300, local x is 250 and lands at -50 in the parent. This holds when the
    // list rests on a line, which is why tweenTo calls here at its end.
    rt::Point local = _isVertical
                          ? rt::Point{static_cast<float>(-w / 2), static_cast<float>(-h / 2 + h * _curCol)}
                          : rt::Point{static_cast<float>(-w / 2 + w * _curCol), static_cast<float>(-h / 2)};
    rt::Point corner = _listContainer->localToGlobal(local);
    rt::Point scale = utils::StageDisplayUtils::getRealScale(*movie);
    _mask = rt::Rect{corner.x, corner.y, static_cast<float>(_numCols * w * scale.x),
                     static_cast<float>(_numRows * h * scale.y)};
    movie->setClipRect(_mask);
}

void AnimPanelList::addPanel(const Panel& panel) {
    addPanelInternals(panel);
    rescaleTouchQuad();
    if (!_displayList.empty()) refreshVisibilityForItemAt(numPanels() - 1);
    refreshScrollButtons();
}

void AnimPanelList::rescaleTouchQuad() {
    // Index 0 keeps the quad behind the panels.
    _listContainer->addChildAt(_touchBackgroundQuad, 0);
    _touchBackgroundQuad->setScaleX(_listContainer->scaleX());
    _touchBackgroundQuad->setScaleY(_listContainer->scaleY());
    _touchBackgroundQuad->setAlpha(0);
}

void AnimPanelList::addPanelInternals(const Panel& panel) {
    if (!panel || panel->isDisposed()) return;
    auto& movie = *panel->asset();
    // The first panel fixes the cell size for the whole list; a negative width means not yet
    // measured. With _xSpace 0.1, a panel 100 wide makes cells of 110.
    if (_panelWidth < 0) {
        // The panel's own height: a panel may give the layout a fixed height of its own.
        _panelHeight = (1 + _ySpace) * panel->height();
        _panelWidth = (1 + _xSpace) * panel->width();
    }
    _displayList.push_back(panel);
    int i = numPanels() - 1, r = _numRows, c = _numCols, per = r * c;
    double x, y;
    // A vertical list fills each column downwards and stacks its pages downwards; a horizontal one
    // fills each row and puts its pages side by side. With 2 rows and 3 columns, panel 7 goes to
    // column 0, row 3 in the first case and to column 4, row 0 in the second.
    if (_isVertical) {
        x = ((i / r) % c) * _panelWidth;
        y = (i % r + r * (i / per)) * _panelHeight;
    } else {
        x = (i % c + c * (i / per)) * _panelWidth;
        y = ((i / c) % r) * _panelHeight;
    }
    movie.setPosition(static_cast<float>(x + _xOffset), static_cast<float>(y + _yOffset));
    _listContainer->addChild(panel->asset());
}

// With replace, the old panels are disposed and the cell size is measured afresh. Item visibility
// and scroll buttons are not refreshed here, as they are in addPanel.
void AnimPanelList::addPanelsFromVector(const std::vector<Panel>& panels, bool replace) {
    if (replace) removePanels();
    for (const auto& p : panels)
        if (p) addPanelInternals(p);
    rescaleTouchQuad();
}

int AnimPanelList::getPage() const {
    // Pages count from 1: with 3 lines to a page, _curCol 4 is on page 2.
    return _curCol / linesPerPage() + 1;
}

int AnimPanelList::getMaxPage() const {
    // A part-filled page counts in full, so 7 panels in 2 rows and 3 columns make 2 pages; an
    // empty list still has one.
    int pages = static_cast<int>(std::ceil(static_cast<double>(numPanels()) / _numRows / _numCols));
    return pages == 0 ? 1 : pages;
}

// The panels stay usable by their owner. Scroll position, _curCol and cell size are kept, so
// panels added next use the old cells.
void AnimPanelList::removeDontDispose() {
    for (const auto& p : _displayList)
        if (p->asset()) p->asset()->removeFromParent(false);
    _displayList.clear();
}

void AnimPanelList::removePanels() {
    // A paging or snapping step still running would move the emptied list and end it later.
    StageContext::juggler().removeTweens(_listContainer);
    // The removed tween would have cleared this on completion; left set, it would block the scroll
    // buttons for good.
    _buttonLock = false;
    // endSwipe will not run for this swipe, so the lock is released here, while _touchState still
    // tells that there was one.
    if (_touchState == TOUCH_STATE_SWIPING) AnimButton::DisableButtonLock(this);
    if (_touchState != TOUCH_STATE_NONE) enterState(TOUCH_STATE_NONE);
    for (auto it = _displayList.rbegin(); it != _displayList.rend(); ++it) (*it)->dispose();
    _displayList.clear();
    _listContainer->setPosition(0, 0);
    _panelWidth = _panelHeight = -1;
    _curCol = 0;
}

void AnimPanelList::tweenTo(double target) {
    auto tween = std::make_shared<rt::Tween>(_listContainer, PAGE_SECONDS, "ease-out");
    rt::DisplayObject* c = _listContainer.get();
    if (_isVertical)
        tween->animate(c, &rt::DisplayObject::y, &rt::DisplayObject::setY, static_cast<float>(target));
    else
        tween->animate(c, &rt::DisplayObject::x, &rt::DisplayObject::setX, static_cast<float>(target));
    auto alive = _life.weak();
    tween->setOnComplete([this, alive] {
        // The token comes first because isDisposed reads the list itself, which may be gone.
        if (!alive || isDisposed()) return;
        _buttonLock = false;
        dispatchEventWith(AnimPanelEvent::PANEL_SCROLLED);
        refreshMask();
    });
    StageContext::juggler().add(tween);
}

void AnimPanelList::scrollLeftOrUp(int step) {
    // Ignored while a button-driven tween runs, because the target is worked out from the current
    // position and would miss the line grid halfway through.
    if (_buttonLock || _displayList.empty()) return;
    // A negative step means a whole page.
    if (step < 0) step = linesPerPage();
    _curCol = std::max(0, _curCol - step);
    double target = std::min(0.0, position() + step * cell());
    _buttonLock = true;
    tweenTo(target);
    refreshScrollButtons();
    // Done before the tween moves anything, so the panels about to slide in are already visible.
    // PANEL_SCROLLED is sent now and again when the tween completes.
    refreshItemVisibility();
    dispatchEventWith(AnimPanelEvent::PANEL_SCROLLED);
}

void AnimPanelList::scrollRightOrDown(int step) {
    if (_buttonLock || _displayList.empty()) return;
    if (step < 0) step = linesPerPage();
    // With 8 panels in 2 rows and 3 columns and cells of 110, a first step of 3 gives _curCol 3
    // and target -330. A second is held to min(6, 4) = 4 and max(-440, -660) = -440.
    _curCol = std::max(0, std::min(_curCol + step, numPanels() / _numRows));
    double target = std::max(-(lastPanelLine() * cell()), position() - step * cell());
    _buttonLock = true;
    tweenTo(target);
    refreshScrollButtons();
    refreshItemVisibility();
    dispatchEventWith(AnimPanelEvent::PANEL_SCROLLED);
}

void AnimPanelList::refreshItemVisibility() {
    for (int i = 0; i < numPanels(); ++i) refreshVisibilityForItemAt(i);
}

void AnimPanelList::refreshVisibilityForItemAt(int i) {
    if (i < 0 || i >= numPanels()) return;
    int r = _numRows, c = _numCols;
    // Keeps the page before and the page after the current one visible as well, so movement does
    // not uncover gaps. With 2 rows, 3 columns and _curCol 3, a horizontal list shows panels 0 to
    // 17.
    bool visible = _isVertical ? (_curCol - r) * c <= i && i < (_curCol + 2 * r) * c
                               : (_curCol - c) * r <= i && i < (_curCol + 2 * c) * r;
    // Through the panel, whose override may build or drop parts as it is shown or hidden; a panel
    // that its screen disposed while listed has nothing left to show.
    auto& panel = *_displayList[i];
    if (!panel.isDisposed() && panel.visible() != visible) panel.setVisible(visible);
}

namespace {
// A button at its bound takes no touches and shows "off" if its movie has that frame; otherwise it
// is touchable and shows "up".
void showBound(const std::shared_ptr<AnimButton>& button, bool atBound) {
    if (!button || button->isDisposed()) return;
    auto& movie = *button->asset();
    movie.setTouchable(!atBound);
    if (auto* m = dynamic_cast<rt::anim::Movie*>(&movie)) {
        std::string_view label = atBound ? "off" : "up";
        if (m->hasLabel(label)) m->gotoAndStop(label);
    }
}
}  // namespace

void AnimPanelList::refreshScrollButtons() {
    showBound(_leftOrUpScrollBtn, atLeftOrUpBound());
    showBound(_rightOrDownScrollBtn, atRightOrDownBound());
}

bool AnimPanelList::atLeftOrUpBound() const {
    return _curCol <= 0;
}

bool AnimPanelList::atRightOrDownBound() const {
    int lines = static_cast<int>(std::ceil(static_cast<double>(numPanels()) / _numRows));
    // For a horizontal list of 2 rows and 3 columns, 12 panels make 6 lines and the bound starts
    // at _curCol 3. If everything fits, the right side is zero or less and the list is at both
    // bounds from the start.
    return _curCol >= lines - _numCols;
}

void AnimPanelList::setLeftOrUpScrollBtn(std::shared_ptr<AnimButton> button) {
    // A null leaves the present button in place.
    if (!button) return;
    _leftOrUpScrollBtn = std::move(button);
    _leftSub = _leftOrUpScrollBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                    [this](rt::Event&) { scrollLeftOrUp(linesPerPage()); });
    refreshScrollButtons();
}

void AnimPanelList::setRightOrDownBtn(std::shared_ptr<AnimButton> button) {
    if (!button) return;
    _rightOrDownScrollBtn = std::move(button);
    _rightSub = _rightOrDownScrollBtn->addEventListener(
        AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { scrollRightOrDown(linesPerPage()); });
    refreshScrollButtons();
}

void AnimPanelList::setScrollBar(std::shared_ptr<AnimScrollBar> bar) {
    if (!bar) return;
    _scrollBar = std::move(bar);
    _barSub = _scrollBar->addEventListener(AnimScrollBarEvent::SCROLL_UPDATE, [this](rt::Event& e) {
        setScrollRatio(static_cast<AnimScrollBarEvent&>(e).scrollRatio);
    });
}

void AnimPanelList::setScrollRatio(double ratio) {
    // A ratio out of range is ignored, not clamped.
    if (ratio < 0 || ratio > 1 || _displayList.empty()) return;
    // Lines, cells and clip all in the container's units, full screen or not.
    double furthest = std::max(0.0, linesOccupied() * cell() - clipExtent());
    // With 5 lines of 110 and a clip of 330 the furthest scroll is 220, so ratio 0.5 gives -110
    // and _curCol 1. The scroll bar is not written to, being the source of the ratio.
    setPosition(-ratio * furthest);
    _curCol = static_cast<int>(std::abs(position()) / cell());
    refreshItemVisibility();
}

void AnimPanelList::setScrollbarEnabled(bool on) {
    if (!_scrollBar) throw std::logic_error("[AnimPanelList] set a scroll bar first");
    if (on) {
        _scrollBar->enable();
        if (!_scrollBar->isDisposed()) _scrollBar->setVisible(true);
        refreshScrollButtons();
    } else {
        _scrollBar->disable();
        if (!_scrollBar->isDisposed()) _scrollBar->setVisible(false);
        // Without the bar both scroll buttons act as if at their bounds; switching it on again
        // restores their real state.
        showBound(_leftOrUpScrollBtn, true);
        showBound(_rightOrDownScrollBtn, true);
    }
}

void AnimPanelList::setTouchSnapMode(int mode) {
    _touchSnapMode = mode;
    if (mode < TOUCH_SNAP_NONE || mode > TOUCH_SNAP_PAGE)
        throw std::out_of_range("SnapMode value outside expected range!");
}

void AnimPanelList::setTouchScrollEnabled(bool on) {
    if (on == _touchScrollEnabled) return;
    _touchScrollEnabled = on;
    if (on) {
        _listTouchSub = _listContainer->addEventListener(
            rt::TouchEvent::TOUCH, [this](rt::Event& e) { onListTouch(static_cast<rt::TouchEvent&>(e)); });
        _gestureRecognizer = std::make_unique<input::TouchTracker>();
        _swipeSub = _gestureRecognizer->addEventListener(input::TouchTracker::SWIPE_MOVED,
                                                         [this](rt::Event&) { onSwipeMove(); });
        enterState(TOUCH_STATE_NONE);
    } else {
        // Leaves any swipe or coast while its subscriptions still exist. The lock is released next
        // because endSwipe can no longer be reached.
        enterState(TOUCH_STATE_NONE);
        AnimButton::DisableButtonLock(this);
        _listTouchSub.cancel();
        _swipeSub.cancel();
        _gestureRecognizer.reset();
    }
}

void AnimPanelList::onListTouch(rt::TouchEvent& event) {
    if (!_gestureRecognizer) return;
    for (const auto& touch : event.getTouches(_listContainer.get())) {
        input::TouchSample sample{touch.id(), touch.globalX(), touch.globalY()};
        switch (touch.phase()) {
            case rt::TouchPhase::Began:
                _gestureRecognizer->began(sample);
                break;
            case rt::TouchPhase::Moved: {
                rt::Point m = touch.getMovement(_listContainer->parent());
                // Set before the tracker hears of the move, since onSwipeMove reads it from within
                // the tracker's SWIPE_MOVED event.
                _moveDelta = _isVertical ? m.y : m.x;
                _gestureRecognizer->moved(sample);
                break;
            }
            case rt::TouchPhase::Ended:
                _gestureRecognizer->ended(sample);
                if (_touchState == TOUCH_STATE_SWIPING) endSwipe();
                break;
            default:
                break;
        }
        // A listener may have switched touch scrolling off during this touch, which drops the
        // tracker.
        if (!_gestureRecognizer) return;
    }
}

// Clears what belongs to the old state before setting up the new one. Leaving a swipe zeroes
// _accumulatedVelocity, so endSwipe has to read it first. Entering rest again still stops any
// leftover velocity.
void AnimPanelList::enterState(int state) {
    if (state == _touchState) {
        if (state == TOUCH_STATE_NONE) _cruiseVelocity = 0;
        return;
    }
    if (_touchState == TOUCH_STATE_SWIPING) {
        _swipeStartPos.reset();
        _lastAccumulationTime = 0;
        _accumulatedVelocity = 0;
        _unaccountedDelta = 0;
    } else if (_touchState == TOUCH_STATE_COASTING) {
        _coastSub.cancel();
        _cruiseVelocity = 0;
    }
    _touchState = state;
    if (state == TOUCH_STATE_NONE) {
        _cruiseVelocity = 0;
    } else if (state == TOUCH_STATE_SWIPING) {
        _swipeStartPos = position();
        _cruiseVelocity = 0;
        _accumulatedVelocity = 0;
        _unaccountedDelta = 0;
        _lastAccumulationTime = now();
    } else {
        _coastSub = asset()->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { onCoastFrame(); });
        // Starts the clock at the release, so the first frame covers just the time since then.
        _coastLastFrameTime = now();
    }
}

void AnimPanelList::onSwipeMove() {
    enterState(TOUCH_STATE_SWIPING);
    // Small wobbles up to 25 units still let a button click. The travel is that of the list, not
    // of the finger, so pulling against an end does not take the lock. Repeated calls add this
    // owner once.
    if (_swipeStartPos && std::abs(position() - *_swipeStartPos) > 25) AnimButton::EnableButtonLock(this);
    double delta = _moveDelta;
    moveBy(delta);
    double t = now();
    double dt = t - _lastAccumulationTime;
    // Moves with no time between them are saved up for the next one. A move of 4 with dt 0 and
    // then 6 after 0.02 s give (6 + 4) / 0.02 = 500; smoothed from rest, that becomes 125.
    double v = dt > 0 ? (delta + _unaccountedDelta) / dt : 0;
    if (dt > 0 && std::abs(v) > 0) {
        _accumulatedVelocity = 0.75 * _accumulatedVelocity + 0.25 * v;
        _lastAccumulationTime = t;
        _unaccountedDelta = 0;
    } else {
        _unaccountedDelta += delta;
    }
}

void AnimPanelList::endSwipe() {
    _cruiseVelocity = std::clamp(_accumulatedVelocity, -TOUCH_SCROLL_MAX_VELOCITY, TOUCH_SCROLL_MAX_VELOCITY);
    // Too slow to coast: the list stops here and snaps at once. Otherwise onCoastFrame does the
    // snapping when the speed has run down.
    if (std::abs(_cruiseVelocity) < TOUCH_SCROLL_MIN_VELOCITY) {
        _cruiseVelocity = 0;
        enterState(TOUCH_STATE_NONE);
        snap();
    } else {
        double v = _cruiseVelocity;
        enterState(TOUCH_STATE_COASTING);
        _cruiseVelocity = v;
    }
    AnimButton::DisableButtonLock(this);
}

void AnimPanelList::onCoastFrame() {
    double t = now();
    double dt = t - _coastLastFrameTime;
    _coastLastFrameTime = t;
    if (dt <= 0) return;
    moveBy(dt * _cruiseVelocity);
    // Applied once per counted frame, whatever its length.
    _cruiseVelocity *= TOUCH_SCROLL_DAMPENING;
    if (std::abs(_cruiseVelocity) < TOUCH_SCROLL_MIN_VELOCITY) {
        enterState(TOUCH_STATE_NONE);
        snap();
    }
}

void AnimPanelList::moveBy(double delta) {
    if (_displayList.empty()) return;
    double furthest = std::max(0.0, linesOccupied() * cell() - clipExtent());
    double lower = -furthest;
    // Page snapping in a horizontal list must reach the start of the last page even if it is part
    // filled. With 8 panels in 2 rows and 3 columns, cells of 110 and a clip of 330, that is -330,
    // where the plain limit is -220.
    if (!_isVertical && _touchSnapMode == TOUCH_SNAP_PAGE)
        lower = -(getMaxPage() - 1) * _numCols * _panelWidth;
    double pos = std::max(std::min(position() + delta, 0.0), lower);
    setPosition(pos);
    _curCol = static_cast<int>(std::abs(pos) / cell());
    // A list that fits its clip has nowhere to scroll; 0 is sent instead of dividing by zero.
    if (_scrollBar) _scrollBar->setScrollPosition(furthest == 0 ? 0 : std::abs(pos) / furthest);
    refreshItemVisibility();
    refreshScrollButtons();
    dispatchEventWith(AnimPanelEvent::PANEL_SCROLLED);
}

void AnimPanelList::snap() {
    if (_touchSnapMode == TOUCH_SNAP_NONE || _displayList.empty()) return;
    if (_touchSnapMode == TOUCH_SNAP_PAGE) {
        int p = linesPerPage();
        int page = static_cast<int>(std::floor(static_cast<double>(_curCol) / p + 0.5)) + 1;
        page = std::clamp(page, 1, getMaxPage());
        _curCol = (page - 1) * p;
    } else {
        _curCol = static_cast<int>(std::lround(std::abs(position()) / cell()));
    }
    double target = std::max(-_curCol * cell(), -(lastPanelLine() * cell()));
    tweenTo(target);
    refreshScrollButtons();
    refreshItemVisibility();
}

void AnimPanelList::onDispose() {
    if (isDisposed()) return;
    // Also stops tweens, ends a swipe and releases its lock before the tracker goes.
    removePanels();
    setTouchScrollEnabled(false);
    _cropSub.cancel();
    _gestureRecognizer.reset();
    _barSub.cancel();
    _leftSub.cancel();
    _rightSub.cancel();
    // The list disposes the scroll bar and both buttons it was given, so they should not be shared
    // with another owner.
    if (_scrollBar) _scrollBar->dispose();
    if (_leftOrUpScrollBtn) _leftOrUpScrollBtn->dispose();
    if (_rightOrDownScrollBtn) _rightOrDownScrollBtn->dispose();
    _scrollBar.reset();
    _leftOrUpScrollBtn.reset();
    _rightOrDownScrollBtn.reset();
    _resizeSub.cancel();
    // Catches a tween added since removePanels ran.
    StageContext::juggler().removeTweens(_listContainer);
}

}  // namespace tarnwick::ui

// A paged grid of panels: movie wrappers laid out in pages of rows x columns inside a container
// that slides behind a clip rectangle. A horizontal list pages along x (a page fills row by row,
// pages side by side), a vertical one along y (a page fills column by column, pages stacked).
// It pages with optional buttons (0.4 s steps; requests during a step are ignored), follows an
// optional scroll bar, and with touch scrolling on follows a finger, coasts after a quick release
// and snaps to a panel or a page. While a swipe has moved the list more than 25 units it holds the
// shared button lock, so that no panel button reacts.
//
// Only the page before, the current page and the page after are visible. PANEL_SCROLLED goes out
// at the start and the end of each paging step and on every touch move.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/input/TouchTracker.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::ui {

class AnimPanelEvent : public rt::Event {
public:
    static constexpr std::string_view PANEL_SCROLLED = "AnimPanelEvent:PANEL_SCROLLED";
    explicit AnimPanelEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : rt::Event(std::string(type), bubbles, std::move(data)) {}
};

class AnimPanelList : public core::AnimMovieWrapper {
public:
    static constexpr int TOUCH_SNAP_NONE = 0;
    static constexpr int TOUCH_SNAP_ITEM = 1;
    static constexpr int TOUCH_SNAP_PAGE = 2;
    static constexpr int TOUCH_STATE_NONE = 0;
    static constexpr int TOUCH_STATE_SWIPING = 1;
    static constexpr int TOUCH_STATE_COASTING = 2;
    static constexpr double TOUCH_SCROLL_MAX_VELOCITY = 1000;
    static constexpr double TOUCH_SCROLL_MIN_VELOCITY = 300;
    static constexpr double TOUCH_SCROLL_DAMPENING = 0.95;
    static constexpr double PAGE_SECONDS = 0.4;

    using Panel = std::shared_ptr<core::AnimMovieWrapper>;

    AnimPanelList(std::shared_ptr<rt::DisplayObject> movie, int rows, int columns, bool vertical = false,
                  bool cropByAssetBounds = false, double xSpace = 0, double ySpace = 0,
                  std::shared_ptr<rt::DisplayObject> cropAsset = nullptr, int xOffset = 0, int yOffset = 0);
    ~AnimPanelList() override;

    virtual void refreshMask();
    void addPanel(const Panel& panel);
    void addPanelsFromVector(const std::vector<Panel>& panels, bool replace = true);
    int getPage() const;
    int getMaxPage() const;
    void removeDontDispose();
    void removePanels();
    void scrollLeftOrUp(int step = -1);
    void scrollRightOrDown(int step = -1);
    void refreshItemVisibility();
    void refreshVisibilityForItemAt(int index);
    void refreshScrollButtons();
    bool atLeftOrUpBound() const;
    bool atRightOrDownBound() const;
    void setLeftOrUpScrollBtn(std::shared_ptr<AnimButton> button);
    void setRightOrDownBtn(std::shared_ptr<AnimButton> button);
    void setScrollBar(std::shared_ptr<AnimScrollBar> bar);
    void setScrollRatio(double ratio);
    void setScrollbarEnabled(bool on);
    void setTouchScrollEnabled(bool on);
    void setXSpace(double v) { _xSpace = v; }
    void setYSpace(double v) { _ySpace = v; }
    int numPanels() const { return static_cast<int>(_displayList.size()); }
    int panelsPerPage() const { return _numRows * _numCols; }
    const std::vector<Panel>& panels() const { return _displayList; }
    int touchSnapMode() const { return _touchSnapMode; }
    // Throws std::out_of_range "SnapMode value outside expected range!" outside 0 to 2 (the
    // value is kept and snaps as item mode).
    void setTouchSnapMode(int mode);
    void onDispose() override;

    // Inspection for screens and tests.
    int curCol() const { return _curCol; }
    int touchState() const { return _touchState; }
    bool buttonLock() const { return _buttonLock; }
    double panelWidth() const { return _panelWidth; }
    double panelHeight() const { return _panelHeight; }
    const std::shared_ptr<rt::Sprite>& listContainer() const { return _listContainer; }
    const std::optional<rt::Rect>& mask() const { return _mask; }
    // Lines the panels occupy, and the line of the last panel.
    int linesOccupied() const;
    int lastPanelLine() const;
    // The seconds clock of swipe velocities and coasting (the current frame ticker's by default).
    void setClock(std::function<double()> clock) { _clock = std::move(clock); }

protected:
    void addPanelInternals(const Panel& panel);
    void rescaleTouchQuad();

private:
    int linesPerPage() const { return _isVertical ? _numRows : _numCols; }
    double cell() const { return _isVertical ? _panelHeight : _panelWidth; }
    double position() const { return _isVertical ? _listContainer->y() : _listContainer->x(); }
    void setPosition(double v);
    double clipExtent() const;
    void tweenTo(double target);
    void onListTouch(rt::TouchEvent& event);
    void onSwipeMove();
    void endSwipe();
    void onCoastFrame();
    void enterState(int state);
    void moveBy(double delta);
    void snap();
    double now() const;

    int _numRows, _numCols;
    bool _isVertical;
    double _xSpace, _ySpace;
    int _xOffset, _yOffset;
    std::vector<Panel> _displayList;
    std::shared_ptr<rt::Sprite> _listContainer;
    std::shared_ptr<rt::Quad> _touchBackgroundQuad;
    double _panelWidth = -1, _panelHeight = -1;
    int _curCol = 0;
    bool _useAssetBoundsForCropping;
    std::shared_ptr<rt::DisplayObject> _cropAsset;
    std::optional<rt::Rect> _mask;
    std::shared_ptr<AnimScrollBar> _scrollBar;
    std::shared_ptr<AnimButton> _leftOrUpScrollBtn, _rightOrDownScrollBtn;
    bool _buttonLock = false;
    bool _touchScrollEnabled = false;
    std::unique_ptr<input::TouchTracker> _gestureRecognizer;
    int _touchState = TOUCH_STATE_NONE;
    int _touchSnapMode = TOUCH_SNAP_ITEM;
    std::optional<double> _swipeStartPos;
    double _accumulatedVelocity = 0;
    double _lastAccumulationTime = 0;
    double _unaccountedDelta = 0;
    double _cruiseVelocity = 0;
    double _coastLastFrameTime = 0;
    double _moveDelta = 0;
    std::function<double()> _clock;
    rt::Subscription _resizeSub, _cropSub, _leftSub, _rightSub, _barSub, _listTouchSub, _swipeSub, _coastSub;
    rt::LifeToken _life;
};

}  // namespace tarnwick::ui

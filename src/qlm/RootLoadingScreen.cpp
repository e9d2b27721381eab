/*
 * Runs the two forms of loading cover: one drawn here from quads and text, the other passing its
 * calls on to the library's screen. In the drawn cover, start resets the bar and shows the cover,
 * setProgress moves the bar, and signalLoadComplete either closes it or waits for the enter
 * button. Both ways of closing meet in endLoadingScreen, which records the time and raises the
 * closed event. The flags _loading, _initialMode and _initialLoad carry the state between these
 * calls.
 */
#include "qlm/RootLoadingScreen.h"

#include <algorithm>

#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/TouchEvent.h"

namespace qlm {

namespace {
constexpr float BAR_WIDTH = 480, BAR_HEIGHT = 18;
constexpr float ENTER_WIDTH = 220, ENTER_HEIGHT = 64;
}  // namespace

BasicLoadingScreen::BasicLoadingScreen(rt::Stage& stage, tarnwick::core::FrameTicker& ticker)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()), _stage(stage), _ticker(ticker) {
    // The cast holds because the initializer list above hands the base a Sprite as its asset.
    auto& cover = static_cast<rt::Sprite&>(*asset());
    cover.setName("LoadingScreen");
    _field = std::make_shared<rt::Quad>(1, 1, 0x120E1C);
    _field->setName("Background");
    _barBack = std::make_shared<rt::Quad>(BAR_WIDTH, BAR_HEIGHT, 0x3A2F4F);
    _bar = std::make_shared<rt::Quad>(BAR_WIDTH, BAR_HEIGHT, 0xE8C170);
    _bar->setName(std::string(BAR));
    rt::TextFormat format;
    format.size = 22;
    _label = std::make_shared<rt::TextField>(BAR_WIDTH, 40, "Loading 0%", format);
    _label->setName("LoaderText");
    _enter = std::make_shared<rt::Sprite>();
    _enter->setName(std::string(ENTER_BUTTON));
    _enter->addChild(std::make_shared<rt::Quad>(ENTER_WIDTH, ENTER_HEIGHT, 0x7D5BA6));
    format.size = 28;
    format.bold = true;
    auto enterText = std::make_shared<rt::TextField>(ENTER_WIDTH, ENTER_HEIGHT, "Enter", format);
    enterText->setName("Enter_txt");
    enterText->setTouchable(false);
    _enter->addChild(enterText);
    _enter->setVisible(false);
    // Order matters: later children draw over earlier ones, so the field goes first and the bar
    // follows its backing.
    for (auto child :
         std::initializer_list<std::shared_ptr<rt::DisplayObject>>{_field, _barBack, _bar, _label, _enter})
        cover.addChild(child);
    // Both handlers capture this, so their subscriptions are held in _subs. Acting on the Ended
    // phase means the press alone does not close the cover.
    _subs += _enter->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) {
        if (static_cast<rt::TouchEvent&>(e).getTouch(_enter.get(), rt::TouchPhase::Ended)) onEnterTouched();
    });
    _subs += _stage.addEventListener(rt::Event::RESIZE, [this](rt::Event&) { layout(); });
    layout();
    cover.setVisible(false);
}

BasicLoadingScreen::~BasicLoadingScreen() {
    dispose();
}

void BasicLoadingScreen::layout() {
    if (isDisposed()) return;
    // A floor of 1 keeps the field from being sized to zero. With a 1000x600 stage the bar lands
    // at x = (1000 - 480) / 2 = 260, y = 480, the label at y = 436 and the button at x = 390, y =
    // 356.
    float w = static_cast<float>(std::max(_stage.stageWidth(), 1));
    float h = static_cast<float>(std::max(_stage.stageHeight(), 1));
    _field->setWidth(w);
    _field->setHeight(h);
    float x = (w - BAR_WIDTH) / 2, y = h * 0.8f;
    _barBack->setX(x);
    _barBack->setY(y);
    _bar->setX(x);
    _bar->setY(y);
    _label->setX(x);
    _label->setY(y - 44);
    _enter->setX((w - ENTER_WIDTH) / 2);
    _enter->setY(y - ENTER_HEIGHT - 60);
}

void BasicLoadingScreen::start(const std::string& target, const std::string& sceneId) {
    if (isDisposed()) return;
    _target = target;
    _sceneId = sceneId;
    // The first load after a login is the initial one; the start-up's own cover is not.
    if (target != "init") {
        // Moves the one-time mode into this load: after reload(), the first start with a target
        // other than "init" gets true and the next gets false. A "hog" load uses it up as well.
        _initialLoad = _initialMode;
        _initialMode = false;
    }
    _loading = true;
    _lastStart = _ticker.nowMs();
    _enter->setVisible(false);
    setProgress(0);
    // Shown before the event goes out, so listeners find the cover visible, with its target set
    // and progress at 0.
    asset()->setVisible(true);
    dispatchEventWith(LOAD_SCREEN_OPENED);
}

// Raises the event alone; visibility, progress and the start time stay as they are.
void BasicLoadingScreen::show() {
    dispatchEventWith(LOAD_SCREEN_OPENED);
}

void BasicLoadingScreen::setProgress(double ratio) {
    if (isDisposed()) return;
    _progress = std::clamp(ratio, 0.0, 1.0);
    // The bar keeps a sliver of scale at zero progress, while _progress itself stays 0. The label
    // truncates, so 0.999 reads 99%.
    _bar->setScaleX(static_cast<float>(std::max(_progress, 0.001)));
    _label->setText("Loading " + std::to_string(static_cast<int>(_progress * 100)) + "%");
}

// Ignored unless a load is running. While the enter button waits, _loading stays true, so
// isLoading() still answers true until the cover closes.
void BasicLoadingScreen::signalLoadComplete() {
    if (isDisposed() || !_loading) return;
    setProgress(1);
    if (_target == "iso" && _initialLoad) {
        _enter->setVisible(true);
        return;
    }
    endLoadingScreen();
}

// Needs both flags, since the button's own flag says nothing of whether the cover around it is
// hidden.
bool BasicLoadingScreen::enterButtonVisible() const {
    return !isDisposed() && asset()->visible() && _enter->visible();
}

void BasicLoadingScreen::onEnterTouched() {
    if (!enterButtonVisible()) return;
    _initialLoad = false;
    endLoadingScreen();
}

// The visibility check makes a second call do nothing, so one opening yields one closed event.
// State is settled before the event, which lets a listener start another load from its handler.
void BasicLoadingScreen::endLoadingScreen() {
    if (isDisposed() || !asset()->visible()) return;
    _loading = false;
    _lastStop = _ticker.nowMs();
    _enter->setVisible(false);
    asset()->setVisible(false);
    dispatchEventWith(LOAD_SCREEN_CLOSED);
}

// The cover keeps ownership; callers must not hold the pointer beyond its life.
rt::DisplayObject* BasicLoadingScreen::enterButtonDisplay() const {
    return _enter.get();
}

void BasicLoadingScreen::onDispose() {}

// ------------------------------------------------------------------ the library's screen

LibraryLoadingScreen::~LibraryLoadingScreen() = default;

// Listeners attach to the wrapped screen itself, so its events need no forwarding.
rt::EventDispatcher& LibraryLoadingScreen::events() {
    return *_screen;
}
std::shared_ptr<rt::DisplayObject> LibraryLoadingScreen::display() const {
    return _screen->asset();
}
void LibraryLoadingScreen::start(const std::string& target, const std::string& sceneId) {
    _screen->start(target, sceneId);
}
void LibraryLoadingScreen::show() {
    _screen->show();
}
void LibraryLoadingScreen::setProgress(double ratio) {
    _screen->setProgress(ratio);
}
void LibraryLoadingScreen::signalLoadComplete() {
    _screen->signalLoadComplete();
}
bool LibraryLoadingScreen::enterButtonVisible() const {
    return _screen->enterButtonVisible();
}
void LibraryLoadingScreen::endLoadingScreen() {
    _screen->endLoadingScreen();
}
void LibraryLoadingScreen::loadTipXML() {
    _screen->loadTipXML();
}
void LibraryLoadingScreen::reload() {
    _screen->reload();
}
bool LibraryLoadingScreen::isLoading() const {
    return _screen->isLoading();
}
double LibraryLoadingScreen::lastLoadTime() const {
    return _screen->lastLoadTime();
}
const std::string& LibraryLoadingScreen::target() const {
    return _screen->target();
}
// The library's screen may have no button, and null is then passed on to the caller.
rt::DisplayObject* LibraryLoadingScreen::enterButtonDisplay() const {
    auto* button = _screen->enterButton();
    return button ? button->asset().get() : nullptr;
}
void LibraryLoadingScreen::dispose() {
    _screen->dispose();
}

}  // namespace qlm

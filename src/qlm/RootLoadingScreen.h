// The loading screen as the game root drives it: one cover between the UI and popup layers, started
// for a load with a target ("init", "iso" or "hog" with a scene id), fed the loader's progress and
// told when the load is complete. In scene mode a complete load closes the cover at once; the first
// town load after a login (initial mode) shows an enter button instead, and the cover closes when
// the player taps it. LOAD_SCREEN_OPENED is raised at every start and by `show`, LOAD_SCREEN_CLOSED
// whenever an open cover closes.
//
// `LibraryLoadingScreen` is the loader library's screen (QLMLoadingScreen); `BasicLoadingScreen` the
// plain cover the root uses when the library has none: a black field, a progress bar and the enter
// button, drawn in code.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/core/IDisposable.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class Quad;
class Sprite;
class Stage;
class TextField;
}  // namespace rt
namespace tarnwick::core {
class FrameTicker;
}

namespace qlm::ui {
class QLMLoadingScreen;
}

namespace qlm {

class RootLoadingScreen : public virtual tarnwick::core::IDisposable {
public:
    static constexpr std::string_view LOAD_SCREEN_OPENED = "QLMLoadingScreen:LOAD_SCREEN_OPENED";
    static constexpr std::string_view LOAD_SCREEN_CLOSED = "QLMLoadingScreen:LOAD_SCREEN_CLOSED";

    virtual ~RootLoadingScreen() = default;
    // Where the events are raised.
    virtual rt::EventDispatcher& events() = 0;
    virtual std::shared_ptr<rt::DisplayObject> display() const = 0;
    virtual void start(const std::string& target = "iso", const std::string& sceneId = "") = 0;
    virtual void show() = 0;
    virtual void setProgress(double ratio) = 0;
    virtual void signalLoadComplete() = 0;
    virtual bool enterButtonVisible() const = 0;
    virtual void endLoadingScreen() = 0;
    virtual void loadTipXML() = 0;
    virtual void reload() = 0;
    virtual bool isLoading() const = 0;
    // Seconds between the last start and the last close.
    virtual double lastLoadTime() const = 0;
    virtual const std::string& target() const = 0;
    // The enter button's display object, none when the screen has none.
    virtual rt::DisplayObject* enterButtonDisplay() const = 0;
};

// The loading screen drawn from the loader library's "LoadingScreen".
class LibraryLoadingScreen : public RootLoadingScreen {
public:
    explicit LibraryLoadingScreen(std::shared_ptr<ui::QLMLoadingScreen> screen)
        : _screen(std::move(screen)) {}
    ~LibraryLoadingScreen() override;

    rt::EventDispatcher& events() override;
    std::shared_ptr<rt::DisplayObject> display() const override;
    void start(const std::string& target = "iso", const std::string& sceneId = "") override;
    void show() override;
    void setProgress(double ratio) override;
    void signalLoadComplete() override;
    bool enterButtonVisible() const override;
    void endLoadingScreen() override;
    void loadTipXML() override;
    void reload() override;
    bool isLoading() const override;
    double lastLoadTime() const override;
    const std::string& target() const override;
    rt::DisplayObject* enterButtonDisplay() const override;
    void dispose() override;
    ui::QLMLoadingScreen& screen() const { return *_screen; }

private:
    std::shared_ptr<ui::QLMLoadingScreen> _screen;
};

class BasicLoadingScreen : public tarnwick::core::AnimMovieWrapper, public RootLoadingScreen {
public:
    static constexpr std::string_view ENTER_BUTTON = "Enter_btn";
    static constexpr std::string_view BAR = "LoaderBar";

    BasicLoadingScreen(rt::Stage& stage, tarnwick::core::FrameTicker& ticker);
    ~BasicLoadingScreen() override;

    rt::EventDispatcher& events() override { return *this; }
    std::shared_ptr<rt::DisplayObject> display() const override { return asset(); }
    void start(const std::string& target = "iso", const std::string& sceneId = "") override;
    void show() override;
    void setProgress(double ratio) override;
    void signalLoadComplete() override;
    bool enterButtonVisible() const override;
    void endLoadingScreen() override;
    void loadTipXML() override { _tipsRead = true; }
    void reload() override { _initialMode = true; }
    bool isLoading() const override { return _loading; }
    double lastLoadTime() const override { return (_lastStop - _lastStart) / 1000.0; }
    const std::string& target() const override { return _target; }
    const std::string& sceneId() const { return _sceneId; }
    double progress() const { return _progress; }
    bool initialMode() const { return _initialMode; }
    rt::Sprite* enterButton() const { return _enter.get(); }
    rt::DisplayObject* enterButtonDisplay() const override;
    void onDispose() override;

private:
    void layout();
    void onEnterTouched();

    rt::Stage& _stage;
    tarnwick::core::FrameTicker& _ticker;
    std::shared_ptr<rt::Quad> _field, _barBack, _bar;
    std::shared_ptr<rt::Sprite> _enter;
    std::shared_ptr<rt::TextField> _label;
    std::string _target = "init", _sceneId;
    double _progress = 0;
    bool _loading = false;
    bool _initialMode = true;
    bool _initialLoad = false;
    bool _tipsRead = false;
    double _lastStart = 0, _lastStop = 0;
};

}  // namespace qlm

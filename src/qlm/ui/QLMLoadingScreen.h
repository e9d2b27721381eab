// The one full-screen cover shown while assets load, made by the game root from the loader
// library's "LoadingScreen" and placed directly below the popup layer. It shows a progress bar
// ("LoadingBar": the image "LoaderBar" with a percentage in place of "LoaderText") and one of two
// panels: the newspaper (child "Newspaper") on the first town load after a login, which then waits
// for the enter button ("Enter_btn", label "Enter_txt"); or the scene panel (child "LoadingHOG",
// QLMHOGLoadingScreen) with a scene's title and excerpt and a tip on every other load, which closes
// as soon as its caller signals completion.
//
// Events on the screen, delivered synchronously and without data:
//   LOAD_SCREEN_OPENED  from inside `start` and `show`;
//   LOAD_SCREEN_CLOSED  from inside `endLoadingScreen` (so from `signalLoadComplete` on a load that
//                       is not initial, and from the enter button's press).
//
// Progress is measured from the share of the asset loader's items loaded at the start. When
// nothing is left to fetch (every item loaded, or none there at all) the bar runs once from empty
// to full over RUN_SECONDS instead.
//
// The newspaper is the newspaper's own class; until one is installed with `setNewspaperFactory`
// the panel only shows and hides its movie. Deferred work (the bar's run, the scene panel's
// reveal) is cancelled by `dispose`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/core/IDisposable.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Tween;
}
namespace tarnwick::ui {
class ProgressBar;
}

namespace qlm::ui {

class QLMButton;
class QLMHOGLoadingScreen;
class QLMTextField;

class QLMLoadingScreen : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view LOAD_SCREEN_OPENED = "QLMLoadingScreen:LOAD_SCREEN_OPENED";
    static constexpr std::string_view LOAD_SCREEN_CLOSED = "QLMLoadingScreen:LOAD_SCREEN_CLOSED";
    // The root's announcement of a successful game login.
    static constexpr std::string_view PLATFORM_LOGIN = "PLATFORM_LOGIN";
    static constexpr int NUM_TIPS = 21;
    // The tips' keys: these followed by 1 to NUM_TIPS.
    static constexpr std::string_view HOG_TIP = "loading_hog";
    static constexpr std::string_view ISO_TIP = "loading_iso";
    static constexpr double RUN_SECONDS = 1;
    static constexpr const char* ENTER_LABEL = "Enter Quillmere";
    static constexpr std::string_view TARGET_ISO = "iso";
    static constexpr std::string_view TARGET_HOG = "hog";
    static constexpr std::string_view TARGET_INIT = "init";

    // The loader library's archive, compiled into the program; the application entry hands it over
    // before the root builds the library.
    static std::span<const std::uint8_t> LOADING_SCREEN;

    // What the screen asks of the newspaper panel.
    class Newspaper : public virtual tarnwick::core::IDisposable {
    public:
        virtual void setVisible(bool visible) = 0;
        virtual bool visible() const = 0;
        // Day slots hidden, pages shown.
        virtual void setLoadingState() = 0;
        virtual void setLoadRatio(double ratio) = 0;
        virtual void enableRewards() = 0;
        // Asks the game server for the consecutive-day reward.
        virtual void onLogin() = 0;
        virtual void setupLocalizedComponents() = 0;
    };
    using NewspaperFactory =
        std::function<std::unique_ptr<Newspaper>(std::shared_ptr<rt::DisplayObject> movie)>;
    // The newspaper of screens made from now on; an empty factory restores the plain panel.
    static void setNewspaperFactory(NewspaperFactory factory);

    struct Neighbours {
        // The game root, on which PLATFORM_LOGIN is announced; it may be none.
        rt::EventDispatcher* root = nullptr;
        // The build's platform word ("FACEBOOK", "IOS", "ANDROID" or "AMAZON").
        std::string version = "FACEBOOK";
    };

    QLMLoadingScreen(std::shared_ptr<rt::DisplayObject> movie, Neighbours neighbours);
    explicit QLMLoadingScreen(std::shared_ptr<rt::DisplayObject> movie);
    ~QLMLoadingScreen() override;

    // Reads the tips of both kinds; only the first call does anything.
    void loadTipXML();
    void start(std::string_view target = TARGET_ISO, const std::string& hogId = {});
    void show();
    void setProgress(double ratio);
    void signalLoadComplete();
    bool enterButtonVisible() const;
    void endLoadingScreen();
    void handleResize();
    // Back to the initial mode for the next login.
    void reload();

    bool isLoading() const { return _isLoading; }
    bool isInitialLoad() const { return _isInitialLoad; }
    const std::string& lastHOGId() const { return _lastHOGId; }
    const std::string& target() const { return _target; }
    double startFraction() const { return _startFraction; }
    // Seconds between the last start and the last end.
    double lastLoadTime() const { return (_lastStop - _lastStart) / 1000; }

    tarnwick::ui::ProgressBar* bar() const { return _bar.get(); }
    Newspaper* newspaper() const { return _newspaper.get(); }
    QLMHOGLoadingScreen* hogPanel() const { return _hog.get(); }
    QLMButton* enterButton() const { return _enter.get(); }
    const std::shared_ptr<QLMTextField>& enterLabel() const { return _enterTxt; }
    const std::array<std::string, NUM_TIPS>& hogTips() const { return _hogTips; }
    const std::array<std::string, NUM_TIPS>& isoTips() const { return _isoTips; }

    void onDispose() override;

private:
    void onLogin();
    void listenForLogin();
    void setupLocalizedComponents();
    double loadedShare() const;
    void runBar();
    void stopRun();
    void fillScenePanel();
    bool mustDownload() const;
    void onEnter();
    void setPart(std::string_view name, bool visible);

    Neighbours _neighbours;
    bool _isLoading = false;
    bool _isInitialLoad = true;
    std::string _lastHOGId;
    std::string _target{TARGET_ISO};
    double _startFraction = 0;
    double _lastStart = 0, _lastStop = 0;
    bool _tipsRead = false;
    bool _localized = false;
    std::array<std::string, NUM_TIPS> _hogTips, _isoTips;

    std::unique_ptr<tarnwick::ui::ProgressBar> _bar;
    std::unique_ptr<Newspaper> _newspaper;
    std::unique_ptr<QLMHOGLoadingScreen> _hog;
    std::unique_ptr<QLMButton> _enter;
    std::shared_ptr<QLMTextField> _enterTxt;
    std::shared_ptr<rt::Tween> _run;
    float _runRatio = 0;
    rt::SubscriptionBag _loginSubs, _loaderSubs, _enterSubs;
    rt::LifeToken _life;
};

}  // namespace qlm::ui

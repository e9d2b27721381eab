/*
 * Runs the loading cover from opening to closing. start picks the panel for the target, records
 * how much is already loaded and announces the opening; setProgress then moves the bar and the
 * newspaper. signalLoadComplete closes the screen at once when a scene id is known, and otherwise
 * waits for the enter button; both ways end in endLoadingScreen. _lastHOGId decides between the
 * two, and _startFraction sets the bar's zero point. Parts missing from the movie stay null and
 * are skipped.
 */
#include "qlm/ui/QLMLoadingScreen.h"

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/ProgressBar.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMHOGLoadingScreen.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/device/Random.h"
#include "runtime/tween/Tween.h"

namespace qlm::ui {

std::span<const std::uint8_t> QLMLoadingScreen::LOADING_SCREEN;

namespace {

// The newspaper until the newspaper's own class is installed: its movie shown and hidden.
class PlainNewspaper : public tarnwick::core::AnimMovieWrapper, public QLMLoadingScreen::Newspaper {
public:
    using AnimMovieWrapper::AnimMovieWrapper;
    // Calls after disposal are ignored, since the movie can no longer be shown or hidden.
    void setVisible(bool visible) override {
        if (!isDisposed()) AnimMovieWrapper::setVisible(visible);
    }
    bool visible() const override { return !isDisposed() && AnimMovieWrapper::visible(); }
    void setLoadingState() override {}
    void setLoadRatio(double) override {}
    void enableRewards() override {}
    void onLogin() override {}
    void setupLocalizedComponents() override {}
};

// A function-local static is built on first use, so a factory can be installed before other
// statics are ready. It is empty until then.
QLMLoadingScreen::NewspaperFactory& newspaperFactory() {
    static QLMLoadingScreen::NewspaperFactory factory;
    return factory;
}

bool stringsLoaded() {
    return tarnwick::utils::Localization::instance().locDepot() != nullptr;
}

tarnwick::utils::Localization& l10n() {
    return tarnwick::utils::Localization::instance();
}

}  // namespace

// Read in the constructor, so a new factory affects screens built afterwards.
void QLMLoadingScreen::setNewspaperFactory(NewspaperFactory factory) {
    newspaperFactory() = std::move(factory);
}

QLMLoadingScreen::QLMLoadingScreen(std::shared_ptr<rt::DisplayObject> movie, Neighbours neighbours)
    : AnimMovieWrapper(std::move(movie)), _neighbours(std::move(neighbours)) {
    // Slightly larger than the viewport, so that no edge shows.
    if (auto background = child("Background");
        background && background->width() > 0 && background->height() > 0) {
        // The 5 extra units and the offset of -2 leave 2 units over the left edge and 3 over the
        // right; height works the same way.
        _asset->setScaleX((tarnwick::ui::StageContext::stageWidth() + 5) / background->width());
        _asset->setScaleY((tarnwick::ui::StageContext::stageHeight() + 5) / background->height());
        _asset->setPosition(-2, -2);
    }
    if (auto holder = child("LoadingBar")) {
        auto image = findChild(*holder, "LoaderBar");
        if (image)
            _bar = std::make_unique<tarnwick::ui::ProgressBar>(image, true, false,
                                                               findChild(*holder, "LoaderText"));
    }
    if (auto page = child("Newspaper")) {
        if (newspaperFactory()) _newspaper = newspaperFactory()(page);
        // Also covers a factory that returns null, so a movie with a "Newspaper" child gets a
        // newspaper object.
        if (!_newspaper) _newspaper = std::make_unique<PlainNewspaper>(page);
    }
    if (auto panel = child("LoadingHOG")) _hog = std::make_unique<QLMHOGLoadingScreen>(panel);
    if (auto button = child("Enter_btn")) {
        _enter = std::make_unique<QLMButton>(button);
        _enter->setVisible(false);
    }
    if (auto label = child("Enter_txt")) {
        QLMTextField::Style style;
        style.size = 24;
        style.font = "PT Serif";
        style.vAlign = rt::VAlign::Center;
        style.hAlign = rt::HAlign::Center;
        _enterTxt = QLMTextField::create(label, ENTER_LABEL, style);
        _enterTxt->setTouchable(false);
    }
    // A user who is already there counts as a login; otherwise the root's event is awaited.
    if (model::UserManager::exists() && model::UserManager::instance().user())
        onLogin();
    else
        listenForLogin();
    if (auto* stage = tarnwick::ui::StageContext::stage())
        _subs += stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { handleResize(); });
    if (stringsLoaded()) {
        setupLocalizedComponents();
    } else {
        // Stays subscribed until a completion finds the strings loaded; setupLocalizedComponents
        // then drops the subscription.
        _loaderSubs += tarnwick::loading::GlobalLoader::instance().addEventListener(
            tarnwick::loading::GlobalLoader::COMPLETE, [this](rt::Event&) {
                if (stringsLoaded()) setupLocalizedComponents();
            });
    }
}

QLMLoadingScreen::QLMLoadingScreen(std::shared_ptr<rt::DisplayObject> movie)
    : QLMLoadingScreen(std::move(movie), Neighbours{}) {}

QLMLoadingScreen::~QLMLoadingScreen() {
    if (!isDisposed()) dispose();
}

void QLMLoadingScreen::listenForLogin() {
    _loginSubs.clear();
    if (_neighbours.root)
        _loginSubs += _neighbours.root->addEventListener(PLATFORM_LOGIN, [this](rt::Event&) { onLogin(); });
}

// Works once per listenForLogin, because the subscription is dropped first. The newspaper hears of
// the login when the current target is TARGET_ISO.
void QLMLoadingScreen::onLogin() {
    _loginSubs.clear();
    if (_target == TARGET_ISO && _newspaper) _newspaper->onLogin();
}

void QLMLoadingScreen::setupLocalizedComponents() {
    _loaderSubs.clear();
    if (_localized) return;
    // Set before the texts are written, so later calls change nothing.
    _localized = true;
    if (_newspaper) _newspaper->setupLocalizedComponents();
    if (_enterTxt) _enterTxt->setText(l10n().getString("JOURNEY_PROMPT_ENTER"));
}

// Call it once the strings are loaded, because the flag prevents a second reading. Keys count from
// 1 and the arrays from 0, so tip 1 lands at index 0. fillScenePanel picks from these arrays
// without calling this itself.
void QLMLoadingScreen::loadTipXML() {
    if (_tipsRead) return;
    _tipsRead = true;
    for (int n = 1; n <= NUM_TIPS; ++n) {
        _hogTips[n - 1] = l10n().getString(std::string(HOG_TIP) + std::to_string(n));
        _isoTips[n - 1] = l10n().getString(std::string(ISO_TIP) + std::to_string(n));
    }
}

// Counts items, not bytes: 3 finished items out of 4 give 0.75. Without a loader the answer is 1,
// as for an empty one.
double QLMLoadingScreen::loadedShare() const {
    if (!tarnwick::loading::GlobalLoader::exists()) return 1;
    auto items = tarnwick::loading::GlobalLoader::instance().queue().items();
    // An empty loader has nothing left to fetch: it counts as full.
    if (items.empty()) return 1;
    size_t loaded = 0;
    for (const auto* item : items)
        if (item->status == rt::BatchLoader::Status::Finished) ++loaded;
    return static_cast<double>(loaded) / static_cast<double>(items.size());
}

void QLMLoadingScreen::start(std::string_view target, const std::string& hogId) {
    if (isDisposed()) return;
    // An empty id keeps the previous scene, so the load counts as initial until some start has
    // named one, and again after reload.
    if (!hogId.empty()) _lastHOGId = hogId;
    _isInitialLoad = _lastHOGId.empty();
    if (_enter) _enter->setVisible(false);
    _enterSubs.clear();
    if (_isInitialLoad && stringsLoaded() && _enterTxt)
        _enterTxt->setText(l10n().getString("JOURNEY_PROMPT_ENTER"));
    if (_enterTxt) _enterTxt->setVisible(false);
    setPart("LoadingBar", true);
    _target = std::string(target);
    _asset->setVisible(true);

    // The old run has to stop before _startFraction changes, since its updates go through
    // setProgress, which reads it.
    stopRun();
    _startFraction = loadedShare();
    // With everything loaded, setProgress would divide by 1 - 1 = 0. The fraction is reset and a
    // timed run fills the bar instead.
    if (_startFraction >= 1) {
        _startFraction = 0;
        runBar();
    }
    _isLoading = true;
    dispatchEventWith(LOAD_SCREEN_OPENED);
    _lastStart = tarnwick::core::FrameTicker::current().nowMs();
    // A listener of the opening event may have disposed the screen, so the panels are touched
    // after this check.
    if (isDisposed()) return;

    // This target shows the scene panel as it stands, without filling in a scene or a tip.
    if (_target == TARGET_INIT) {
        if (_newspaper) _newspaper->setVisible(false);
        if (_hog) _hog->setVisible(true);
    } else if (_isInitialLoad) {
        if (_newspaper) {
            _newspaper->setVisible(true);
            _newspaper->setLoadingState();
        }
        if (_hog) _hog->setVisible(false);
    } else {
        if (_newspaper) _newspaper->setVisible(false);
        fillScenePanel();
    }
}

// True for the three named versions when a loader exists that is not limited to local files; other
// versions give false straight away.
bool QLMLoadingScreen::mustDownload() const {
    const std::string& v = _neighbours.version;
    if (v != "IOS" && v != "ANDROID" && v != "AMAZON") return false;
    return tarnwick::loading::GlobalLoader::exists() &&
           !tarnwick::loading::GlobalLoader::instance().isOnlyLoadingLocalFiles();
}

void QLMLoadingScreen::fillScenePanel() {
    if (!_hog) return;
    _hog->setVisible(true);
    std::string tip, tipHeader;
    if (_target == TARGET_ISO) {
        tip = _isoTips[static_cast<size_t>(rt::Random::shared().nextInt(NUM_TIPS))];
    } else if (_target == TARGET_HOG) {
        if (mustDownload()) {
            tip = l10n().getString("LOADING_TIP_CACHE_MISS");
            tipHeader = l10n().getString("LOADING_SCREEN_CACHE_MISS_HEADER");
        }
        // The download message takes precedence; a random tip steps in when nothing has to be
        // downloaded or the message is empty.
        if (tip.empty()) tip = _hogTips[static_cast<size_t>(rt::Random::shared().nextInt(NUM_TIPS))];
    }
    // Targets other than the two above pass an empty tip, and an empty header keeps the localised
    // one.
    _hog->setLoadingState(_lastHOGId, tip, tipHeader);
}

// Drives setProgress from 0 to 1 over RUN_SECONDS. start has set _startFraction to 0 by then, so
// the ratio reaches the bar unchanged.
void QLMLoadingScreen::runBar() {
    _runRatio = 0;
    _run = std::make_shared<rt::Tween>(RUN_SECONDS);
    auto alive = _life.weak();
    // Removed from the juggler by the next start and by dispose; the token guards a step under way.
    _run->animate([this, alive] { return !alive ? 0.0f : _runRatio; },
                  [this, alive](float r) {
                      if (alive) _runRatio = r;
                  },
                  1);
    _run->setOnUpdate([this, alive] {
        if (alive) setProgress(_runRatio);
    });
    _run->setOnComplete([this, alive] {
        if (alive) _run.reset();
    });
    tarnwick::ui::StageContext::juggler().add(_run);
}

void QLMLoadingScreen::stopRun() {
    if (_run) tarnwick::ui::StageContext::juggler().remove(_run.get());
    _run.reset();
}

void QLMLoadingScreen::show() {
    dispatchEventWith(LOAD_SCREEN_OPENED);
}

void QLMLoadingScreen::setProgress(double ratio) {
    if (isDisposed()) return;
    // Stretches what was left to load over the whole bar: starting from 0.25, a ratio of 0.5 shows
    // (0.5 - 0.25) / 0.75, about a third. The newspaper gets the plain ratio.
    if (_bar) _bar->setProgress((ratio - _startFraction) / (1 - _startFraction));
    if (_newspaper) _newspaper->setLoadRatio(ratio);
}

void QLMLoadingScreen::signalLoadComplete() {
    if (isDisposed()) return;
    if (!_isInitialLoad) {
        endLoadingScreen();
        return;
    }
    if (_enter) {
        _enter->setVisible(true);
        // Cleared before subscribing, so a repeated signal still leaves one click handler.
        _enterSubs.clear();
        _enterSubs += _enter->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                               [this](rt::Event&) { onEnter(); });
    }
    if (_enterTxt) _enterTxt->setVisible(true);
    setPart("LoadingBar", false);
    if (_newspaper) _newspaper->enableRewards();
}

void QLMLoadingScreen::onEnter() {
    // Dropped before closing, so a further click cannot close the screen again.
    _enterSubs.clear();
    endLoadingScreen();
}

bool QLMLoadingScreen::enterButtonVisible() const {
    return _enter && !_enter->isDisposed() && _enter->visible();
}

void QLMLoadingScreen::endLoadingScreen() {
    if (isDisposed()) return;
    _lastStop = tarnwick::core::FrameTicker::current().nowMs();
    _asset->setVisible(false);
    // A closed screen offers no enter button, whichever way it closed.
    if (_enter) _enter->setVisible(false);
    // The state is complete before the event goes out, so listeners see a closed screen, and no
    // member is used afterwards in case one of them disposes it.
    _isLoading = false;
    dispatchEventWith(LOAD_SCREEN_CLOSED);
}

void QLMLoadingScreen::handleResize() {
    if (isDisposed()) return;
    auto background = child("Background");
    // A background without size would mean a division by zero, so the old scale is kept.
    if (!background || background->width() <= 0 || background->height() <= 0) return;
    _asset->setScaleX(tarnwick::ui::StageContext::stageWidth() / background->width());
    _asset->setScaleY(tarnwick::ui::StageContext::stageHeight() / background->height());
}

void QLMLoadingScreen::reload() {
    _isInitialLoad = true;
    // Clearing the id is what lasts, because start works out _isInitialLoad from it again. A start
    // that names a scene is therefore not an initial load.
    _lastHOGId.clear();
    listenForLogin();
}

void QLMLoadingScreen::setPart(std::string_view name, bool visible) {
    if (auto part = child(name)) part->setVisible(visible);
}

// The token and the run end first, so no progress update reaches a bar or newspaper being torn
// down. The subscriptions follow, and then each control is disposed before its pointer is
// released.
void QLMLoadingScreen::onDispose() {
    if (isDisposed()) return;
    _life.end();
    stopRun();
    _loginSubs.clear();
    _loaderSubs.clear();
    _enterSubs.clear();
    if (_bar) _bar->dispose();
    _bar.reset();
    if (_newspaper) _newspaper->dispose();
    _newspaper.reset();
    if (_hog) _hog->dispose();
    _hog.reset();
    if (_enter) _enter->dispose();
    _enter.reset();
    _enterTxt.reset();
}

}  // namespace qlm::ui

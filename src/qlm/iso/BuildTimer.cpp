/*
 * Drives the panel of an object being built: it shows the time and progress handed in from
 * outside, decides when the panel is visible and runs the build-now purchase up to the event that
 * announces it. Visibility has two inputs, the counter behind addOverCount and removeOverCount,
 * and refreshVisibility, which looks at hover and placement instead. The purchase goes from
 * onBuildNow through a replaceable popup in popups() to onSkipClosed, with _life guarding the time
 * while the popup is open.
 */
#include "qlm/iso/BuildTimer.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/ProgressBar.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/HudPanels.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/SkipBuildTimerPopup.h"
#include "qlm/ui/ChoicePopup.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::iso {

namespace {

// Shows a popup and tells `closed` on its close whether it was confirmed.
void showAndHear(const std::shared_ptr<ui::ChoicePopup>& popup, BuildTimer::Closed closed) {
    const ui::ChoicePopup* raw = popup.get();  // the listener is the popup's own, so it outlives none
    // The handle sits in a shared box because the listener needs it, yet it is assigned only after
    // addEventListener returns. Listener and subscription refer to each other until the close
    // empties the box.
    auto sub = std::make_shared<rt::Subscription>();
    *sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [raw, sub, closed](rt::Event&) {
        bool ok = raw->choice() == std::string(ui::ChoicePopup::OK);
        auto keep = sub;  // the subscription ends with this call
        *keep = {};
        if (closed) closed(ok);
    });
    ui::QLMPopupManager::instance().showPopup(popup);
}

BuildTimer::Popups defaultPopups() {
    BuildTimer::Popups p;
    p.skip = [](const QLMIsoObjectTileInfo& object, BuildTimer::Closed closed) {
        showAndHear(std::make_shared<popups::SkipBuildTimerPopup>(object), std::move(closed));
    };
    p.cantAfford = [](const std::string& item, bool premium, int shortBy, BuildTimer::Closed closed) {
        showAndHear(std::make_shared<popups::CantAffordPopup>(item, premium, shortBy), std::move(closed));
    };
    p.roseList = [] {
        popups::ScreenNeighbours::instance().showPurchaseList(popups::PurchaseList::Roses, nullptr);
    };
    return p;
}

}  // namespace

// The table is shared by all panels and returned by reference, so replacing an entry changes what
// they open from then on.
BuildTimer::Popups& BuildTimer::popups() {
    static Popups installed = defaultPopups();
    return installed;
}

std::string BuildTimer::timeText(int secondsLeft) {
    // A negative time counts as 0 and shows "0 m 0 s"; 3725 seconds show as "62 m 5 s".
    int s = std::max(0, secondsLeft);
    return std::to_string(s / 60) + " m " + std::to_string(s % 60) + " s";
}

double BuildTimer::progressFraction(int ticks, int repeatCount, int secondsToBuild) {
    if (secondsToBuild <= 0) return 0;
    // With 100 seconds to build and 60 still to count, the bar starts at (0 + 40) / 100 = 0.4 and
    // reaches 0.5 after 10 ticks. Nothing is clamped, so staying between 0 and 1 relies on ticks
    // not passing repeatCount and repeatCount not passing secondsToBuild.
    return (ticks + (secondsToBuild - repeatCount)) / static_cast<double>(secondsToBuild);
}

BuildTimer::BuildTimer(std::shared_ptr<QLMIsoObjectTile> model)
    : QLMAssetWrapper(hud::symbol("BuildTimer")), _model(std::move(model)) {
    auto* info = _model ? dynamic_cast<const QLMIsoObjectTileInfo*>(_model->info().get()) : nullptr;
    // The price is fixed here for the life of the panel; without usable tile info it is 0 and the
    // title stays empty.
    _buildNowCost = info ? info->skipCost() : 0;
    auto& loc = tarnwick::utils::Localization::instance();
    if (auto level = child("Level_txt")) level->setVisible(false);
    _timeText = ui::QLMTextField::create(child("time_txt"), "infinity", hud::style(18, true, false));
    _titleText = ui::QLMTextField::create(child("name_txt"), info ? info->display() : std::string(),
                                          hud::style(20, true, true));
    _buildNowText = ui::QLMTextField::create(child("Build_txt"), loc.getString("BUILD_NOW_POPUP_TITLE"),
                                             hud::style(12, true, false));
    _costText = ui::QLMTextField::create(child("Cost_txt"), std::to_string(_buildNowCost),
                                         hud::style(20, false, false));
    if (auto rose = child("Rose_icn")) rose->setTouchable(false);
    if (auto btn = child("build_btn")) {
        _buildBtn = std::make_shared<ui::QLMButton>(btn);
        _subs += _buildBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                             [this](rt::Event&) { onBuildNow(); });
    }
    if (auto bar = std::dynamic_pointer_cast<rt::Image>(child("BuildCouter")))
        _progressBar = std::make_unique<tarnwick::ui::ProgressBar>(bar);
    // Everything below is cancelled by dispose, which empties the subscriptions first.
    _subs += _asset->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { onTouch(e); });
    _subs += _asset->addEventListener(rt::TouchEvent::TOUCH, [](rt::Event& e) { e.stopPropagation(); });
    _subs += tarnwick::iso::IsoZoomController::instance().addEventListener(
        tarnwick::iso::IsoZoomEvent::CHANGE_ZOOM, [this](rt::Event&) { refreshVisibility(); });
    if (auto* stage = tarnwick::ui::StageContext::stage())
        _subs += stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { refreshVisibility(); });
    _asset->setVisible(false);
}

BuildTimer::~BuildTimer() {
    _life.end();
}

void BuildTimer::updateProgress(const std::string& time, double fraction) {
    if (_timeText) _timeText->setText(time);
    if (_progressBar) _progressBar->setProgress(fraction, true);
}

std::string BuildTimer::timeShown() const {
    return _timeText ? _timeText->text() : std::string();
}

double BuildTimer::progressShown() const {
    return _progressBar ? _progressBar->progress() : 0;
}

void BuildTimer::addOverCount() {
    // The owner's pointer-over and the panel's own touch each hold a count, so the panel stays
    // until both have let go. Calls must come in pairs: after one remove too many the count is -1,
    // and the next add reaches 0 and shows nothing.
    ++_overCount;
    if (_overCount > 0 && _asset) _asset->setVisible(true);
}

void BuildTimer::removeOverCount() {
    --_overCount;
    if (_overCount <= 0 && _asset) _asset->setVisible(false);
}

bool BuildTimer::checkIn(rt::Point p) const {
    return hud::onStage(_asset, p) || (_buildBtn && hud::onStage(_buildBtn->asset(), p));
}

bool BuildTimer::placingOwnObject() const {
    auto engine = QLMIsoEngine::current();
    auto* placement = engine ? engine->placementController() : nullptr;
    return placement && placement->tileToPlaceView() && placement->tileToPlaceView()->model() == _model;
}

void BuildTimer::refreshVisibility() {
    // Visibility is set afresh from hover and placement, and _overCount is left as it is.
    if (_asset) _asset->setVisible(_isHover || placingOwnObject());
}

void BuildTimer::onTouch(rt::Event& event) {
    auto& e = static_cast<rt::TouchEvent&>(event);
    if (!_asset) return;
    if (auto touch = e.getTouch(_asset.get())) {
        // _isHover lets one add through per hover, however many touch events arrive, and pairs it
        // with one remove when a touch event no longer involves the panel.
        if (!_isHover && _asset->getBounds(nullptr).contains(touch->globalX(), touch->globalY())) {
            _isHover = true;
            addOverCount();
        }
    } else if (_isHover) {
        _isHover = false;
        removeOverCount();
    }
}

void BuildTimer::onBuildNow() {
    auto engine = QLMIsoEngine::current();
    if (engine && engine->disabled) return;
    // engine cannot be null here, since placingOwnObject found a placement controller through the
    // same current engine. The placement is confirmed before the price is checked, so this happens
    // for a player short of roses too.
    if (placingOwnObject()) engine->placementController()->confirmPlacement();
    if (_asset) _asset->setVisible(false);
    const auto* user = model::UserManager::instance().user();
    int roses = user ? user->premiumCurrency : 0;
    auto alive = _life.weak();
    if (roses < _buildNowCost) {
        auto& p = popups();
        if (!p.cantAfford) return;
        auto roseList = p.roseList;
        // The shortfall is passed, not the price: 5 roses against a cost of 12 give 7. roseList
        // was copied and the callback does not touch the panel, so it needs no life check.
        p.cantAfford(tarnwick::utils::Localization::instance().getString("BUILDING_NOW"), true,
                     _buildNowCost - roses, [roseList](bool ok) {
                         if (ok && roseList) roseList();
                     });
        return;
    }
    auto* info = _model ? dynamic_cast<const QLMIsoObjectTileInfo*>(_model->info().get()) : nullptr;
    if (!info || !popups().skip) return;
    popups().skip(*info, [this, alive](bool ok) {
        if (alive) onSkipClosed(ok);
    });
}

void BuildTimer::onSkipClosed(bool ok) {
    if (!ok || isDisposed()) return;
    tarnwick::analytics::Analytics::instance().track({{"category", "Economy"}, {"action", "Skip Build"}});
    engine::events::BuildEvent bought(std::string(engine::events::BuildEvent::BUY_BUILD_COMPLETE), nullptr);
    dispatchEvent(bought);
}

void BuildTimer::onDispose() {
    // The life token ends first, so a popup still open finds nobody to answer to; then the
    // listeners go before the texts and the button they work with are released.
    _life.end();
    _subs.clear();
    hud::disposeText(_titleText);
    hud::disposeText(_timeText);
    hud::disposeText(_buildNowText);
    hud::disposeText(_costText);
    if (_progressBar) _progressBar->dispose();
    _progressBar.reset();
    if (_buildBtn) _buildBtn->dispose();
    _buildBtn.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::iso

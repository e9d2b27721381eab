/*
 * Binds the named children of a top bar movie to buttons, progress bars and text fields, and keeps
 * the figures in step with the player's stats. The constructor looks the parts up, shows the
 * current values, then subscribes to stat changes and stage resizes. A movie may lack any of the
 * parts looked up: the member stays null, and the methods here test for that. Owners attach their
 * own actions through wireButtons(), and disposal ends the controller's subscriptions before
 * taking the parts down.
 */
#include "qlm/ui/TopBarController.h"

#include <algorithm>
#include <cctype>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/display/Image.h"

namespace qlm::ui {

namespace {

std::shared_ptr<rt::DisplayObject> childOf(const rt::DisplayObject& movie, std::string_view name) {
    return tarnwick::core::AnimMovieWrapper::findChild(movie, name);
}

// Gives null when the movie has no such child, which is how one controller serves bars with
// different sets of buttons.
std::unique_ptr<QLMButton> buttonOn(const rt::DisplayObject& movie, std::string_view name) {
    auto child = childOf(movie, name);
    return child ? std::make_unique<QLMButton>(child) : nullptr;
}

// Groups the digits in thousands, so 1234567 reads 1,234,567.
std::string commas(long value) {
    return tarnwick::utils::StringUtils::addCommas(std::to_string(value));
}

std::shared_ptr<QLMTextField> textOn(const rt::DisplayObject& movie, std::string_view name,
                                     rt::HAlign align) {
    auto holder = childOf(movie, name);
    if (!holder) return nullptr;
    QLMTextField::Style style;
    style.size = 24;
    style.bold = true;
    style.vAlign = rt::VAlign::Center;
    style.hAlign = align;
    style.heavyDropShadow = true;
    auto text = QLMTextField::create(holder, "", style);
    text->setAutoScale(false);
    return text;
}

}  // namespace

TopBarController::TopBarController(std::shared_ptr<rt::DisplayObject> movie)
    : AnimMovieWrapper(std::move(movie)) {
    closeBtn = buttonOn(*_asset, "Close_btn");
    addEnergyBtn = buttonOn(*_asset, "addEnergy_btn");
    addRosesBtn = buttonOn(*_asset, "addRoses_btn");
    addGoldBtn = buttonOn(*_asset, "addGold_btn");
    // The progress bars are built only on images; a child of another type is passed over as if it
    // were absent.
    if (auto appeal = childOf(*_asset, "Appeal_progress"); appeal && appeal->is<rt::Image>())
        enchantmentProgress = std::make_unique<EnchantmentProgressBar>(appeal);
    auto ink = childOf(*_asset, "Ink_progress");
    // The child's name is accepted in either capitalisation, and the first form wins.
    if (!ink) ink = childOf(*_asset, "Ink_Progress");
    if (ink && ink->is<rt::Image>())
        energyProgress = std::make_unique<PagesProgressBar>(ink, childOf(*_asset, "InkText"));
    if (auto xp = childOf(*_asset, "XP Progress Bar"); xp && xp->is<rt::Image>())
        xpBar = std::make_unique<XPProgressBar>(xp);
    currencyTxt = textOn(*_asset, "Currency_txt", rt::HAlign::Left);
    levelTxt = textOn(*_asset, "XP_text", rt::HAlign::Center);
    roseTxt = textOn(*_asset, "Rose_txt", rt::HAlign::Left);
    // The fields must exist by now, since the show methods skip a null field. Without current
    // stats they show 0.
    showGold();
    showRoses();
    showXp(false);
    if (auto* stats = PlayerStats::current()) {
        _subs += stats->addEventListener(PlayerStats::GOLD_CHANGE, [this](rt::Event&) { showGold(); });
        _subs += stats->addEventListener(PlayerStats::ROSES_CHANGE, [this](rt::Event&) { showRoses(); });
        _subs += stats->addEventListener(PlayerStats::XP_CHANGE, [this](rt::Event&) { showXp(true); });
    }
    if (auto plate = childOf(*_asset, "TopBar")) plate->setTouchable(false);
    if (auto* stage = tarnwick::ui::StageContext::stage())
        _subs += stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { fit(); });
    fit();
}

// dispose() is called here because, once the base destructor runs, a virtual call no longer
// reaches this class's onDispose().
TopBarController::~TopBarController() {
    dispose();
}

// Stretches the bar to the stage width and copies the resulting horizontal scale to the vertical
// one, keeping its proportions: a 1000 px movie on a 1500 px stage gets 1.5 for both. A stage or
// movie without width is left alone, as no usable scale would come of it.
void TopBarController::fit() {
    float w = tarnwick::ui::StageContext::stageWidth();
    if (w <= 0 || !_asset || _asset->width() <= 0) return;
    _asset->setWidth(w);
    _asset->setScaleY(_asset->scaleX());
}

void TopBarController::showGold() {
    if (!currencyTxt) return;
    auto* stats = PlayerStats::current();
    currencyTxt->setText(commas(stats ? stats->gold() : 0));
}

void TopBarController::showRoses() {
    if (!roseTxt) return;
    auto* stats = PlayerStats::current();
    roseTxt->setText(commas(stats ? stats->roses() : 0));
}

// The constructor shows the bare amount, such as "1,250"; after an XP change the next level's
// threshold follows, as in "1,250/2,000". Without stats the text is "0" in either case.
void TopBarController::showXp(bool withNext) {
    if (!levelTxt) return;
    auto* stats = PlayerStats::current();
    std::string text = commas(stats ? stats->xp() : 0);
    if (withNext && stats) text += "/" + commas(stats->nextUserLevelXp());
    levelTxt->setText(text);
}

void TopBarController::disableButtons() {
    for (auto* b : {closeBtn.get(), addEnergyBtn.get(), addGoldBtn.get(), addRosesBtn.get()})
        if (b) b->disable();
}

void TopBarController::enableButtons() {
    for (auto* b : {closeBtn.get(), addEnergyBtn.get(), addGoldBtn.get(), addRosesBtn.get()})
        if (b) b->enable();
}

// Ignores case, so "closeBtn" and "CloseBtn" both match. Other names give null, including those of
// the add buttons. The controller keeps ownership of the returned button.
QLMButton* TopBarController::getButton(std::string_view name) const {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "closebtn" ? closeBtn.get() : nullptr;
}

// The subscriptions go into the caller's bag, not the controller's, so the caller decides how long
// its callbacks stay attached. `inkSecond` picks which button opens the second list: the energy
// button if true, the gold button if false. Either one calls openList(false), while the roses
// button calls openList(true).
void TopBarController::wireButtons(rt::SubscriptionBag& subs, std::function<void()> onClose,
                                   std::function<void(bool roses)> openList, bool inkSecond) {
    auto wire = [&subs](QLMButton* button, std::function<void()> act) {
        if (button)
            subs += button->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                             [act = std::move(act)](rt::Event&) { act(); });
    };
    wire(closeBtn.get(), std::move(onClose));
    wire(addRosesBtn.get(), [openList] { openList(true); });
    wire((inkSecond ? addEnergyBtn : addGoldBtn).get(), [openList] { openList(false); });
}

void TopBarController::onDispose() {
    if (isDisposed()) return;
    // Goes first, so that no stat change or resize reaches parts that are being disposed.
    _subs.clear();
    for (auto* b : {closeBtn.get(), addEnergyBtn.get(), addGoldBtn.get(), addRosesBtn.get()})
        if (b) b->dispose();
    if (enchantmentProgress) enchantmentProgress->dispose();
    if (energyProgress) energyProgress->dispose();
    if (xpBar) xpBar->dispose();
    for (auto* t : {currencyTxt.get(), levelTxt.get(), roseTxt.get()})
        if (t) t->removeFromParent(true);
}

}  // namespace qlm::ui

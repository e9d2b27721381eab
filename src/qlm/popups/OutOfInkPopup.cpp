/*
 * Builds a popup that either pours one ink bottle or sends the player to the opener's ink list.
 * The constructor fixes the mode from the bottle counts, and the main button's listener keeps that
 * choice even if the counts change later. The refill path runs from the click through an ink
 * animation to a callback that closes the popup and then consumes a bottle; the other path closes
 * first and then calls the opener. The constructor disables the top bar and close() enables it
 * again, so the two must stay paired.
 */
#include "qlm/popups/OutOfInkPopup.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/components/InkUseAnimation.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

using tarnwick::core::AnimMovieWrapper;
using tarnwick::ui::AnimButtonEvent;

namespace {

// Called while the base class is being initialised, so a throw here comes before the top bar has
// been disabled.
std::shared_ptr<rt::DisplayObject> inkMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::GENERIC_POPUP, OutOfInkPopup::SYMBOL);
    if (!movie) throw std::logic_error("[OutOfInkPopup] the generic popup library is not loaded");
    return movie;
}

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

// No user and no entry under this name both count as 0 bottles, which leads the constructor to the
// get-more mode.
int bottles(std::string_view id) {
    auto* user = model::UserManager::instance().user();
    auto* entry = user ? user->getUserItemByName(std::string(id)) : nullptr;
    return entry ? entry->quantity : 0;
}

// The top bar's ink icon on the stage, when the bar that shows now has one.
std::optional<rt::Point> inkIcon() {
    auto* bar = ui::QLMPopupManager::instance().currentTopBar();
    if (!bar || !bar->asset()) return std::nullopt;
    // The temporary pointer from findChild() keeps the icon alive until centreOf() has returned.
    return components::InkUseAnimation::centreOf(
        AnimMovieWrapper::findChild(*bar->asset(), "Ink_icon").get());
}

void setTopBarEnabled(bool enabled) {
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) {
        if (enabled)
            bar->enableButtons();
        else
            bar->disableButtons();
    }
}

// One bottle poured: the small one while there is one, else the large one.
void consumeBottle() {
    for (std::string_view id : {OutOfInkPopup::SMALL_BOTTLE, OutOfInkPopup::LARGE_BOTTLE}) {
        // The counts are read afresh when the pour ends. With 0 small and 2 large bottles the
        // first pass is skipped and one large bottle is consumed.
        if (bottles(id) <= 0) continue;
        if (const data::Item* item = data::ItemLibrary::instance().getItemByName(std::string(id)))
            model::UserManager::instance().consumeItem(*item);
        // Leaving at the first size in stock keeps one pour from consuming both sizes: with 2
        // small and 1 large, the large one is not touched.
        return;
    }
}

}  // namespace

OutOfInkPopup::OutOfInkPopup(std::shared_ptr<ui::QLMPopup> opener)
    : QLMPopup(inkMovie(), std::nullopt, 1, false),
      _opener(opener),
      _mode(bottles(SMALL_BOTTLE) > 0 || bottles(LARGE_BOTTLE) > 0 ? Mode::Refill : Mode::GetMore) {
    const auto& m = *asset();
    bool refill = _mode == Mode::Refill;

    ui::QLMTextField::Style title;
    title.size = 33;
    title.bold = true;
    title.dropShadow = true;
    title.hAlign = rt::HAlign::Center;
    title.vAlign = rt::VAlign::Center;
    // Copied from the title style, so the message keeps its centring and drop shadow and differs
    // in size, weight and colour.
    ui::QLMTextField::Style message = title;
    message.size = 28;
    message.bold = false;
    message.color = 0x4D4134;  // ink on the parchment
    if (auto placeholder = AnimMovieWrapper::findChild(m, "titleText"))
        _title = ui::QLMTextField::create(placeholder, localised(refill ? "REFILL_TITLE" : "GET_MORE_TITLE"),
                                          title);
    if (auto placeholder = AnimMovieWrapper::findChild(m, "messageText"))
        _message = ui::QLMTextField::create(
            placeholder, localised(refill ? "REFILL_MESSAGE" : "GET_MORE_MESSAGE"), message);

    // The movie carries both buttons and the mode picks one: refill shows "BuyBtn" and hides
    // "ContinueBtn", get-more the reverse. If the chosen child is missing, _mainBtn stays null,
    // which is why later uses test it.
    auto shown = AnimMovieWrapper::findChild(m, refill ? "BuyBtn" : "ContinueBtn");
    if (auto hidden = AnimMovieWrapper::findChild(m, refill ? "ContinueBtn" : "BuyBtn"))
        hidden->setVisible(false);
    if (shown) {
        _mainBtn = std::make_unique<ui::QLMButton>(shown, localised(refill ? "REFILL" : "GET_MORE"), 27);
        _subs += _mainBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this, refill](rt::Event&) {
            if (refill)
                onRefill();
            else
                onGetMore();
        });
    }
    if (auto closeMovie = AnimMovieWrapper::findChild(m, "CloseBtn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(closeMovie);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
    // Kept as the last step, so a constructor that throws earlier leaves the bar as it was.
    setTopBarEnabled(false);
}

OutOfInkPopup::~OutOfInkPopup() = default;

void OutOfInkPopup::onRefill() {
    // The flag is not reset, so one popup starts at most one pour: a second click during the
    // animation returns here.
    if (_pouring) return;
    _pouring = true;
    if (_mainBtn) _mainBtn->disable();
    auto bottle = AnimMovieWrapper::findChild(*asset(), "InkIcon");
    rt::Point from = bottle ? components::InkUseAnimation::topCentreOf(*bottle) : rt::Point{0, 0};
    // The animation can outlast the popup, so its callback holds a weak reference and does not
    // keep the popup alive.
    std::weak_ptr<tarnwick::ui::AnimPopup> self = weak_from_this();
    // The bottle is poured once the ink has arrived, whether or not the popup is still there.
    components::InkUseAnimation::play(from, inkIcon, [self] {
        // A popup the player has already closed is not closed twice. The consuming step below uses
        // no member, so it works without the popup.
        if (auto popup = self.lock(); popup && !popup->isDisposed() && !popup->closed()) popup->close();
        consumeBottle();
    });
}

void OutOfInkPopup::onGetMore() {
    close();
    auto opener = _opener.lock();
    // An opener that is gone locks to null, the cast of null gives null, and the test stops before
    // the opener is dereferenced.
    if (auto* host = dynamic_cast<InkListHost*>(opener.get()); host && !opener->isDisposed())
        host->onAddPagesClick();
}

// The close button, the end of a pour and the get-more path all come through this override, which
// is what gives the bar its buttons back.
void OutOfInkPopup::close() {
    setTopBarEnabled(true);
    QLMPopup::close();
}

void OutOfInkPopup::onDispose() {
    // Listeners that capture this go first, before the buttons they belong to are disposed. The
    // texts and buttons may be null where the movie had no matching child.
    _subs.clear();
    for (auto* text : {_title.get(), _message.get()})
        if (text) text->removeFromParent(true);
    if (_closeBtn) _closeBtn->dispose();
    if (_mainBtn) _mainBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups

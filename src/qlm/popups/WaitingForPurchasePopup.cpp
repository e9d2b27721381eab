/*
 * Covers the screen while a purchase is being settled, with a running stopwatch, a dark backdrop
 * and one line of text. The text starts empty, and DisplayPending or DisplayError fills it and
 * decides whether the OK button can be used. Closing and disposing both go through release, which
 * gives everything back once. showPending wraps this up for callers: it opens the screen and
 * returns the function that takes it away.
 */
#include "qlm/popups/WaitingForPurchasePopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Quad.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;

WaitingForPurchasePopup::WaitingForPurchasePopup()
    : QLMPopup(loaderMovie(SYMBOL, "WaitingForPurchasePopup"), std::nullopt, 1, false) {
    const auto& m = *asset();
    auto part = [&m](const char* name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };
    if ((_stopwatch = std::dynamic_pointer_cast<rt::anim::Movie>(part("Stopwatch")))) {
        _stopwatch->setLoop(true);
        _stopwatch->play();
        StageContext::juggler().add(_stopwatch);
    }
    if (auto retry = part("RetryBtn")) {
        // The art names this child for retrying, but here it is labelled OK and only closes the
        // popup.
        _okButton = std::make_unique<ui::ScaledTextButton>(
            retry, tarnwick::utils::Localization::instance().getString("OK"), 20);
        _okSub = _okButton->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
    if (auto placeholder = part("ReconnectingTxt")) {
        ui::QLMTextField::Style style;
        style.bold = true;
        style.hAlign = rt::HAlign::Center;
        style.vAlign = rt::VAlign::Center;
        _reconnectText = ui::QLMTextField::create(placeholder, "", style);
    }
    setModal(true);
}

WaitingForPurchasePopup::~WaitingForPurchasePopup() = default;

void WaitingForPurchasePopup::handleResize() {
    QLMPopup::handleResize();
    if (_released) return;
    auto* box = container();
    if (!box) return;
    // The quad's size is fixed when it is made, so each resize replaces it with a new one.
    if (_backgroundQuad) _backgroundQuad->removeFromParent(true);
    // The stage corners are converted to the container's coordinates, so the quad covers the stage
    // wherever the container sits. With a container at 100, 50 and scale 2 on an 800 by 600 stage,
    // the corners become -50, -25 and 350, 275, and the quad measures 400 by 300.
    rt::Point topLeft = box->globalToLocal({0, 0});
    rt::Point bottomRight = box->globalToLocal({StageContext::stageWidth(), StageContext::stageHeight()});
    _backgroundQuad =
        std::make_shared<rt::Quad>(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, 0x000000);
    _backgroundQuad->setAlpha(BACKDROP_ALPHA);
    _backgroundQuad->setPosition(topLeft.x, topLeft.y);
    // Index 0 puts the backdrop behind the container's other children.
    box->addChildAt(_backgroundQuad, 0);
}

void WaitingForPurchasePopup::DisplayPending() {
    // With the button hidden the player cannot dismiss the screen while the purchase is open;
    // DisplayError brings it back.
    if (_okButton && _okButton->asset()) _okButton->asset()->setVisible(false);
    if (_reconnectText)
        _reconnectText->setText(tarnwick::utils::Localization::instance().getString("IOS_PURCHASE_PENDING"));
}

void WaitingForPurchasePopup::DisplayError(const std::string& message) {
    std::string text = tarnwick::utils::Localization::instance().getString("IOS_PURCHASE_FAILED");
    // Only the first marker is replaced, and 7 is its length. "Failed: <error>" with the message
    // "timeout" becomes "Failed: timeout"; a text without the marker is shown unchanged.
    if (auto at = text.find("<error>"); at != std::string::npos) text.replace(at, 7, message);
    if (_okButton && _okButton->asset()) _okButton->asset()->setVisible(true);
    if (_reconnectText) _reconnectText->setText(text);
}

void WaitingForPurchasePopup::close() {
    release();
    QLMPopup::close();
}

void WaitingForPurchasePopup::onDispose() {
    release();
    QLMPopup::onDispose();
}

void WaitingForPurchasePopup::release() {
    // Runs once, whether close or onDispose comes first. Afterwards the members are null, which
    // the display methods check, and handleResize builds no new backdrop.
    if (!_released) {
        _released = true;
        _okSub = {};
        if (_stopwatch) {
            _stopwatch->stop();
            StageContext::juggler().remove(_stopwatch.get());
            _stopwatch->removeFromParent(true);
            _stopwatch.reset();
        }
        if (_backgroundQuad) _backgroundQuad->removeFromParent(true);
        _backgroundQuad.reset();
        if (_okButton) _okButton->dispose();
        _okButton.reset();
        if (_reconnectText) _reconnectText->removeFromParent(true);
        _reconnectText.reset();
    }
}

std::function<void()> WaitingForPurchasePopup::showPending() {
    auto popup = std::make_shared<WaitingForPurchasePopup>();
    popup->DisplayPending();
    ui::QLMPopupManager::instance().showAtDeepest(popup);
    // The returned function holds only a weak reference, so it does not keep the popup alive, and
    // calling it late or twice has no effect.
    std::weak_ptr<WaitingForPurchasePopup> weak = popup;
    return [weak] {
        auto p = weak.lock();
        if (!p || p->isDisposed() || p->closed()) return;
        // A message that came while the store was busy (the purchase's result or failure) stays
        // up when this screen goes: it moves to the screen beneath.
        auto carried = p->releaseOverlay();
        // The message is taken off before closing, so that it does not go down with this screen.
        p->close();
        if (carried && carried->asset()) {
            // Detached without being disposed, since the same message is shown again on the next
            // line.
            carried->asset()->removeFromParent(false);
            ui::QLMPopupManager::instance().showAtDeepest(carried);
        }
    };
}

}  // namespace qlm::popups

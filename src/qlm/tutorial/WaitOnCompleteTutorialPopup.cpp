/*
 * Turns a narrator popup into a two-step one while its town object is still being built. The
 * constructor checks the object once; if it is under construction, the button is hidden until
 * either build event reaches onConstructionDone, and the press after that leads to showDoneState.
 * Otherwise the base popup's button is left as it was. The object is held weakly, so placement has
 * to cope with it being gone.
 */
#include "qlm/tutorial/WaitOnCompleteTutorialPopup.h"

#include <algorithm>

#include "com/tarnwick/ui/StageContext.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/engine/events/BuildEvent.h"

namespace qlm::tutorial {

using iso::engine::events::BuildEvent;

namespace {

// Under construction: still building, its completion not yet waiting for a click.
bool underConstruction(const iso::QLMIsoObjectTileView& view) {
    auto tile = view.objectTile();
    return tile && tile->inBuildState && !view.readyToComplete();
}

}  // namespace

WaitOnCompleteTutorialPopup::WaitOnCompleteTutorialPopup(
    int expression, const std::string& text, const std::string& buttonText, const std::string& header,
    std::shared_ptr<iso::QLMIsoObjectTileView> waitTile, int onCompleteExpression,
    const std::string& onCompleteHeader, const std::string& onCompleteText)
    : TutorialPopup(expression, text, buttonText, header),
      _waitTile(waitTile),
      _onCompleteExpression(onCompleteExpression),
      _onCompleteHeader(onCompleteHeader),
      _onCompleteText(onCompleteText) {
    if (!waitTile || !underConstruction(*waitTile) || !_continue) return;
    _continue->asset()->setVisible(false);
    // A completion bought with roses ends the construction without the timer running out.
    for (auto type : {BuildEvent::BUILD_TIMER_DONE, BuildEvent::BUY_BUILD_COMPLETE})
        _tileSubs += waitTile->addEventListener(type, [this](rt::Event&) { onConstructionDone(); });
    scaleAndCenterPopup();
}

WaitOnCompleteTutorialPopup::~WaitOnCompleteTutorialPopup() = default;

void WaitOnCompleteTutorialPopup::onConstructionDone() {
    // Both events lead here, so dropping the subscriptions keeps a later one from arming the first
    // press again once the done state is showing.
    _tileSubs.clear();
    _continue->asset()->setVisible(true);
    onContinue([this] { showDoneState(); });
}

void WaitOnCompleteTutorialPopup::showDoneState() {
    // Takes the place of the handler that led here, so the next press closes the popup.
    onContinue([this] { close(); });
    _doneShown = true;
    if (_header) _header->setText(_onCompleteHeader);
    if (_content) _content->setText(_onCompleteText);
    displayCharacterFrame(NARRATOR, _onCompleteExpression);
    speak(_onCompleteExpression);
}

void WaitOnCompleteTutorialPopup::scaleAndCenterPopup() {
    TutorialPopup::scaleAndCenterPopup();
    auto view = _waitTile.lock();
    if (!view || isDisposed()) return;
    auto& a = *asset();
    const float width = a.width();
    const rt::Point global = view->localToGlobal({0, 0});
    // With the object at 500 and 100 wide and a popup 400 wide, x is 500 - 200 - 50 = 250. With
    // the object at 300 it would be 50, which the left limit raises to 200. That limit is applied
    // last, so it wins if the two conflict.
    float x = global.x - width / 2 - view->width() / 2;
    float narratorHalf = width / 2;
    if (auto narrator = child("Tutorial_PopUp")) narratorHalf = narrator->width() * a.scaleX() / 2;
    x = std::min(x, tarnwick::ui::StageContext::stageWidth() - narratorHalf);
    x = std::max(x, width / 2);
    a.setX(x);
}

void WaitOnCompleteTutorialPopup::onPopupShown() {
    TutorialPopup::onPopupShown();
    scaleAndCenterPopup();
}

void WaitOnCompleteTutorialPopup::onDispose() {
    _tileSubs.clear();
    TutorialPopup::onDispose();
}

}  // namespace qlm::tutorial

/*
 * Fits a popup's movie to the stage and takes it through closing. The rectangle measured in the
 * constructor, before any scaling, feeds both the uniform fit and the full-screen stretch. Closing
 * only marks the popup and sends an event; removal and disposal are left to the listener.
 */
#include "com/tarnwick/ui/AnimPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"

namespace tarnwick::ui {

AnimPopup* AnimPopupEvent::popupOf(const rt::Event& event) {
    // The pointer form of any_cast gives null for any other payload type, so an unrelated event
    // yields nullptr instead of an exception.
    if (auto* p = std::any_cast<AnimPopup*>(&event.data())) return *p;
    return nullptr;
}

AnimPopup::AnimPopup(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> boundsChild,
                     int priority, bool scale)
    : AnimMovieWrapper(std::move(movie)), _priority(priority), _scale(scale) {
    if (boundsChild) {
        auto c = child(*boundsChild);
        if (!c) throw std::invalid_argument("[AnimPopup] no bounds child named " + *boundsChild);
        _bounds = c->getBounds(asset().get());
    } else {
        _bounds = asset()->getBounds(asset()->parent());
    }
    scaleAndCenterPopup();
    if (auto* stage = StageContext::stage())
        _resizeSub = stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { handleResize(); });
}

AnimPopup::~AnimPopup() = default;

rt::Rect AnimPopup::fitRect() const {
    return _bounds ? *_bounds : asset()->getBounds(asset()->parent());
}

void AnimPopup::handleResize() {
    // The stored bounds belong to scale 1, and the pivot is divided by the current scale: with 2
    // left over, a width of 400 would give pivot 100, not 200.
    asset()->setScaleX(1);
    asset()->setScaleY(1);
    scaleAndCenterPopup();
    if (_fullscreen) setFullscreen();
}

void AnimPopup::scaleAndCenterPopup() {
    auto& a = *asset();
    rt::Rect r = fitRect();
    float vw = StageContext::stageWidth(), vh = StageContext::stageHeight();
    a.setPivotX(r.width / a.scaleX() / 2);
    a.setPivotY(r.height / a.scaleY() / 2);
    a.setPosition(vw / 2, vh / 2);
    if (_scale) {
        if (r.width <= 0 || r.height <= 0 || vw <= 0 || vh <= 0) return;
        // The tighter axis decides: 400 x 300 on a 1000 x 600 stage is 1.33 against 1.67, so the
        // height rules and s = 600 / 300 = 2.
        float s = (r.width / r.height >= vw / vh) ? vw / r.width : vh / r.height;
        a.setScale(s);
    } else {
        // The device's interface scale, as far as the stage holds the popup.
        float s = static_cast<float>(conf::PellSettings::uiScale);
        if (r.width > 0 && r.height > 0 && vw > 0 && vh > 0) s = std::min({s, vw / r.width, vh / r.height});
        a.setScale(s);
    }
}

void AnimPopup::setFullscreen() {
    _fullscreen = true;
    rt::Rect r = fitRect();
    if (r.width <= 0 || r.height <= 0) return;
    asset()->setScaleX(StageContext::stageWidth() / r.width);
    asset()->setScaleY(StageContext::stageHeight() / r.height);
}

float AnimPopup::aspectRatio() const {
    float h = asset()->height();
    return h == 0 ? 0 : asset()->width() / h;
}

void AnimPopup::sendClose() {
    AnimPopupEvent e(AnimPopupEvent::POPUP_CLOSE, false, this);
    dispatchEvent(e);
}

void AnimPopup::close() {
    // A listener of the close may drop the last owner of this popup.
    auto self = weak_from_this().lock();
    // Closed before the event goes out, so that listeners already see the final state.
    _closed = true;
    _resizeSub.cancel();
    if (_asset) _asset->setTouchable(false);
    sendClose();
}

void AnimPopup::onDispose() {
    _resizeSub.cancel();
}

}  // namespace tarnwick::ui

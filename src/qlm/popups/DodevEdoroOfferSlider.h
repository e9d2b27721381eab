// The sponsored-offer panel of the town HUD's top-right part, on the generic popup library's
// "DodevedoroPopup": it slides in from x = OUT_X to x = IN_X (y = Y) over SLIDE_SECONDS, invites
// the player to watch a video for ink, and slides out again after OFFER_TIME seconds from its
// making or at once on the watch button, then releases itself. The watch button answers the native
// click only (the platform takes that tap as the player's own gesture): it leaves full screen when
// needed, asks the offer manager for the best ready offer under PROMO_ENERGY and sends the
// "Incentivized Ad Shown" analytics, with an offer ready or not. The exit runs once.
//
// The HUD adds `asset()` to its part right after making it and keeps the slider until `released`;
// nothing else touches it. Its timer and slides are cut off by `dispose`.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace halcyra::platform {
class IOfferManager;
}
namespace rt {
class Tween;
}
namespace tarnwick::utils {
class ExtendedTimer;
}
namespace qlm::ui {
class QLMButton;
class QLMTextField;
}  // namespace qlm::ui

namespace qlm::popups {

class DodevEdoroOfferSlider : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr const char* PROMO_ENERGY = "Energy";
    static constexpr int OFFER_TIME = 30;  // seconds
    static constexpr float OUT_X = 250, IN_X = -140, Y = 200;
    static constexpr double SLIDE_SECONDS = 2;
    static constexpr std::string_view SYMBOL = "DodevedoroPopup";

    // Asks `offers` (the platform's offer manager when none) for the offer.
    explicit DodevEdoroOfferSlider(halcyra::platform::IOfferManager* offers = nullptr);
    ~DodevEdoroOfferSlider() override;

    ui::QLMButton* watchButton() const { return _watchButton.get(); }
    bool leaving() const { return _leaving; }
    // True once the exit slide has ended and the slider let its movie go.
    bool released() const { return _released; }

    void onDispose() override;

private:
    void onOfferClick();
    void leave();
    void slideTo(float x, bool thenRelease);

    halcyra::platform::IOfferManager* _offers;
    std::shared_ptr<ui::QLMTextField> _bodyText, _itemText, _watchText;
    std::unique_ptr<ui::QLMButton> _watchButton;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _offerTimer;
    std::shared_ptr<rt::Tween> _slide;
    rt::Subscription _timerSub;
    bool _leaving = false, _released = false;
    rt::LifeToken _life;
};

}  // namespace qlm::popups

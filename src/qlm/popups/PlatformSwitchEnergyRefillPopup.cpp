/*
 * Fills a ready-made notice with localised text and adds no behaviour of its own.
 */
#include "qlm/popups/PlatformSwitchEnergyRefillPopup.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/GameNeighbours.h"

namespace qlm::popups {

namespace {

std::string rewardMessage() {
    auto& strings = tarnwick::utils::Localization::instance();
    // The platform's identifier is itself a localisation key, so it is translated first and then
    // placed in the message.
    return strings.getString("PLATFORM_SWITCH_REWARD_MESSAGE",
                             {{"platform", strings.getString(model::GameNeighbours::instance().platform())}});
}

}  // namespace

PlatformSwitchEnergyRefillPopup::PlatformSwitchEnergyRefillPopup()
    : EnergyRefillNotice(tarnwick::utils::Localization::instance().getString("PLATFORM_SWITCH_REWARD_TITLE"),
                         rewardMessage(), tarnwick::utils::Localization::instance().getString("GREAT")) {}

}  // namespace qlm::popups

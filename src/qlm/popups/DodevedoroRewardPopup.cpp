/*
 * Turns a watched offer's token into ink and thanks the player for it. The static redemption step
 * needs no popup to start: the server's answer passes a chain of checks, the user model takes the
 * new ink, and then a popup is built and handed to the caller's function or the popup manager. The
 * popup itself shows fixed texts and closes on either button; disposal undoes what the constructor
 * wired up.
 */
#include "qlm/popups/DodevedoroRewardPopup.h"

#include <algorithm>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"

namespace qlm::popups {

DodevedoroRewardPopup::DodevedoroRewardPopup()
    : QLMPopup(tarnwick::ui::UiLibraries::create("GENERIC_POPUP", SYMBOL), std::nullopt, 1, false) {
    auto& l10n = tarnwick::utils::Localization::instance();
    if (auto placeholder = child("Body_txt"))
        _bodyText = ui::QLMTextField::create(placeholder, l10n.getString("DODEVEDORO_REWARD_BODY"),
                                             {.size = 20,
                                              .bold = true,
                                              .outline = false,
                                              .vAlign = rt::VAlign::Center,
                                              .hAlign = rt::HAlign::Center,
                                              .dropShadow = true});
    if (auto placeholder = child("Btn_txt")) {
        _collectText = ui::QLMTextField::create(
            placeholder, l10n.getString("CONTINUE"),
            {.size = 32, .bold = true, .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
        // The label takes no touches, so it cannot catch a tap meant for the button.
        _collectText->setTouchable(false);
    }
    // Leaves `out` null when the art lacks the named child, which is why the accessors can return
    // null and disposal checks both buttons.
    auto closing = [this](const char* name, std::unique_ptr<ui::QLMButton>& out) {
        auto movie = child(name);
        if (!movie) return;
        out = std::make_unique<ui::QLMButton>(movie);
        _subs += out->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                       [this](rt::Event&) { close(); });
    };
    closing("GenericBtn", _collectButton);
    closing("CloseBtn", _closeButton);
}

DodevedoroRewardPopup::~DodevedoroRewardPopup() = default;

void DodevedoroRewardPopup::redeemOfferToken(
    const std::string& token, std::function<void(std::shared_ptr<DodevedoroRewardPopup>)> show) {
    if (!services::DatabaseService::exists()) return;
    services::DatabaseService::instance().call(
        "redeemToken2",
        [show = std::move(show)](const rt::Value& result) {
            // The user manager is checked when the answer arrives, since it may have gone while
            // the call was under way.
            if (services::DatabaseService::errorCodeOf(result) != "NONE" || !model::UserManager::exists())
                return;
            const rt::Value& named = result.isObject() ? result.get("data1") : rt::Value();
            if (!rt::isRecord<persist::RemoteItem>(named)) return;
            // Tracked before the item is looked up, so a redeemed token counts even when it names
            // something other than ink.
            tarnwick::analytics::Analytics::instance().track(
                {{"category", "Game"}, {"action", "Dodevedoro Energy Ad Redeemed"}});
            auto record = rt::fromValue<persist::RemoteItem>(named);
            const data::Item* item = data::ItemLibrary::instance().getItemByName(record.internalId);
            auto& um = model::UserManager::instance();
            if (!item || item->type != data::ItemTypes::ENERGY_STORE || !um.user()) return;
            // The server poured the bottle in as it redeemed the token (it never reaches the
            // satchel): the model takes the ink the answer reports rather than using a bottle the
            // server does not hold.
            const rt::Value& energy = result.get("energy");
            // The answer's "energy" is a new total, not an amount to add. Without a number there,
            // the item's value is added to the model's ink: 40 held and an item worth 25 give 65,
            // before the cap at ENERGY_MAX.
            int ink = energy.isNumber() ? energy.toInt() : um.user()->energy() + item->valueAsInt();
            um.updateUserEnergy(std::min(ink, QLMConstants::ENERGY_MAX));
            auto popup = std::make_shared<DodevedoroRewardPopup>();
            if (show)
                show(popup);
            else
                ui::QLMPopupManager::instance().showAtDeepest(popup);
        },
        token);
}

void DodevedoroRewardPopup::onDispose() {
    // Listeners go first, so no click can call close() on a popup that is being taken apart.
    _subs.clear();
    for (auto* text : {_bodyText.get(), _collectText.get()})
        if (text) text->removeFromParent(true);
    _bodyText.reset();
    _collectText.reset();
    if (_collectButton) _collectButton->dispose();
    if (_closeButton) _closeButton->dispose();
    _collectButton.reset();
    _closeButton.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups

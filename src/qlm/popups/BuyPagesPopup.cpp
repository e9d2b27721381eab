/*
 * Fills the list from the item catalogue and takes a confirmed pack through local room checks, the
 * "purchaseItem" server call and the ink flight whose end books the credit. Nothing is credited
 * before the server has answered "NONE", so a refusal leaves the player model as it was. The
 * answer and the end of the flight can both come after the list has gone. The crediting step
 * therefore works on copies, and the list itself is reached only after a life token or weak
 * pointer has been checked.
 */
#include "qlm/popups/BuyPagesPopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/InkUseAnimation.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

// Declared by hand instead of through a header, so the signature here has to be kept in step with
// the definition.
std::vector<data::Item> offersByAmount(std::vector<data::Item> items);

namespace {

// The top bar's inkwell on the stage, when the bar is still up.
std::optional<rt::Point> inkwell() {
    // Handed to the animation as a function, not as a point: the bar is looked up on each call,
    // and a bar that has gone gives nullopt instead of a stale position.
    auto* bar = ui::QLMPopupManager::instance().currentTopBar();
    if (!bar || !bar->asset()) return std::nullopt;
    auto well = tarnwick::core::AnimMovieWrapper::findChild(*bar->asset(), "Inkwell_icon");
    return components::InkUseAnimation::centreOf(well.get());
}

}  // namespace

BuyPagesPopup::BuyPagesPopup(std::shared_ptr<ui::QLMPopup> from)
    : PurchasePopup(std::move(from), tarnwick::utils::Localization::instance().getString("PURCHASE_INK")) {
    auto items = data::ItemLibrary::instance().getItemsThatMatchProperty("type", std::string(ITEM_TYPE));
    std::erase_if(
        items, [](const data::Item& i) { return i.internalId == "Energy10" || i.internalId == "Energy50"; });
    for (auto& item : offersByAmount(std::move(items)))
        addPurchasePanel(std::make_shared<components::PurchasePanel>(&item, false));
}

BuyPagesPopup::~BuyPagesPopup() = default;

// The room is the maximum less the ink held, or the whole maximum when no user is loaded. With
// room for 20, a pack of 25 is refused with "room" shown as 20, while a pack of exactly 20 goes on
// to the server.
void BuyPagesPopup::handlePurchase(const data::Item& item, int price) {
    auto* user = model::UserManager::instance().user();
    int room = user ? QLMConstants::ENERGY_MAX - user->energy() : QLMConstants::ENERGY_MAX;
    auto& strings = tarnwick::utils::Localization::instance();
    if (item.type == ITEM_TYPE && room <= 0) {
        addOverlay(std::make_shared<ui::GenericSmallPopup>(strings.getString("PURCHASE_INK_FULL"),
                                                           strings.getString("PURCHASE_INK_FULL_MSG")));
        return;
    }
    // Ink beyond the maximum would be paid for and poured away: only a pack that fits is sold.
    if (item.type == ITEM_TYPE && item.valueAsInt() > room) {
        addOverlay(std::make_shared<ui::GenericSmallPopup>(
            strings.getString("PURCHASE_INK_NO_ROOM"),
            strings.getString("PURCHASE_INK_NO_ROOM_MSG", {{"room", std::to_string(room)}})));
        return;
    }
    // Taken before the call, so that the answer can test whether the list still exists before it
    // touches any member.
    auto alive = _life.weak();
    services::DatabaseService::instance().call(
        "purchaseItem",
        [this, alive, item, price](const rt::Value& answer) {
            if (services::DatabaseService::errorCodeOf(answer) != "NONE") return;
            // Items of another type pass both room checks and reach the server too, but get no ink
            // credit here.
            if (item.type != ITEM_TYPE) return;
            // Captures copies and no `this`, so it can run after the list has been destroyed.
            auto credit = [item, answer, price] {
                model::UserManager::instance().handleEnergyPurchase(item, answer, price);
            };
            // The list has gone: the ink is the player's at once.
            if (!alive || closed()) {
                credit();
                return;
            }
            // The panel is found by id and not remembered from the click; it stays null when no
            // panel shows the item, and the credit is then booked without a flight.
            const components::PurchasePanel* panel = nullptr;
            for (auto& p : _panels)
                if (p->item().internalId == item.internalId) panel = p.get();
            auto icon = panel && panel->asset()
                            ? tarnwick::core::AnimMovieWrapper::findChild(*panel->asset(), "InkIcon")
                            : nullptr;
            // A second purchase while the ink of the first still flies is the player's at once.
            if (!icon || _inking) {
                credit();
                return;
            }
            // Stays set for the rest of the list's life, because the flight ends by closing the
            // list.
            _inking = true;
            std::weak_ptr<tarnwick::ui::AnimPopup> self = weak_from_this();
            components::InkUseAnimation::play(components::InkUseAnimation::topCentreOf(*icon), inkwell,
                                              [self, credit] {
                                                  // Credits before looking at the list, so ink already
                                                  // paid for is booked even if the list was closed
                                                  // during the flight.
                                                  credit();
                                                  if (auto list = self.lock(); list && !list->isDisposed())
                                                      list->close();
                                              });
        },
        item.internalId, true);
}

}  // namespace qlm::popups

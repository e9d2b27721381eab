/*
 * Lists the item library's gold offers as purchase panels, smallest amount first, and turns a
 * purchase into a currency exchange on the UserManager.
 */
#include "qlm/popups/BuyGoldPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"

namespace qlm::popups {

namespace {

// Reads the leading number of the value text. Text with no number, or one too large for a double,
// makes std::stod throw and counts as 0, so such items sort to the front.
double amountOf(const data::Item& item) {
    try {
        return std::stod(item.value);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::vector<data::Item> offersByAmount(std::vector<data::Item> items) {
    // Compares numbers, not text, so "900" comes before "1500". The stable sort keeps equal
    // amounts in their library order.
    std::stable_sort(items.begin(), items.end(),
                     [](const data::Item& a, const data::Item& b) { return amountOf(a) < amountOf(b); });
    return items;
}

BuyGoldPopup::BuyGoldPopup(std::shared_ptr<ui::QLMPopup> from)
    : PurchasePopup(std::move(from), tarnwick::utils::Localization::instance().getString("PURCHASE_GOLD")) {
    auto items = data::ItemLibrary::instance().getItemsThatMatchProperty("type", std::string(ITEM_TYPE));
    // Drops items whose internal id contains either marker anywhere, matching case exactly, before
    // sorting and panel building.
    std::erase_if(items, [](const data::Item& i) {
        return i.internalId.find("_upsell") != std::string::npos ||
               i.internalId.find("ForPacks") != std::string::npos;
    });
    for (auto& item : offersByAmount(std::move(items)))
        addPurchasePanel(std::make_shared<components::PurchasePanel>(&item, false));
}

// The type check comes before the exchange, so an item of another type throws and leaves the
// player's currency untouched.
void BuyGoldPopup::handlePurchase(const data::Item& item, int price) {
    if (item.type != ITEM_TYPE)
        throw std::invalid_argument(
            "[ERROR in BuyGoldPopup] an item is being purchased (display=" + item.display +
            ", type=" + item.type + ") that is not of type: " + std::string(ITEM_TYPE));
    model::UserManager::instance().exchangeCurrency(item, price);
}

}  // namespace qlm::popups

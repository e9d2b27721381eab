/*
 * Fills the generic small popup with an upper-case title, a question naming the item, and a price
 * worked out by the same static method that callers can use to get the amount shown.
 */
#include "qlm/popups/SaleConfirmPopup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SalesItemsLibrary.h"

namespace qlm::popups {

namespace {

std::string upper(std::string text) {
    // The character goes through unsigned char because toupper is undefined for negative values,
    // which bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

int SaleConfirmPopup::shownPrice(const data::Item& item) {
    auto& sales = data::SalesItemsLibrary::instance();
    if (!item.internalId.empty() && sales.isOnSale(item.internalId)) {
        double cost = sales.getSaleCost(item.internalId);
        // A sale cost that is NaN, infinite, negative or too large for an int falls back to the
        // catalogue cost. Otherwise it is rounded to the nearest whole number, so 12.5 shows as
        // 13.
        if (std::isfinite(cost) && cost >= 0 && cost < 2147483647.0)
            return static_cast<int>(std::lround(cost));
    }
    return item.cost;
}

SaleConfirmPopup::SaleConfirmPopup(data::Item item)
    : GenericSmallPopup(upper(tarnwick::utils::Localization::instance().getString("PURCHASE_CONFIRM")),
                        tarnwick::utils::Localization::instance().getString("PURCHASE_BUY_ITEM_FOR",
                                                                            {{"item", item.display}}),
                        tarnwick::utils::Localization::instance().getString("YES"),
                        std::to_string(shownPrice(item)), item.premium ? "Roses" : "Gold"),
      _item(std::move(item)) {}

}  // namespace qlm::popups

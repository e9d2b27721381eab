/*
 * Builds the result notice on the generic small popup and, for a success, does all the bookkeeping
 * from inside the constructor, so it runs once for each popup built and not when it is shown. The
 * bookkeeping works on the shared user, analytics and game root, and nothing in it needs the popup
 * again.
 */
#include "qlm/popups/RosesPurchasedPopup.h"

#include <chrono>
#include <cmath>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/services/DatabaseService.h"

namespace qlm::popups {

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

}  // namespace

std::function<double()>& RosesPurchasedPopup::deviceClock() {
    static std::function<double()> clock = [] {
        using namespace std::chrono;
        return static_cast<double>(
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    return clock;
}

RosesPurchasedPopup::RosesPurchasedPopup(int roses, bool success, int cost)
    : GenericSmallPopup(localised(success ? "PURCHASE_SUCCESSFUL" : "PURCHASE_FAILED"),
                        localised(success ? "PURCHASE_SUCCESSFUL_MSG" : "PURCHASE_FAILED_MSG"),
                        std::string(CONTINUE),
                        success ? std::optional<std::string>(std::to_string(roses)) : std::nullopt, "Roses") {
    if (success) recordPurchase(roses, cost);
}

void RosesPurchasedPopup::recordPurchase(int roses, int cost) {
    auto* user = model::UserManager::instance().user();
    // Asked only while the user has no first-purchase date, so later purchases leave that date
    // alone. The callback captures nothing and calls a static method, which lets the answer arrive
    // after the popup is gone.
    if (user && !user->firstPremiumPurchase)
        services::DatabaseService::instance().call("getCurrentTime",
                                                   [](const rt::Value& answer) { setPurchaseDate(answer); });
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Economy"},
                     {"action", "Roses Purchased"},
                     {"label", std::to_string(roses)},
                     {"value", cost},
                     {"cost", static_cast<double>(cost)}},
                    true);
    analytics.setProperty({{"Last Event", "Roses Purchased"}});
    rt::Value data = rt::Value::object();
    data.set("cost", static_cast<double>(cost));
    rt::Event event(std::string(PURCHASE_EVENT), false, data);
    PurchaseRoot::instance().dispatch(event);
}

void RosesPurchasedPopup::setPurchaseDate(const rt::Value& answer) {
    auto* user = model::UserManager::instance().user();
    // The user is looked up again, since the answer comes later than the request.
    if (!user) return;
    rt::Date date = answer.isDate() ? answer.asDate() : rt::Date{deviceClock()()};
    user->firstPremiumPurchase = date;
    if (!user->createdDate) return;
    // Whole days are rounded down: 200,000,000 ms after the account was made is 2.31 days and
    // gives "2 days". A date earlier than the creation date gives a negative count.
    double days = std::floor((date.ms - user->createdDate->ms) / DAY_MS);
    tarnwick::analytics::Analytics::instance().setUserProperty(
        {{"Time To Convert", std::to_string(static_cast<long long>(days)) + " days"}});
}

}  // namespace qlm::popups

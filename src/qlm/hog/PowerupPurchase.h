// The five-pack purchase of one power-up, run over a scene screen (the entry or the results
// screen): the pack is tested against the currency it is priced in (roses for a premium pack, gold
// otherwise), a shortfall opens can't-afford (whose "OK" opens that currency's list and parks the
// host), otherwise the sale confirmation; its "OK" calls "purchaseItem" and the accepted answer
// books five of the power-up and charges the tested currency. Popups and answers that arrive after
// the flow's owner has gone do nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/data/Item.h"
#include "qlm/ui/QLMPopup.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace qlm::hog {

struct PowerupKind {
    const char* pack;
    const char* single;
};

inline constexpr PowerupKind MULTIPLIER_PACK{"pack_multiplier_5", "multiplierHint"};
inline constexpr PowerupKind SWAPPER_PACK{"pack_swapper_5", "swapperHint"};
inline constexpr PowerupKind MAGNIFYING_GLASS_PACK{"pack_magnifyingGlass_5", "magnifyingGlassHint"};

class PowerupPurchase {
public:
    static constexpr int PACK_QUANTITY = 5;

    // The host must outlive the flow; `park` closes the host when a purchase list takes over.
    PowerupPurchase(ui::QLMPopup& host, std::function<void()> park);
    ~PowerupPurchase();

    // `purchased` runs when the server has accepted and the purchase is booked.
    void run(const PowerupKind& kind, std::function<void()> purchased);
    void cancel();

private:
    void onConfirmClosed(const data::Item& pack, const PowerupKind& kind, std::function<void()> purchased);

    ui::QLMPopup& _host;
    std::function<void()> _park;
    rt::Subscription _overlaySub;
    rt::LifeToken _life;
};

}  // namespace qlm::hog

// A power-up pack bought from its button: whether the player can pay for it in the currency it is
// priced in (roses for a premium pack, gold otherwise) and by how much he is short, and, once the
// server has accepted "purchaseItem", five of the power-up added and the pack's cost taken in that
// same currency.
#pragma once

#include <string>

namespace qlm::data {
struct Item;
}

namespace qlm::hog {

struct PowerupPackPrice {
    static constexpr int PACK_SIZE = 5;

    // What the player lacks of the pack's currency; 0 when he can pay.
    static int shortfall(const data::Item& pack);
    // The server accepted the purchase: five of `powerup`, the pack's cost off the pack's currency.
    static void apply(const data::Item& pack, const data::Item& powerup);
};

}  // namespace qlm::hog

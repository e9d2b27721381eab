// A share request was redeemed (or failed to be): the request type, the amount and the platform's
// error text (none on success).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::events {

class RedeemFacebookGiftEvent : public rt::Event {
public:
    static constexpr std::string_view GIFT_REDEEMED = "RedeemFacebookGiftEvent:GIFT_REDEEMED";

    // The amount text read as a number; a text that is no number gives 50.
    RedeemFacebookGiftEvent(std::string giftType, const std::string& amountText,
                            std::optional<std::string> error);
    RedeemFacebookGiftEvent(std::string giftType, int amount, std::optional<std::string> error)
        : rt::Event(std::string(GIFT_REDEEMED)),
          giftType(std::move(giftType)),
          amount(amount),
          error(std::move(error)) {}

    std::string giftType;
    int amount = 0;
    std::optional<std::string> error;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<RedeemFacebookGiftEvent>(giftType, amount, error);
    }
};

}  // namespace qlm::events

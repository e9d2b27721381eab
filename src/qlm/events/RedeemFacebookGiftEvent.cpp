/*
 * Builds the event from an amount given as text and traces it; clone() takes the number
 * constructor and so traces nothing.
 */
#include "qlm/events/RedeemFacebookGiftEvent.h"

#include <charconv>

#include "qlm/QLMConfig.h"

namespace qlm::events {

namespace {
// The whole text must parse: "25" gives 25, while "25 gold", an empty text or a number too large
// for an int gives 50.
int amountOf(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? n : 50;
}
}  // namespace

RedeemFacebookGiftEvent::RedeemFacebookGiftEvent(std::string type, const std::string& amountText,
                                                 std::optional<std::string> err)
    : rt::Event(std::string(GIFT_REDEEMED)),
      giftType(std::move(type)),
      amount(amountOf(amountText)),
      error(std::move(err)) {
    QLMConfig::traceString("[RedeemFacebookGiftEvent] giftType=" + giftType +
                           ", amount=" + std::to_string(amount) + ", error=" + error.value_or("none"));
}

}  // namespace qlm::events

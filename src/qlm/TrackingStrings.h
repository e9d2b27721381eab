// The actions of the sponsored-ad analytics events.
#pragma once

#include <string_view>

namespace qlm {

class TrackingStrings {
public:
    static constexpr std::string_view ACTION_AD_OPPORTUNITY = "Incentivized Ad Opportunity";
    static constexpr std::string_view ACTION_AD_OFFERED = "Incentivized Ad Offered";
    static constexpr std::string_view ACTION_AD_SHOWN = "Incentivized Ad Shown";
    static constexpr std::string_view ACTION_AD_REDEEMED = "Incentivized Ad Redeemed";
};

}  // namespace qlm

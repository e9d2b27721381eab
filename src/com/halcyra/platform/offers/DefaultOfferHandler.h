// The handler that stands in when the platform lists no provider: it never offers anything.
#pragma once

#include "com/halcyra/platform/offers/IOfferHandler.h"

namespace halcyra::platform {

class DefaultOfferHandler : public IOfferHandler {
public:
    void initialize() override {}
    bool callForPromo() override;
    bool isPromoReady() const override { return false; }
    double weight() const override { return 0; }
    void setWeight(double) override {}
    std::string name() const override { return "default"; }
    void launchPromo(const std::optional<std::string>& metadata) override;
    void badPromo(const std::string& promo) override;
    std::string offerHandlerName() override;
    bool isShowing() const override { return false; }
};

}  // namespace halcyra::platform

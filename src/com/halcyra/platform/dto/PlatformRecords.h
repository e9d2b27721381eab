// The records the publisher's platform answers with, each under its class alias: the session of a
// login, the login result, the shared user, the store items, the share-request redemption and the
// sponsored-offer provider. `registerPlatformAliases` registers them all (idempotent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace halcyra::platform {

// The platform session the game holds after a login: the nonce and the session key of that login.
struct PlatformSession {
    int32_t nonce = 0;
    std::optional<std::string> sessionKey;

    PlatformSession() = default;
    PlatformSession(int32_t n, std::optional<std::string> key) : nonce(n), sessionKey(std::move(key)) {}
};

struct SharedUser {
    uint32_t userId = 0;
    int32_t gameUserId = 0;
    std::string userName;
    std::string socialId;  // text: social ids exceed what a double holds exactly
    std::string email;
    uint32_t mobile = 0;
    std::string firstName;
    std::string lastName;
    std::string displayName;
    std::string gender;
    std::string locale;
    std::string photoUrl;
    std::string thumbnailPhotoUrl;
    std::string container;

    // The first name, then a blank, the last name's first letter and "." when both are present.
    std::string firstNameLastInitial() const;

    static constexpr const char* ALIAS = "com.halcyra.platform2.common.SharedUser";
    static const rt::RecordType<SharedUser>& recordType();
};

struct PlatformLoginResult {
    int32_t nonce = 0;
    std::string sessionKey;
    SharedUser sharedUser;
    rt::Value friends;

    static constexpr const char* ALIAS = "com.halcyra.platform2.common.LoginResult";
    static const rt::RecordType<PlatformLoginResult>& recordType();
};

struct BuyableItem {
    std::string name;
    std::string title;
    std::string shortDescription;
    std::string longDescription;
    double salePercent = 0;
    double timeLeft = 0;
    int32_t baseCost = 0;  // cents
    std::string largeImageURL;
    std::string smallImageURL;
    bool availableForDodevedoro = false;
    std::optional<std::string> appleId;
    std::optional<std::string> androidId;
    std::optional<std::string> amazonId;

    static constexpr const char* ALIAS = "com.halcyra.platform2.remote.dto.BuyableItemDTO";
    static const rt::RecordType<BuyableItem>& recordType();
};

struct ShareRedemption {
    std::optional<std::string> error;
    int32_t id = 0;
    std::optional<std::string> type;  // "<request type>;<amount>"

    static constexpr const char* ALIAS = "com.halcyra.platform2.dto.RequestDTO";
    static const rt::RecordType<ShareRedemption>& recordType();
};

struct OfferProvider {
    std::string name;
    std::string siteName;
    std::string gameName;
    std::string partnerName;
    std::string offerHandlerName;
    double weight = 0;
    std::string appToken;
    std::string css;

    static constexpr const char* ALIAS = "com.halcyra.platform2.dto.OfferProviderDTO";
    static const rt::RecordType<OfferProvider>& recordType();
};

void registerPlatformAliases();

}  // namespace halcyra::platform

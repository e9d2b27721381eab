// The one place through which the game speaks to the publisher's platform: the current platform
// client, the platform operations with their fixed argument orders, the result of a login (session,
// user record, user id), the cached unredeemed purchases and application info, the keep-alive and
// session expiry, and the social and payment handlers' operations. It owns the offer manager.
//
// Callbacks of the logins and the account creation take an optional error list: absent means
// success. Beyond the platform's own codes they may carry LOGIN_RESULT_MISSING, for an answer that
// holds neither errors nor a login record, so that no caller waits for ever. A keep-alive answer
// announces PLATFORM_SESSION_EXPIRED at most once. Every `getBuyableItems` caller gets the list: the
// callers waiting for the answer all get it, later ones the last list at once. An error answer to
// "getUnredeemedPurchases" or "getAppInfo" is logged and leaves its cache entry absent.
//
// Logged answers go through the redacting dump; passwords, device ids, session keys and tokens are
// registered with the trace log as secrets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/halcyra/platform/PlatformClient.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "com/halcyra/platform/offers/DefaultOfferManager.h"
#include "com/tarnwick/core/Singleton.h"
#include "runtime/events/LifeToken.h"

namespace halcyra::platform {

class P2 : public tarnwick::core::Singleton<P2> {
public:
    static constexpr std::string_view PLATFORM_SESSION_EXPIRED = "PLATFORM_SESSION_EXPIRED";
    static constexpr int FACEBOOK_NETWORK = 1;
    static constexpr int IOS_NETWORK = 2;
    // Our code for a login or creation answer that holds no login record.
    static constexpr const char* LOGIN_RESULT_MISSING = "LOGIN_RESULT_MISSING";
    // Our code in the answer that `resetPassword` gives at once when no request went out.
    static constexpr const char* REQUEST_NOT_SENT = "REQUEST_NOT_SENT";

    using ErrorsCallback = std::function<void(const std::optional<std::vector<rt::Value>>& errors)>;
    using RawCallback = std::function<void(const rt::Value& result)>;

    P2();
    ~P2();
    static P2& instance() { return Singleton::instance(); }

    // Plumbing.
    void setClient(std::shared_ptr<PlatformClient> client);
    PlatformClient* platform() const { return _client.get(); }
    void connect(const rt::Value& params);
    void setAccessToken(std::optional<std::string> token);
    void setPaymentHandler(std::shared_ptr<PaymentHandler> handler);
    // Registers on the current client (none without one, logged).
    [[nodiscard]] rt::Subscription addEventListener(std::string_view type, rt::Listener listener);
    // Where the device id comes from (the shell's stored "guid"); the empty text without one.
    void setDeviceIdSource(std::function<std::string()> source) { _deviceId = std::move(source); }

    // Platform operations.
    void loginEmailAndPassword(const std::string& email, const std::string& password,
                               const std::string& deviceId, ErrorsCallback callback);
    void loginEmailAndDevice(const std::string& email, const std::string& deviceId, ErrorsCallback callback);
    void loginSocial(ErrorsCallback callback, bool allowBinding = false);
    void switchUser(const std::string& accessToken, ErrorsCallback callback);
    void createAccount(const std::string& email, const std::string& userName, const std::string& password,
                       const std::string& deviceId, ErrorsCallback callback);
    void setPassword(const std::string& current, const std::string& next, RawCallback callback);
    void resetPassword(const std::string& email, const std::string& productCode, RawCallback callback);
    void isThisSocialAvailableOnThisAccount(const std::string& accessToken, RawCallback callback);
    void isEmailAvailable(const std::string& email, RawCallback callback);
    void isUsernameAvailable(const std::string& userName, RawCallback callback);
    void isPasswordCorrect(const std::string& password, RawCallback callback);
    void initProviders(const std::string& version);
    void registerPushToken(const std::string& token, const std::string& platformName = "IOS");
    void getBuyableItems(std::function<void(const std::vector<BuyableItem>&)> callback);
    void keepAlive(std::function<void()> callback = {});
    void fetchExtraData();
    void getFacebookFriends(RawCallback callback);
    void createRequest(const std::string& type, const std::string& socialId, int redemptions,
                       RawCallback callback = {});
    void getRequestType(int requestId, RawCallback callback);
    void redeemRequest(int requestId, const std::string& redeemer,
                       std::function<void(const ShareRedemption&)> callback = {});
    void deactivateRequest(int requestId);
    void postScore(double score);
    void redeemVEXCode(const std::string& code, const std::string& metadata, const std::string& partner,
                       RawCallback callback);

    // Readers.
    const std::vector<rt::Value>& getUnredeemedPurchases() const;  // throws before the answer
    std::string homeUrl() const;                                   // throws before the answer
    std::string getAppHomeUrl() const { return homeUrl(); }
    const std::optional<PlatformSession>& session() const { return _session; }
    const std::optional<SharedUser>& userData() const { return _userData; }
    void setUserData(std::optional<SharedUser> user) { _userData = std::move(user); }
    const std::optional<std::string>& userId() const { return _userId; }
    IOfferManager& offerManager() { return _offers; }

    // The social handler's operations.
    void appRequestToUser(const std::string& message,
                          const std::optional<std::string>& recipients = std::nullopt,
                          const std::optional<std::string>& data = std::nullopt);
    void openGraphRequest(const std::string& action, const std::string& objectType,
                          const std::string& objectUrl);
    void streamPublish(const std::string& message, const std::optional<std::string>& recipient = std::nullopt,
                       const std::string& link = "", const std::string& picture = "",
                       const std::optional<std::string>& caption = std::nullopt);
    void requestPermission(const std::string& permission, std::function<void(bool)> callback,
                           bool declinedBefore = false);
    void inviteFriends(const std::optional<std::string>& message = std::nullopt,
                       const std::optional<std::string>& title = std::nullopt);
    void getPermissions(std::function<void(const std::optional<PermissionMap>&)> callback);
    void getPermissionStatus(const std::string& permission,
                             std::function<void(const std::optional<std::string>&)> callback);

    // The payment handler's.
    void purchaseItem(const std::string& itemId, PaymentHandler::Callback callback);

private:
    bool connectedOrLog() const;
    bool loginGuard(const ResultHandler& handler, const std::string& operation, bool creation) const;
    void onLoginAnswer(const rt::Value& result, ErrorsCallback& slot);
    // False when no request went out (no client, or not connected).
    bool send(const std::string& name, std::vector<rt::Value> args, RawCallback callback, int retries);
    std::string storedDeviceId() const { return _deviceId ? _deviceId() : std::string(); }
    SocialHandler* social() const;

    std::shared_ptr<PlatformClient> _client;
    std::function<std::string()> _deviceId;
    std::optional<PlatformSession> _session;
    int32_t _nonce = 0;
    std::optional<SharedUser> _userData;
    std::optional<std::string> _userId;
    ErrorsCallback _loginCallback;
    ErrorsCallback _creationCallback;
    std::vector<std::function<void(const std::vector<BuyableItem>&)>> _itemsCallbacks;
    std::optional<std::vector<BuyableItem>> _items;
    std::function<void()> _keepAliveCallback;
    std::optional<std::vector<rt::Value>> _unredeemed;
    std::optional<rt::Value> _appInfo;
    ResultHandler _loginHandler;
    ResultHandler _creationHandler;
    ResultHandler _itemsHandler;
    ResultHandler _keepAliveHandler;
    DefaultOfferManager _offers;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform

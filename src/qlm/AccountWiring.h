// The game root's account and social wiring, owned by the mobile root for its whole life. It answers
// the root events that ask for the social network from inside the game ("FACEBOOK_LOGIN", also as the
// player model's "facebookLogin", and "FACEBOOK_LOGIN_UPSELL") with an offer, runs the extension's
// sign-in, asks the platform whether that social account is free and then either binds it to the
// running account or shows the conflicting-accounts choice; it attaches a bound social account to
// the running game with a second game login (two arguments) and announces "SOCIAL_USER_UPDATED" on
// the root; it pays the one-time connection reward; it opens the account settings
// ("ACCOUNT_SETTINGS"), sends the friend invitation and starts push notifications once a process.
//
// The connection reward is asked for at most once at a time: a check that finds one pending does
// nothing, so the loading screen's close and an attachment that come together send one request.
// The conflict's "DEVICE" choice remembers the social login path only once the platform has agreed
// to the switch. Every answer and extension outcome reaches this object only while it lives (a weak
// token), and only for the session it was asked in (`restart` starts a new one).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/Value.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Event;
class LocalStorage;
class PushNotifications;
class SocialExtension;
}  // namespace rt

namespace qlm {

class QLMStage;

class AccountWiring {
public:
    static constexpr std::string_view CONFLICT_DEVICE_TRACK =
        "Swapping Halcyra Game account with Facebook Game Account";
    static constexpr std::string_view CONFLICT_FACEBOOK_TRACK = "Switching to Facebook Account";
    static constexpr std::string_view BOUND_TRACK = "New Social Bound to Account.";
    static constexpr std::string_view PUSH_UNAVAILABLE = "Push notifications not available or not supported!";
    static constexpr std::string_view ATTACH_ERROR = "FACEBOOK ATTACH ERROR!!!";
    // The push project's sender id (a setting).
    static std::string PUSH_SENDER_ID;

    // What the wiring needs of the root beyond its events; everything must outlive this object.
    struct Root {
        QLMStage* stage = nullptr;
        rt::LocalStorage* storage = nullptr;
        rt::SocialExtension* social = nullptr;  // none: no extension on this build
        rt::PushNotifications* push = nullptr;  // none: no push extension
        std::string permissions;                // asked of the extension at sign-in
        std::string platformWord;               // given with the push token
        // The social access token of the test user, for a build without the extension (a setting of
        // debug runs); empty: such a build shows the social-login error.
        std::string testSocialToken;
        std::function<void()> reloadGame;
        std::function<void()> restart;
        std::function<void()> firstLoginPrompt;
        std::function<void()> writeState;
    };

    explicit AccountWiring(Root root);
    ~AccountWiring();
    AccountWiring(const AccountWiring&) = delete;
    AccountWiring& operator=(const AccountWiring&) = delete;

    // The offers.
    void loginFacebookFromGame(rt::Event* event = nullptr);
    void loginFacebookFromUpsell(rt::Event* event = nullptr);
    // Either offer's connect button: the sign-in.
    void onFacebookUpsell();
    void isThisSocialAvailableOnThisAccount();
    void fbInGameCancelled();
    void fbInGameFailure(const std::string& message);
    void onCheckSocialAvailable(const rt::Value& result);
    void onBasicUserRetrieved(const rt::Value& result);
    void onConflictingAccountsPopupClosed(const std::string& choice);
    void attachFacebookInfo(const std::optional<std::vector<rt::Value>>& errors);
    void handleAttachFacebook(const rt::Value& result);
    // The connection reward: asked for when the player may have it and none is pending.
    void checkFacebookReward();
    void onFacebookLoginReward(const rt::Value& result);
    // Hears the next close of the loading screen with the reward check.
    void listenForLoadingScreenClose();
    void showAccountSettingsPopup();
    void onInviteClicked();
    void initPushNotifications();
    void onTokenRegistered(const std::string& token);
    // The root restarted: answers asked for before it are dropped.
    void restart();

    bool pushInit() const { return _pushInit; }
    bool rewardPending() const { return _rewardPending; }
    // The access token of the sign-in in progress.
    const std::string& accessToken() const { return _accessToken; }

private:
    void checkSocialAvailable(const std::string& token);
    void showLoginError(const std::string& message);
    void track(std::string_view action);
    void storeSocialLoginPath();

    Root _root;
    rt::LifeToken _life;
    int _session = 0;
    bool _pushInit = false;
    bool _rewardPending = false;
    std::string _accessToken;
    rt::SubscriptionBag _subs;
    rt::Subscription _offerSub, _conflictSub, _loadingCloseSub;
};

}  // namespace qlm

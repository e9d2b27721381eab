// The game's one door to the social network, through the publisher platform's facade: social
// friends, wall posts, app requests, share requests and their redemption, each behind a check that
// the needed permission is granted (asking the player when it is not). Permission questions with
// the game's own popup are asked one at a time; a question asked while another is open waits for it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/utils/StringDepot.h"
#include "qlm/services/PlatformFacade.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"

namespace qlm::model {
class User;
}

namespace qlm::services {

struct FacebookPermissions {
    static constexpr const char* PERMISSION_STATUS_GRANTED = "granted";
    static constexpr const char* PERMISSION_STATUS_DECLINED = "declined";
    static constexpr const char* PERMISSION_STATUS_UNREQUESTED = "unrequested";
    static constexpr const char* PERMISSION_TYPE_PROFILE = "public_profile";
    static constexpr const char* PERMISSION_TYPE_USER_FRIENDS = "user_friends";
    static constexpr const char* PERMISSION_TYPE_USER_EMAIL = "email";
    static constexpr const char* PERMISSION_TYPE_PUBLISH_ACTION = "publish_actions";
    static const std::vector<std::string>& ALL_PERMISSIONS();
};

struct RequestTypes {
    static constexpr const char* HELP_STAFF_LANDMARK = "QLM: HelpStaffLandmark";
    static constexpr const char* HELP_NEED_ITEM = "QLM: HelpNeedItem";
    static constexpr const char* SHARE_CURRENCY = "quillmere:ShareCurrency";
    static constexpr const char* SHARE_XP = "quillmere:ShareXP";
    static constexpr const char* SHARE_PREMIUM = "quillmere:SharePremium";
};

struct FacebookRedeemGiftError {
    static constexpr const char* USER_ALREADY_REDEEMED = "REQUEST_ALREADY_REDEEMED";
    static constexpr const char* USER_NOT_FOUND = "USER_NOT_FOUND";
    static constexpr const char* REQUEST_NOT_FOUND = "REQUEST_NOT_FOUND";
    static constexpr const char* REQUEST_MAX_REACHED = "REQUEST_MAX_REDEEMED";
    static constexpr const char* REQUEST_INACTIVE = "REQUEST_INACTIVE";
    static constexpr const char* CANT_REDEEM_OWN = "CANNOT_REDEEM_OWN_REQUEST";
};

struct FacebookStreamPost {
    std::string title;
    std::string message;
    std::string imageUrl;
    std::string clickUrl;
    std::string type;
};

class FacebookService : public tarnwick::core::Singleton<FacebookService>, public rt::EventDispatcher {
public:
    static constexpr int DEFAULT_REQUEST_REDEMPTIONS = 10;
    using Callback = std::function<void()>;

    // The permission popup: picture number, body, yes text, no text, header; `closed` gets the
    // player's decision (true for yes).
    using PermissionPopup = std::function<void(int picture, const std::string& body, const std::string& yes,
                                               const std::string& no, const std::string& header,
                                               std::function<void(bool decision)> closed)>;

    FacebookService();
    static FacebookService& instance() { return Singleton::instance(); }

    void init();
    // Loads the request texts (the strings of context "FacebookService"); the root calls it when the
    // initial load has finished.
    void loadRequestTexts();
    void setRequestTexts(std::unique_ptr<tarnwick::utils::StringDepot> texts) { _texts = std::move(texts); }
    void setPlatformClient(PlatformFacade* client) { _platform = client; }
    PlatformFacade* platformClient() const { return _platform; }
    void setPermissionPopup(PermissionPopup popup) { _popup = std::move(popup); }

    void getFriends(model::User& player);
    void openGraphRequest(const std::string& action, const std::string& type, const std::string& object);
    void streamPublish(const FacebookStreamPost& post,
                       const std::optional<std::string>& target = std::nullopt);
    void sendStaffingRequest(const std::vector<std::string>& socialIds, const std::string& landmark);
    void sendItemRequest(const std::vector<std::string>& socialIds, const std::string& itemName);
    void sendCurrencyRequest(const std::string& receivers, int amount);
    void inviteFriends(const std::string& message = {}, const std::string& friendId = {});
    void postScore(double score);
    void createShareRequest(const FacebookStreamPost& post, const std::string& shareType, int amount);
    void redeemRequest(int64_t requestId);
    void onRedemption(const ShareRedemption& answer);

    void CheckPermissionAndCall(const std::string& permission, Callback success, Callback failure,
                                bool forced = false, bool secondTime = false);
    void CheckPermissionAndShowRequest(const std::string& permission, Callback onSuccess, Callback onFailure);

    bool wasAsked(const std::string& permission) const { return _asked.count(permission) > 0; }
    size_t waitingQuestions() const { return _waiting.size(); }

private:
    struct Question {
        std::string permission;
        Callback onSuccess;
        Callback onFailure;
    };
    std::string text(const std::string& key, tarnwick::core::Props params);
    void sendRequest(const std::string& message, const std::string& receivers, const std::string& type);
    void makeWallPost(int64_t requestId, const FacebookStreamPost& post);
    std::string socialId() const;
    void askWithPopup(Question question);
    void questionDone();
    std::string appUrl() const;

    PlatformFacade* _platform = nullptr;
    std::unique_ptr<tarnwick::utils::StringDepot> _texts;
    std::set<std::string> _asked;
    std::optional<Question> _open;
    std::deque<Question> _waiting;
    PermissionPopup _popup;
    rt::LifeToken _life;
};

}  // namespace qlm::services

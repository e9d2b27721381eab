// Test fixture for the player model and the catalogues: fresh singletons, the sample data files
// loaded as the shell loads them, the game-server link on the fake remote endpoint with a manual
// frame ticker, recording stand-ins for the game's neighbours (root events, quest bus, popups,
// sounds, the town's object descriptions) and a scripted platform facade.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/data/TownObjectInfo.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/services/PlatformFacade.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/FreshState.h"
#include "support/RecordingLinkPopups.h"

namespace qlmtest {

// A platform facade whose answers the test scripts; every call is logged.
class FakePlatform : public qlm::services::PlatformFacade {
public:
    bool socialHandler = true;
    std::map<std::string, std::string> statuses;  // permission -> status; absent: "unrequested"
    // Status after the player answered a request for the permission (absent: unchanged).
    std::map<std::string, std::string> afterRequest;
    bool answerRequestsAtOnce = true;
    std::vector<std::function<void()>> pendingRequests;
    std::vector<std::string> log;
    std::vector<qlm::services::PlatformPurchase> purchases;
    bool purchasesFetched = true;
    int64_t nextRequestId = 77;
    std::optional<qlm::services::ShareRedemption> redemption;

    bool hasSocialHandler() const override { return socialHandler; }
    void getFacebookFriends(std::function<void(std::vector<qlm::services::SocialFriend>)> cb) override;
    void getPermissionStatus(const std::string& p, std::function<void(const std::string&)> cb) override;
    void requestPermission(const std::string& p, std::function<void()> answered, bool renewed) override;
    void streamPublish(const std::string& message, const std::optional<std::string>& target,
                       const std::string& link, const std::string& picture,
                       const std::optional<std::string>& title) override;
    void appRequestToUser(const std::string& message, const std::string& receivers,
                          const std::string& type) override;
    void inviteFriends(const std::string& message) override;
    void openGraphRequest(const std::string& action, const std::string& type,
                          const std::string& object) override;
    void postScore(double score) override;
    void createRequest(const std::string& type, const std::string& socialId, int redemptions,
                       std::function<void(int64_t)> cb) override;
    void redeemRequest(int64_t id, const std::string& socialId,
                       std::function<void(const qlm::services::ShareRedemption&)> cb) override;
    std::string homeUrl() const override { return "https://apps.example/quillmere"; }
    std::vector<qlm::services::PlatformPurchase> getUnredeemedPurchases() const override;
};

class ModelFixture : public FreshState {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sample data file of content/xml.
    static std::shared_ptr<pugi::xml_document> contentXml(const std::string& file);
    // The link on the fake endpoint (FACEBOOK build: 3 retries); a reload of the player it asks for is
    // counted in `playerReloads`.
    void startLink();
    // Answers what was sent and lets the retry delay pass until nothing is pending.
    void settle(int rounds = 50);
    // A fixture player: ids, currencies and experience as given, logged in through the manager.
    qlm::persist::RemoteUser fixturePlayer(int xp = 150, int gold = 1000, int roses = 20, int ink = 30) const;
    void login(const qlm::persist::RemoteUser& record);

    FakeRemoteEndpoint remote;
    tarnwick::core::ManualFrameTicker ticker;
    RecordingLinkPopups linkPopups;
    FakePlatform platform;
    std::map<std::string, qlm::data::TownObjectInfo> townObjects;
    std::vector<std::string> rootEvents;
    std::vector<std::unique_ptr<rt::Event>> questEvents;
    struct Popup {
        std::string kind, title, body;
        std::function<void(const std::string&)> closeWith;
    };
    std::vector<Popup> popups;
    std::vector<std::string> sounds;
    int realmsMapsShown = 0;
    int playerReloads = 0;
};

}  // namespace qlmtest

/*
 * Implements the scripted platform facade and the per-test setup of the model fixture. SetUp fills
 * the catalogues from cached sample XML and points the neighbour hooks at the fixture's own
 * vectors and counters, so a test acts on the model and then reads what was recorded. A test that
 * needs the game-server link calls startLink after SetUp and then settle, which alternates
 * deliveries with steps of the manual ticker. A player exists once a record, usually from
 * fixturePlayer, is passed to login.
 */
#include "support/ModelFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "com/tarnwick/loading/LoadedXml.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/User.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"

namespace qlmtest {

using namespace qlm;

void FakePlatform::getFacebookFriends(std::function<void(std::vector<services::SocialFriend>)> cb) {
    log.push_back("getFacebookFriends");
    cb({{"10215566778899001234", "Ann Example", "Ann", "t.png", "p.png"}});
}

// Answers before returning and leaves no line in the log, so a test cannot count status queries
// there.
void FakePlatform::getPermissionStatus(const std::string& p, std::function<void(const std::string&)> cb) {
    auto it = statuses.find(p);
    cb(it == statuses.end() ? "unrequested" : it->second);
}

void FakePlatform::requestPermission(const std::string& p, std::function<void()> answered, bool renewed) {
    log.push_back("requestPermission " + p + (renewed ? " renewed" : ""));
    // The closure holds copies of the permission and the callback because it may wait in
    // pendingRequests after this call has returned. It looks up afterRequest when it runs, so a
    // test can still script the outcome while the request is pending.
    auto finish = [this, p, answered] {
        // The status changes before the callback runs, so a callback that asks for the status
        // again sees the new one.
        if (auto it = afterRequest.find(p); it != afterRequest.end()) statuses[p] = it->second;
        answered();
    };
    // With answerRequestsAtOnce off, the answer comes when the test itself calls the stored
    // closure; nothing here empties the list.
    if (answerRequestsAtOnce)
        finish();
    else
        pendingRequests.push_back(finish);
}

void FakePlatform::streamPublish(const std::string& message, const std::optional<std::string>& target,
                                 const std::string& link, const std::string& picture,
                                 const std::optional<std::string>& title) {
    // A missing target or title is logged as "-", which keeps it apart from an empty string:
    // message "Hi" with no target and title "T" gives "streamPublish Hi|-|link|picture|T".
    log.push_back("streamPublish " + message + "|" + target.value_or("-") + "|" + link + "|" + picture + "|" +
                  title.value_or("-"));
}

void FakePlatform::appRequestToUser(const std::string& message, const std::string& receivers,
                                    const std::string& type) {
    log.push_back("appRequest " + message + "|" + receivers + "|" + type);
}

void FakePlatform::inviteFriends(const std::string& message) {
    log.push_back("invite " + message);
}

void FakePlatform::openGraphRequest(const std::string& action, const std::string& type,
                                    const std::string& object) {
    log.push_back("openGraph " + action + "|" + type + "|" + object);
}

void FakePlatform::postScore(double score) {
    // The cast drops the fraction, so a score of 12.9 is logged as "postScore 12".
    log.push_back("postScore " + std::to_string(static_cast<int>(score)));
}

void FakePlatform::createRequest(const std::string& type, const std::string& socialId, int redemptions,
                                 std::function<void(int64_t)> cb) {
    log.push_back("createRequest " + type + "|" + socialId + "|" + std::to_string(redemptions));
    // The id is not advanced, so repeated requests all get the same one (77 by default) unless the
    // test changes nextRequestId between them.
    cb(nextRequestId);
}

void FakePlatform::redeemRequest(int64_t id, const std::string& socialId,
                                 std::function<void(const services::ShareRedemption&)> cb) {
    log.push_back("redeemRequest " + std::to_string(id) + "|" + socialId);
    // Without a scripted redemption the callback is not called at all, which lets a test play a
    // request that gets no answer.
    if (redemption) cb(*redemption);
}

std::vector<services::PlatformPurchase> FakePlatform::getUnredeemedPurchases() const {
    // Clearing purchasesFetched makes a read throw, even when purchases has entries.
    if (!purchasesFetched) throw std::runtime_error("Unredeemed purchases not fetched yet.");
    return purchases;
}

std::shared_ptr<pugi::xml_document> ModelFixture::contentXml(const std::string& file) {
    // Without QLM_SOURCE_DIR the path is relative to the working directory, so the tests then have
    // to run from the source root.
    const char* root = std::getenv("QLM_SOURCE_DIR");
    auto doc = std::make_shared<pugi::xml_document>();
    std::string path = std::string(root ? root : ".") + "/content/xml/" + file;
    // load_file's result is false for malformed XML as well as for a missing file, so both end in
    // this exception.
    if (!doc->load_file(path.c_str())) throw std::runtime_error("cannot read " + path);
    return doc;
}

void ModelFixture::SetUp() {
    FreshState::SetUp();
    persist::registerRecordAliases();
    static const std::map<std::string, std::string> files{
        {"LEVEL_XML", "levels.xml"},         {"SHARE_TEXT_XML", "shares.xml"},
        {"ITEMS_XML", "items.xml"},          {"PACKS_XML", "packs.xml"},
        {"HOG_SCENE_XML", "scenes.xml"},     {"STAFFING_XML", "staffing.xml"},
        {"EXPANSIONS_XML", "expansions.xml"}};
    // Static, so each file is parsed once per process and later tests share the same documents. A
    // test that edited one would change what the following tests load.
    static std::map<std::string, std::shared_ptr<pugi::xml_document>> cache;
    for (auto& [id, file] : files)
        if (!cache.count(id)) cache[id] = contentXml(file);
    tarnwick::loading::LoadedXml::setProvider(
        [](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
            // The cache has static storage and needs no capture, so this provider does not depend
            // on the lifetime of the fixture. An unknown id yields null.
            auto it = cache.find(id);
            return it == cache.end() ? nullptr : it->second;
        });

    // The hooks capture this fixture and write to its members, so they must not be called after it
    // is destroyed.
    auto& n = model::GameNeighbours::instance();
    n.hooks.announceOnRoot = [this](std::string_view type) { rootEvents.emplace_back(type); };
    // The event is only borrowed for the call; the clone is owned by questEvents and can be
    // inspected afterwards.
    n.hooks.questDispatch = [this](rt::Event& e) { questEvents.push_back(e.clone()); };
    n.hooks.showSceneUnlocked = [this](const data::Scene& s, std::function<void(const std::string&)> closed) {
        // The close callback is kept with the popup, so the test decides when the player closes it
        // and with which answer.
        popups.push_back({"sceneUnlocked", s.internalID, "", std::move(closed)});
    };
    n.hooks.showRealmsMap = [this] { ++realmsMapsShown; };
    n.hooks.playSound = [this](const std::string& key) { sounds.push_back(key); };
    n.hooks.showSmallPopup = [this](const std::string& title, const std::string& body, bool atBottom) {
        popups.push_back({atBottom ? "smallAtBottom" : "small", title, body, nullptr});
    };
    n.hooks.showRosesPurchased = [this](int roses, bool success, double price) {
        // Roses go into the title and the price into the body, without its fraction: 20 roses at
        // 4.99 are recorded as "20" and "4".
        popups.push_back({success ? "rosesPurchased" : "rosesFailed", std::to_string(roses),
                          std::to_string(static_cast<int>(price)), nullptr});
    };
    n.hooks.townObject = [this](const std::string& id) -> std::optional<data::TownObjectInfo> {
        // Looked up on each call, so a test may fill townObjects after SetUp.
        auto it = townObjects.find(id);
        if (it == townObjects.end()) return std::nullopt;
        return it->second;
    };

    data::ItemLibrary::instance().loadItemXml(*cache["ITEMS_XML"]);
    data::ItemLibrary::instance().loadPackXml(*cache["PACKS_XML"]);
    data::SceneLibrary::instance().loadSceneXml(*cache["HOG_SCENE_XML"]);
    data::StaffingLibrary::instance().setStaffingXml(*cache["STAFFING_XML"]);
    data::ExpansionLibrary::instance().loadExpansionXml(*cache["EXPANSIONS_XML"]);
    // The manager gets the manual ticker before init, so its time is under the test's control from
    // the start.
    model::UserManager::instance().setTicker(&ticker);
    model::UserManager::instance().init();
    services::FacebookService::instance().setPlatformClient(&platform);
}

void ModelFixture::TearDown() {
    // Withdraws the provider before the base class tears down its state.
    tarnwick::loading::LoadedXml::setProvider(nullptr);
    FreshState::TearDown();
}

void ModelFixture::startLink() {
    auto& db = services::DatabaseService::instance();
    services::DatabaseService::Hooks hooks;
    hooks.platform = [] { return std::string("FACEBOOK"); };
    // Evaluated at each call, so startLink may come before or after login.
    hooks.hasPlayer = [] { return qlm::model::UserManager::instance().user() != nullptr; };
    hooks.reloadPlayer = [this] { ++playerReloads; };
    db.setHooks(hooks);
    db.setPopups(&linkPopups);
    db.init(remote, &ticker);
}

// Each round delivers first and checks afterwards, so a link that is already idle returns without
// moving the clock. Otherwise the ticker advances by 500, at most 25000 over the default 50
// rounds. Running out of rounds is not reported; a test that depends on the link being idle has to
// check that itself.
void ModelFixture::settle(int rounds) {
    auto& db = services::DatabaseService::instance();
    for (int i = 0; i < rounds; ++i) {
        remote.deliver();
        if (db.scheduledRetries() == 0 && db.pendingCalls() == 0) return;
        ticker.advance(500);
    }
}

persist::RemoteUser ModelFixture::fixturePlayer(int xp, int gold, int roses, int ink) const {
    persist::RemoteUser r;
    r.id = 4100;
    r.xp = xp;
    r.gameCurrency = gold;
    r.premiumCurrency = roses;
    r.energy = ink;
    r.maxAppeal = 0;
    r.displayName = "Mira Quill";
    r.firstName = "Mira";
    // Twenty digits, beyond the range of a signed 64-bit integer, so the id has to stay text.
    r.socialId = "10215566778899001234";
    r.lastRecharge = rt::Date{1'000'000};
    r.lastAccess = rt::Date{1'000'000};
    persist::QLMFriend f;
    f.id = 4200;
    f.socialId = "10215566778899004321";
    f.displayName = "Tam Brook";
    f.maxAppeal = 500;
    r.friends.push_back(f);
    return r;
}

// fixturePlayer merely builds a record, which a test can still alter before this step converts it
// to a User and makes it current.
void ModelFixture::login(const persist::RemoteUser& record) {
    model::UserManager::instance().setUser(model::User::fromRemoteUser(record));
}

}  // namespace qlmtest

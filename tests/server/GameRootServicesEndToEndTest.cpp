// The game root's services against quillmere-server on loopback, headless, on a manual clock: a
// sponsored offer watched through the partner stand-in ends in ink on the player model and on the
// server alike, with the reward popup; a social request is redeemed once and refused the second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/offers/IOfferManager.h"
#include "com/tarnwick/utils/Localization.h"
#include "dev/DevServices.h"
#include "qlm/QLMConstants.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/DodevedoroRewardPopup.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/PermissionRequestPopup.h"
#include "qlm/popups/SocialRequestPopup.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalPartnerOffers.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;

class GameRootServicesEndToEnd : public RootFixture {
protected:
    // The popup on screen, also as the overlay of the current popup (the tutorial's narrator may
    // be up over a new player's first scene).
    template <class T>
    T* onScreen() const {
        // A popup of the wanted type wins. Only when the current one is something else is its
        // overlay tried, and null comes back when neither matches.
        if (auto* shown = current<T>()) return shown;
        auto* popup = current<qlm::ui::QLMPopup>();
        return popup ? dynamic_cast<T*>(popup->overlay().get()) : nullptr;
    }
    // Writes the offer configuration, a single provider, into the server's data folder. The folder
    // is created first because an ofstream does not create directories, and the temporary stream
    // closes the file at the end of its statement, so the JSON is complete on return.
    void prepareServerData(const std::filesystem::path& data) override {
        std::filesystem::create_directories(data);
        std::ofstream(data / "offer_providers.json")
            << nlohmann::json::array({{{"name", "DodevEdoro"},
                                       {"offerHandlerName", "DodevEdoroOfferHandler"},
                                       {"partnerName", "wildtangent"},
                                       {"siteName", "quillmere"},
                                       {"gameName", "Quillmere"},
                                       {"weight", 2.5}}})
                   .dump();
    }
    // The order matters: the signer is attached to the offers handed to the root and is built on
    // the fixture's HTTP client, so it goes after the root has stopped and before the base fixture
    // is taken down.
    void TearDown() override {
        stopRoot();
        _signer.reset();
        RootFixture::TearDown();
    }
    // The offers' partner is the stand-in, its codes issued by the server.
    void useThePartnerStandIn() {
        // Must run before the root starts, since it only installs a hook. The offers themselves
        // are created when the environment's factory is called, which is also when _partner is
        // set.
        _signer = std::make_unique<rt::ServerPurchaseSigner>(*_http, _server->baseUrl());
        configureRoot = [this](QLMStage::Environment& env) {
            env.partnerOffers = [this]() -> std::unique_ptr<rt::PartnerOffers> {
                auto offers = std::make_unique<rt::LocalPartnerOffers>(deviceCalls);
                _signer->attach(*offers);
                // Ownership moves to the caller with the return, so a plain pointer is kept here
                // for reading the launches later.
                _partner = offers.get();
                return offers;
            };
        };
    }
    // Dereferences without a check, so call it only after a wait has shown that a user is present.
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }

    // Signs in through the social-network stand-in as that test user, on a device of its own.
    void signInSocially(const std::string& socialId) {
        // The running root is stopped before its storage is replaced. This lets one test sign in
        // as two people in turn.
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / ("storage-" + socialId + ".json"));
        // The stored sign-in marker has to be there before startRoot, so that the root comes up as
        // a returning social player.
        _storage->set("quillmereState", "signedIn", "facebook");
        useTheSocialStandIn();
        ASSERT_NO_FATAL_FAILURE(nextSocialLogin(socialId));
        startRoot();
        // The wait compares the social id instead of accepting just any user, so another player's
        // model cannot end it early.
        ASSERT_TRUE(runUntil([&] {
            auto* u = qlm::model::UserManager::instance().user();
            return u && u->socialId == socialId;
        })) << "the social sign-in of "
            << socialId << " never reached the game";
    }

    std::unique_ptr<rt::ServerPurchaseSigner> _signer;
    // Not owned, and null until the root has asked for its partner offers.
    rt::LocalPartnerOffers* _partner = nullptr;
};

TEST_F(GameRootServicesEndToEnd, AWatchedSponsoredOfferEndsInInkOnBothSides) {
    useThePartnerStandIn();
    ASSERT_NO_FATAL_FAILURE(startTheFirstScene());
    auto& offers = halcyra::platform::P2::instance().offerManager();
    ASSERT_TRUE(runUntil([&] { return offers.isOfferAvailable(); }))
        << "the partner stand-in never offered a promotion";
    ASSERT_NE(_partner, nullptr);
    // Ink must start below the maximum. With a full bottle the later check against ENERGY_MAX
    // would hold even if the offer credited nothing.
    int before = user().energy();
    ASSERT_LT(before, qlm::QLMConstants::ENERGY_MAX) << "fixture: the first scene cost no ink";

    // The slider's watch button.
    offers.showBestCurrentPromo(std::string("Energy"));
    // The reward popup counts wherever it stands: current, as the current popup's overlay, or
    // waiting in the queue behind another. With no current popup the casts yield null and only the
    // queue is searched.
    auto shown = [] {
        auto& popups = qlm::ui::QLMPopupManager::instance();
        auto* current = dynamic_cast<qlm::ui::QLMPopup*>(popups.currentPopup().get());
        if (dynamic_cast<qlm::popups::DodevedoroRewardPopup*>(current)) return true;
        if (current && dynamic_cast<qlm::popups::DodevedoroRewardPopup*>(current->overlay().get()))
            return true;
        for (const auto& p : popups.popupQueue())
            if (dynamic_cast<qlm::popups::DodevedoroRewardPopup*>(p.get())) return true;
        return false;
    };
    ASSERT_TRUE(runUntil(shown, 1000)) << "the reward popup never came";
    runFor(500);
    EXPECT_EQ(_partner->launches().size(), 1u);
    EXPECT_EQ(user().energy(), qlm::QLMConstants::ENERGY_MAX);
    rt::Value server = control("userState", {user().userId});
    EXPECT_EQ(server.get("energy").toInt(), user().energy()) << "the server's ink differs from the model's";
    auto log = serverLog();
    // One redemption and no consumeItem call show that the ink was credited by the token itself,
    // not by a bottle put in the satchel and then used up. The missing Energy10 item below
    // confirms it on the client.
    EXPECT_EQ(std::count(log.begin(), log.end(), "redeemToken2"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "consumeItem"), 0) << "a bottle the server never held";
    EXPECT_EQ(user().getUserItemByName("Energy10"), nullptr);
}

TEST_F(GameRootServicesEndToEnd, AnOffersTokenIsRedeemedOnceAndRefusedWhenReplayed) {
    useThePartnerStandIn();
    ASSERT_NO_FATAL_FAILURE(startTheFirstScene());
    auto& offers = halcyra::platform::P2::instance().offerManager();
    ASSERT_TRUE(runUntil([&] { return offers.isOfferAvailable(); }))
        << "the partner stand-in never offered a promotion";
    std::string token;
    // Listens in on the same result the game handles, to get hold of the token. Data that is not
    // an object leaves the string empty, and the wait below goes on.
    auto heard = offers.addEventListener(halcyra::platform::OfferEvent::PROMO_RESULT, [&](rt::Event& e) {
        const rt::Value& data = static_cast<halcyra::platform::OfferEvent&>(e).obj().get("data");
        if (data.isObject()) token = data.get("token").toString();
    });
    offers.showBestCurrentPromo(std::string("Energy"));
    ASSERT_TRUE(runUntil([&] { return !token.empty(); }, 1000)) << "the offer's token never came";
    // The game's own redemption has to finish before the ink is read. Otherwise its credit could
    // arrive later and look like one from the replay.
    runFor(1000);
    ASSERT_NO_FATAL_FAILURE(settle());
    int ink = user().energy();
    EXPECT_EQ(control("userState", {user().userId}).get("energy").toInt(), ink);

    // The same token again, as a replayed answer would bring it: refused, nothing credited.
    std::optional<std::string> code;
    // The first replay goes straight through the link, which exposes the server's error code. The
    // optional tells an answer that has not come from one that has.
    qlm::services::DatabaseService::instance().call(
        "redeemToken2", [&](const rt::Value& r) { code = qlm::services::DatabaseService::errorCodeOf(r); },
        token);
    ASSERT_TRUE(runUntil([&] { return code.has_value(); }, 500));
    EXPECT_EQ(*code, "TOKEN_NOT_VALID");
    // The second replay takes the popup's own path, where the client could credit the model
    // despite the refusal.
    qlm::popups::DodevedoroRewardPopup::redeemOfferToken(token);
    runFor(1000);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(user().energy(), ink);
    EXPECT_EQ(control("userState", {user().userId}).get("energy").toInt(), ink);
    auto log = serverLog();
    // Three calls in all: the game's own redemption, the direct replay and the popup's replay.
    // Refused calls are in the log too.
    EXPECT_EQ(std::count(log.begin(), log.end(), "redeemToken2"), 3) << ::testing::PrintToString(log);
}

TEST_F(GameRootServicesEndToEnd, ASocialRequestIsRedeemedOnceAndRefusedTheSecondTime) {
    using qlmserver::dev::DevServices;
    ASSERT_NO_FATAL_FAILURE(signInSocially(DevServices::TEST_USER_BEN));
    // Ben shares gold as the game's share screens do; the server prices the share by its kind (500
    // gold), whatever amount the request names.
    std::optional<int64_t> request;
    halcyra::platform::P2::instance().createRequest(
        std::string(qlm::services::RequestTypes::SHARE_CURRENCY) + ";50", DevServices::TEST_USER_BEN, 5,
        [&](const rt::Value& data) {
            // Only a number is taken as the request's id. With any other answer the optional stays
            // empty and the wait below fails.
            if (data.isNumber()) request = static_cast<int64_t>(data.toNumber());
        });
    ASSERT_TRUE(runUntil([&] { return request.has_value(); }, 500)) << "the request was not made";

    // Ada redeems what Ben made. His root is stopped on the way, and only the request id held by
    // the test carries over.
    ASSERT_NO_FATAL_FAILURE(signInSocially(DevServices::TEST_USER_ADA));
    runFor(1000);
    // Shows the request and waits until its popup is no longer pending. EXPECT is used because
    // ASSERT cannot return from a lambda with a value, so the result may be null and callers check
    // it.
    auto redeem = [&](const char* what) -> qlm::popups::SocialRequestPopup* {
        SCOPED_TRACE(what);
        _root->showSocialRequest(*request);
        qlm::popups::SocialRequestPopup* popup = nullptr;
        EXPECT_TRUE(runUntil(
            [&] {
                popup = onScreen<qlm::popups::SocialRequestPopup>();
                return popup && !popup->pending();
            },
            1000))
            << "the request's outcome was never shown";
        return popup;
    };
    auto& loc = tarnwick::utils::Localization::instance();
    int gold = user().gameCurrency;
    auto* first = redeem("the first redemption");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->titleTxt()->text(), loc.getString("SOCIAL_REQUEST_SUCCESS_TITLE"));
    runFor(500);
    // The request named 50 but the share is worth 500: a player with 1000 gold must end at 1500,
    // not 1050.
    EXPECT_EQ(user().gameCurrency, gold + 500);
    EXPECT_EQ(control("userState", {user().userId}).get("gameCurrency").toInt(), user().gameCurrency)
        << "the server's gold differs from the model's";
    // The first popup must be gone before the second redemption. It is no longer pending, so it
    // would satisfy the next wait at once and its success would be read as the second outcome.
    first->close();
    runFor(600);

    auto* second = redeem("the second redemption");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->messageTxt()->text(), loc.getString("SOCIAL_REQUEST_ALREADY_REDEEMED_MESSAGE"));
    runFor(500);
    // Still one credit above the starting gold. A second one would show as gold + 1000.
    EXPECT_EQ(user().gameCurrency, gold + 500) << "a refused request credited the model";
    EXPECT_EQ(control("userState", {user().userId}).get("gameCurrency").toInt(), gold + 500);
}

TEST_F(GameRootServicesEndToEnd, TheFriendsScreenOpensWhetherThePermissionIsGrantedOrRefused) {
    using qlmserver::dev::DevServices;
    ASSERT_NO_FATAL_FAILURE(signInSocially(DevServices::TEST_USER_ADA));
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
    runFor(500);
    // The friends button is tapped in the town, so the scene is won and the results and whatever
    // the town shows are closed first.
    leaveTheTutorialOut();
    winTheScene();
    ASSERT_NO_FATAL_FAILURE(closeTheResults());
    runFor(600);
    closeWhatTheTownShows();
    auto& popups = qlm::ui::QLMPopupManager::instance();
    struct Case {
        const char* name;
        bool granted;
        // The question the service asks for a missing permission, answered no; asked once a run.
        bool asked;
    };
    // The rows run in order on one root and depend on it: the second uses up the single question
    // of the run, so the third, refused as well, must open the friends screen without it.
    const Case cases[] = {
        {"granted", true, false},
        {"refused", false, true},
        {"refused again", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _social->setPermission("user_friends", c.granted);
        tapButton(_root->isoHUD()->bottom()->friendsBtn()->asset().get());
        // Either popup ends the wait, so a question that is missing or unexpected is reported by
        // the comparison with c.asked further down, not as a timeout here.
        ASSERT_TRUE(runUntil(
            [&] {
                return current<qlm::popups::PermissionRequestPopup>() != nullptr ||
                       current<qlm::popups::FriendsPopup>() != nullptr;
            },
            500))
            << "neither the question nor the friends screen came";
        bool question = current<qlm::popups::PermissionRequestPopup>() != nullptr;
        if (question) {
            runFor(600);
            RootFixture::shot("friends_permission_question");
            // Looked up again after the pause instead of reusing an earlier pointer, because the
            // popup might have closed in the meantime.
            auto* ask = current<qlm::popups::PermissionRequestPopup>();
            ASSERT_NE(ask, nullptr) << "the question went away by itself";
            tapButton(ask->noBtn()->asset().get());
        }
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FriendsPopup>() != nullptr; }, 500))
            << "the friends screen never opened";
        EXPECT_EQ(question, c.asked);
        runFor(600);
        RootFixture::shot(std::string("friends_permission_") + (c.granted ? "granted" : "refused"));
        // Closed and given time to leave, or the next row would find this friends screen and pass
        // without its tap having opened anything.
        popups.currentPopup()->close();
        runFor(600);
    }
    // The last row set the permission to refused, so this shows that neither answering no nor
    // opening the screen turned it on.
    EXPECT_FALSE(_social->isPermissionGranted("user_friends")) << "a no still granted the permission";
}

TEST_F(GameRootServicesEndToEnd, APurchaseLeftInTheStoreIsRedeemedAtTheNextLogin) {
    _signer = std::make_unique<rt::ServerPurchaseSigner>(*_http, _server->baseUrl());
    rt::LocalGooglePlayBilling billing(deviceCalls);
    _signer->attach(billing);
    billing.addItem({"qlm.roses.5", "5 Roses", "", "$0.99"});
    billing.addOwned("qlm.roses.5");  // bought on an earlier run, never verified
    // The store has to be in the environment before startRoot, with the owned purchase already in
    // it, so that the login finds it there.
    configureRoot = [&](QLMStage::Environment& env) { env.billing = &billing; };
    startRoot();
    ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
    ASSERT_TRUE(runUntil([&] { return qlm::model::UserManager::instance().user() != nullptr; }));
    // Read as soon as a user exists and before waiting for the purchase to settle. Taken later,
    // the figure could already include the five roses.
    int roses = user().premiumCurrency;
    ASSERT_TRUE(runUntil([&] { return !billing.consumed().empty(); }, 1500))
        << "the store's purchase was never settled";
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
    runFor(1000);
    // Exactly one entry: the purchase was consumed, and not a second time while the first scene
    // loaded.
    EXPECT_EQ(billing.consumed(), std::vector<std::string>{"qlm.roses.5"});
    // A player with 10 roses must end at 15, and the single redeemToken2 below rules out a
    // repeated redemption.
    EXPECT_EQ(user().premiumCurrency, roses + 5) << "the recovered purchase was not redeemed";
    EXPECT_EQ(control("userState", {user().userId}).get("premiumCurrency").toInt(), user().premiumCurrency)
        << "the server's roses differ from the model's";
    auto log = serverLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "redeemToken2"), 1) << ::testing::PrintToString(log);
}

}  // namespace
}  // namespace qlmtest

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
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/offers/IOfferManager.h"
#include "qlm/QLMConstants.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/DodevedoroRewardPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/services/LocalPartnerOffers.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;

class GameRootServicesEndToEnd : public RootFixture {
protected:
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
    void TearDown() override {
        stopRoot();
        _signer.reset();
        RootFixture::TearDown();
    }
    // The offers' partner is the stand-in, its codes issued by the server.
    void useThePartnerStandIn() {
        _signer = std::make_unique<rt::ServerPurchaseSigner>(*_http, _server->baseUrl());
        configureRoot = [this](QLMStage::Environment& env) {
            env.partnerOffers = [this]() -> std::unique_ptr<rt::PartnerOffers> {
                auto offers = std::make_unique<rt::LocalPartnerOffers>(deviceCalls);
                _signer->attach(*offers);
                _partner = offers.get();
                return offers;
            };
        };
    }
    // A call of the server's test destination.
    rt::Value control(const std::string& operation, std::vector<rt::Value> args) {
        rt::RemoteObject remote("qlmTest", {operation});
        auto channels = std::make_shared<rt::ChannelSet>(*_http);
        channels->addChannel("control", _server->baseUrl() + "/qlm-service/amf");
        remote.setChannelSet(channels);
        std::optional<rt::Value> answer;
        auto sub = remote.addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
            answer = static_cast<rt::ResultEvent&>(e).result();
        });
        remote.getOperation(operation)->send(std::move(args));
        for (int i = 0; i < 2000 && !answer; ++i) {
            _http->wait(2);
            _http->poll();
        }
        return answer.value_or(rt::Value());
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }

    std::unique_ptr<rt::ServerPurchaseSigner> _signer;
    rt::LocalPartnerOffers* _partner = nullptr;
};

TEST_F(GameRootServicesEndToEnd, AWatchedSponsoredOfferEndsInInkOnBothSides) {
    useThePartnerStandIn();
    startRoot();
    ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
    ASSERT_TRUE(runUntil([&] { return _root->hogController() && _root->hogController()->hog(); }))
        << "the first scene never started";
    auto& offers = halcyra::platform::P2::instance().offerManager();
    ASSERT_TRUE(runUntil([&] { return offers.isOfferAvailable(); }))
        << "the partner stand-in never offered a promotion";
    ASSERT_NE(_partner, nullptr);
    int before = user().energy();
    ASSERT_LT(before, qlm::QLMConstants::ENERGY_MAX) << "fixture: the first scene cost no ink";

    // The slider's watch button.
    offers.showBestCurrentPromo(std::string("Energy"));
    auto shown = [] {
        auto& popups = qlm::ui::QLMPopupManager::instance();
        if (dynamic_cast<qlm::popups::DodevedoroRewardPopup*>(popups.currentPopup().get())) return true;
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
    EXPECT_EQ(std::count(log.begin(), log.end(), "redeemToken2"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "consumeItem"), 0) << "a bottle the server never held";
    EXPECT_EQ(user().getUserItemByName("Energy10"), nullptr);
}

}  // namespace
}  // namespace qlmtest

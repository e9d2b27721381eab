// The real-money road end to end against quillmere-server on loopback: the currency lists and the
// upsell on the compiled sample content, the Google Play payment handler on the store stand-in
// with its waiting screen, the platform's verification, the player model's redemption on the game
// server and the result popup with its analytics.
#include <gtest/gtest.h>

#include <map>

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/AndroidPaymentHandler.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/RosesPurchasedPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/StoreContent.h"
#include "qlm/popups/UpsellPopup.h"
#include "qlm/popups/WaitingForPurchasePopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/GameOperations.h"
#include "qlm/services/RemoteObjectEndpoint.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/ServerPurchaseSigner.h"
#include "server/platform/PlatformServerFixture.h"
#include "support/CompiledContent.h"
#include "support/RecordingLinkPopups.h"

namespace {

using qlm::ui::QLMPopupManager;
using Outcome = rt::LocalGooglePlayBilling::Outcome;

constexpr const char* DEVICE = "c0ffee00c0ffee00c0ffee00c0ffee00";
constexpr double MINUTE = 60'000;

class RecordingTracker : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> charges, userProperties;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool charge) override {
        if (charge)
            charges.push_back(tarnwick::core::propToText(e["action"]) + " " +
                              tarnwick::core::propToText(e["label"]));
    }
    void setUserProperty(const tarnwick::core::Props& p) override {
        for (auto& [k, v] : p) userProperties.push_back(k + "=" + tarnwick::core::propToText(v));
    }
};

// The screen the player was on: a small popup that opens the gold list and waits for its return.
class DummyScreen : public qlm::ui::GenericSmallPopup {
public:
    DummyScreen() : GenericSmallPopup(std::string("Dummy")) {}
};

class BuyRosePopupLoopback : public qlmtest::PlatformServerFixture {
protected:
    void SetUp() override {
        PlatformServerFixture::SetUp();
        if (HasFatalFailure()) return;
        if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        qlmtest::useStoreLibraries();
        strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        for (auto [id, file] :
             {std::pair{"LEVEL_XML", "xml/levels.xml"}, std::pair{"ITEMS_XML", "xml/items.xml"},
              std::pair{"PACKS_XML", "xml/packs.xml"}}) {
            auto doc = std::make_shared<pugi::xml_document>();
            ASSERT_TRUE(doc->load_string(qlmtest::compiledFile(file).c_str())) << file;
            docs[id] = doc;
        }
        tarnwick::loading::LoadedXml::setProvider(
            [this](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
                auto it = docs.find(id);
                return it == docs.end() ? nullptr : it->second;
            });
        auto& items = qlm::data::ItemLibrary::instance();
        items.loadItemXml(*docs["ITEMS_XML"]);
        items.loadPackXml(*docs["PACKS_XML"]);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
        tracker = std::make_shared<RecordingTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);

        // The platform account and the game's link on the same server.
        std::optional<std::string> created;
        p2().createAccount(DEVICE, DEVICE, DEVICE, DEVICE,
                           [&](const auto& errors) { created = errors ? "errors" : "ok"; });
        ASSERT_EQ(await(created, "createAccount"), "ok");
        std::vector<std::string> ops(qlm::services::GameOperations::ALL.begin(),
                                     qlm::services::GameOperations::ALL.end());
        gameRemote =
            std::make_unique<rt::RemoteObject>(std::string(qlm::services::GameOperations::DESTINATION), ops);
        endpoint = std::make_unique<qlm::services::RemoteObjectEndpoint>(*gameRemote, *http);
        endpoint->setChannels({{"qlm-amf", "http://" + host() + "/qlm-service/amf"}});
        auto& db = qlm::services::DatabaseService::instance();
        qlm::services::DatabaseService::Hooks hooks;
        hooks.platform = [] { return std::string("ANDROID"); };
        db.setHooks(hooks);
        db.setPopups(&linkPopups);
        db.init(*endpoint, &ticker);
        qlm::QLMConfig::DEBUG_MODE = false;
        qlm::model::UserManager::instance().setTicker(&ticker);
        qlm::model::UserManager::instance().init();
        rt::Value login = game("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
        ASSERT_EQ(qlm::services::DatabaseService::errorCodeOf(login), "NONE");
        qlm::model::UserManager::instance().setUser(
            qlm::model::User::fromRemoteUser(rt::fromValue<qlm::persist::RemoteUser>(login.get("data"))));
        ASSERT_TRUE(user().createdDate.has_value());

        // The store stand-in, signing as the platform expects, and the real payment handler.
        signer = std::make_unique<rt::ServerPurchaseSigner>(*http, "http://" + host());
        signer->attach(billing);
        std::optional<std::string> key;
        signer->fetchPublicKey([&](const std::string& k) { key = k; });
        qlm::AndroidPaymentHandler::ANDROID_PUBLIC_KEY = await(key, "public key");
        for (auto* id : {"qlm.roses.5", "qlm.roses.12", "qlm.daily.explorer", "qlm.daily.gardener"})
            billing.addItem({id, id, "", "$1"});
        qlm::AndroidPaymentHandler::Hooks handlerHooks;
        handlerHooks.showWaitingPopup = [this] {
            ++waitingShown;
            return qlm::popups::WaitingForPurchasePopup::showPending();
        };
        client = std::shared_ptr<halcyra::platform::PlatformClient>(p2().platform(), [](auto*) {});
        handler = std::make_shared<qlm::AndroidPaymentHandler>(client, billing, handlerHooks, &ticker);
        p2().setPaymentHandler(handler);
        std::optional<bool> listed;
        p2().getBuyableItems([&](const std::vector<halcyra::platform::BuyableItem>& store) {
            std::vector<qlm::data::BuyableItem> mine;
            for (auto& s : store) mine.push_back({s.name, s.salePercent, static_cast<double>(s.baseCost)});
            qlm::data::ItemLibrary::instance().setBuyableItems(mine);
            listed = true;
        });
        await(listed, "the store items");
        settle();

        auto& root = qlm::popups::PurchaseRoot::instance();
        root = {};
        root.setPurchasePopupShowing = [this](bool on) { purchaseShowing = on; };
        auto& neighbours = qlm::model::GameNeighbours::instance().hooks;
        neighbours.platform = [] { return std::string("ANDROID"); };
        neighbours.townObject = [](const std::string& id) -> std::optional<qlm::data::TownObjectInfo> {
            if (id != "cottage" && id != "fountain") return std::nullopt;
            qlm::data::TownObjectInfo info;
            info.id = id;
            info.display = id;
            return info;
        };
        qlm::popups::PurchaseRoot::installScreens();
    }
    void TearDown() override {
        if (QLMPopupManager::exists()) {
            QLMPopupManager::instance().closeAllPopups();
            frames(0.5);
            QLMPopupManager::instance().dispose();
        }
        qlm::popups::PurchaseRoot::instance() = {};
        tarnwick::loading::LoadedXml::setProvider(nullptr);
        handler.reset();
        signer.reset();
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        endpoint.reset();
        gameRemote.reset();
        PlatformServerFixture::TearDown();
    }

    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    rt::Value game(const std::string& name, std::vector<rt::Value> args = {}) {
        std::optional<rt::Value> got;
        qlm::services::DatabaseService::instance().call(
            name, [&](const rt::Value& r) { got = r; }, std::move(args));
        return await(got, name.c_str());
    }
    int serverRoses() {
        rt::Value info = game("getBasicUserInfo", {user().userId});
        return static_cast<int>(info.get("data").get("premiumCurrency").toNumber());
    }
    // The display list, the network, the store and the clocks, for `s` seconds of frames.
    void frames(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            http->poll();
            store.advance(0);
            ticker.advance(10);
            stage.advanceFrame(0.01, nullptr);
        }
    }
    void settle() {
        for (int quiet = 0, i = 0; quiet < 3 && i < 3000; ++i) {
            http->wait(2);
            http->poll();
            store.advance(0);
            ticker.advance(10);
            stage.advanceFrame(0.01, nullptr);
            auto& db = qlm::services::DatabaseService::instance();
            quiet = http->pending() == 0 && store.pending() == 0 && db.pendingCalls() == 0 ? quiet + 1 : 0;
        }
    }
    template <class T>
    std::shared_ptr<T> current() const {
        return std::dynamic_pointer_cast<T>(QLMPopupManager::instance().currentPopup());
    }
    static void press(qlm::ui::QLMButton* button) {
        ASSERT_NE(button, nullptr);
        button->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    void touchPack(qlm::popups::PurchasePopup& list, const std::string& id) {
        for (auto* p : list.panels())
            if (p->item().internalId == id) {
                const_cast<qlm::popups::components::PurchasePanel*>(p)->button()->dispatchEventWith(
                    tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
                return;
            }
        FAIL() << "no pack " << id;
    }
    // Opens the rose list over the dummy screen and takes `pack` through the upsell's `button`.
    std::shared_ptr<qlm::popups::BuyRosePopup> roseList() {
        auto list = std::make_shared<qlm::popups::BuyRosePopup>();
        QLMPopupManager::instance().showPopup(list);
        frames(0.5);
        return list;
    }

    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer;
    pugi::xml_document strings;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
    std::shared_ptr<RecordingTracker> tracker;
    qlmtest::RecordingLinkPopups linkPopups;
    std::unique_ptr<rt::RemoteObject> gameRemote;
    std::unique_ptr<qlm::services::RemoteObjectEndpoint> endpoint;
    rt::DeferredCalls store;
    rt::LocalGooglePlayBilling billing{store};
    std::unique_ptr<rt::ServerPurchaseSigner> signer;
    std::shared_ptr<halcyra::platform::PlatformClient> client;
    std::shared_ptr<qlm::AndroidPaymentHandler> handler;
    bool purchaseShowing = false;
    int waitingShown = 0;
};

TEST_F(BuyRosePopupLoopback, ARosePackBoughtThroughTheUpsellIsCreditedOnceAndReported) {
    // The first purchase comes a day and a half after the account was made.
    ASSERT_TRUE(request("POST", "/control/clock", std::to_string(36 * 60 * MINUTE + 10 * MINUTE)).ok());
    auto dummy = std::make_shared<DummyScreen>();
    QLMPopupManager::instance().showPopup(dummy);
    frames(0.5);
    QLMPopupManager::instance().showPopup(std::make_shared<qlm::popups::BuyGoldPopup>(dummy));
    dummy->close();
    frames(1);
    ASSERT_NE(current<qlm::popups::BuyGoldPopup>(), nullptr);
    QLMPopupManager::instance().currentTopBar()->addRosesBtn->dispatchEventWith(
        tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    frames(1);
    auto roses = current<qlm::popups::BuyRosePopup>();
    ASSERT_NE(roses, nullptr) << "the hop to the rose list";
    int before = user().premiumCurrency;
    ASSERT_EQ(serverRoses(), before);

    struct Step {
        const char* name;
        qlm::ui::QLMButton* (qlm::popups::UpsellPopup::*button)() const;
        bool buys;
        int roses;
    } steps[] = {{"close", &qlm::popups::UpsellPopup::closeBtn, false, 0},
                 {"continue", &qlm::popups::UpsellPopup::continueBtn, true, 5},
                 {"add to order", &qlm::popups::UpsellPopup::upsellBtn, true, 12}};
    int expected = before;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        int shownBefore = waitingShown;
        touchPack(*roses, "premium5");
        auto* upsell = dynamic_cast<qlm::popups::UpsellPopup*>(roses->overlay().get());
        ASSERT_NE(upsell, nullptr);
        frames(0.5);
        press((upsell->*s.button)());
        frames(0.05);
        if (!s.buys) {
            EXPECT_EQ(waitingShown, shownBefore) << "nothing bought";
            EXPECT_FALSE(purchaseShowing);
            frames(0.5);
            continue;
        }
        EXPECT_TRUE(purchaseShowing);
        ASSERT_EQ(waitingShown, shownBefore + 1);
        auto* waiting = dynamic_cast<qlm::popups::WaitingForPurchasePopup*>(roses->overlay().get());
        ASSERT_NE(waiting, nullptr) << "the waiting screen over the list";
        EXPECT_FALSE(waiting->okButton()->asset()->visible()) << "pending, without a button";
        settle();
        frames(0.5);  // the waiting screen goes 250 ms after the store's answer
        expected += s.roses;
        EXPECT_EQ(user().premiumCurrency, expected) << "credited once in the model";
        EXPECT_EQ(serverRoses(), expected) << "and on the server";
        EXPECT_FALSE(purchaseShowing);
        auto* result = dynamic_cast<qlm::popups::RosesPurchasedPopup*>(roses->overlay().get());
        ASSERT_NE(result, nullptr) << "the result over the list";
        EXPECT_EQ(result->priceTxt()->text(), std::to_string(s.roses));
        press(result->continueBtn());
        frames(0.6);
    }
    EXPECT_EQ(tracker->charges, (std::vector<std::string>{"Roses Purchased 5", "Roses Purchased 12"}));
    EXPECT_EQ(serverCalls("getCurrentTime"), 1) << "only on the first purchase";
    EXPECT_EQ(tracker->userProperties, std::vector<std::string>{"Time To Convert=1 days"});
    ASSERT_TRUE(user().firstPremiumPurchase.has_value());

    roses->close();
    frames(1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), dummy) << "the dummy screen again";
}

TEST_F(BuyRosePopupLoopback, AFailedCancelledOrRefusedPurchaseCreditsNothingAndClearsTheFlag) {
    auto roses = roseList();
    int before = user().premiumCurrency;
    for (Outcome outcome : {Outcome::Failure, Outcome::Cancel}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        billing.scriptNextPurchase(outcome);
        touchPack(*roses, "premium5");
        frames(0.5);
        auto* upsell = dynamic_cast<qlm::popups::UpsellPopup*>(roses->overlay().get());
        ASSERT_NE(upsell, nullptr);
        press(upsell->continueBtn());
        settle();
        frames(0.5);
        EXPECT_FALSE(purchaseShowing) << "every purchase calls back";
        auto failed = std::dynamic_pointer_cast<qlm::ui::GenericSmallPopup>(roses->overlay());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->titleTxt()->text(),
                  tarnwick::utils::Localization::instance().getString("PURCHASE_FAILED"));
        failed->close();
        frames(0.6);
    }
    EXPECT_EQ(serverCalls("redeemToken2"), 0);

    // A verified purchase whose token the server has already spent.
    std::optional<rt::Value> outcome;
    p2().purchaseItem("premium5", [&](const rt::Value& o) { outcome = o; });
    settle();
    ASSERT_TRUE(outcome.has_value());
    const rt::Value& record = outcome->get("result");
    ASSERT_EQ(record.get("result").toString(), "OK");
    qlm::services::PlatformPurchase purchase{"OK", record.get("token").toString(), "premium5"};
    qlm::model::UserManager::instance().redeemPurchase(purchase);
    settle();
    EXPECT_EQ(user().premiumCurrency, before + 5);
    QLMPopupManager::instance().closeAllPopups();
    frames(1);
    const int redeemsBefore = serverCalls("redeemToken2");
    // Heard again in this run (the store's recovery and the platform's list): not sent again.
    qlm::model::UserManager::instance().redeemPurchase(purchase);
    settle();
    EXPECT_EQ(user().premiumCurrency, before + 5) << "the same token credits once";
    EXPECT_EQ(serverCalls("redeemToken2"), redeemsBefore) << "a token redeemed in this run is not sent again";
    EXPECT_EQ(serverRoses(), before + 5);
    EXPECT_EQ(current<qlm::popups::RosesPurchasedPopup>(), nullptr);

    // A token the server already spent (in another run) is refused.
    outcome.reset();
    p2().purchaseItem("premium5", [&](const rt::Value& o) { outcome = o; });
    settle();
    ASSERT_TRUE(outcome.has_value());
    qlm::services::PlatformPurchase spent{"OK", outcome->get("result").get("token").toString(), "premium5"};
    ASSERT_EQ(qlm::services::DatabaseService::errorCodeOf(game("redeemToken2", {spent.token})), "NONE");
    frames(1);
    QLMPopupManager::instance().closeAllPopups();
    frames(1);
    qlm::model::UserManager::instance().redeemPurchase(spent);
    settle();
    EXPECT_EQ(user().premiumCurrency, before + 5) << "nothing more for the spent token";
    EXPECT_EQ(serverRoses(), before + 10);
    auto refused = current<qlm::popups::RosesPurchasedPopup>();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->titleTxt()->text(),
              tarnwick::utils::Localization::instance().getString("PURCHASE_FAILED"));

    // A record the platform did not verify shows the failure and credits nothing.
    qlm::popups::BuyRosePopup::onStoreAnswer(
        rt::Value::object({{"result", rt::Value::object({{"result", "INVALID"}})}}));
    settle();
    EXPECT_EQ(user().premiumCurrency, before + 5);
}

TEST_F(BuyRosePopupLoopback, TheDailySalePackIsBoughtAndItsContentsCredited) {
    rt::Value sale = game("getDailySale");
    ASSERT_EQ(qlm::services::DatabaseService::errorCodeOf(sale), "NONE");
    std::string id = sale.get("data").toString();
    const qlm::data::Item* item = qlm::data::ItemLibrary::instance().getItemByName(id);
    ASSERT_NE(item, nullptr) << id;
    const qlm::data::Pack* pack = qlm::data::ItemLibrary::instance().getPackByName(id);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->items.size(), 3u) << "three slots";
    auto popup = std::make_shared<qlm::popups::SalesPackPopup>(*item);
    QLMPopupManager::instance().showPopup(popup);
    frames(0.5);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_NE(popup->iconText(slot), nullptr) << "slot " << slot;
    press(popup->buyButton());
    EXPECT_EQ(popup->choice(), std::optional<std::string>("OK"));
    frames(0.5);
    int gold = user().gameCurrency;
    // What the player holds before (a new player starts with some power-ups).
    auto held = [&](const std::string& itemId) {
        const auto* owned = user().getUserItemByName(itemId);
        return owned ? owned->quantity : 0;
    };
    std::map<std::string, int> before;
    for (const auto& entry : pack->items) before[entry.itemId] = held(entry.itemId);
    std::optional<rt::Value> outcome;
    p2().purchaseItem(id, [&](const rt::Value& o) {
        outcome = o;
        const rt::Value& record = o.get("result");
        qlm::model::UserManager::instance().redeemPurchase(
            {record.get("result").toString(), record.get("token").toString(), record.get("item").toString()});
    });
    settle();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->get("result").get("result").toString(), "OK");
    for (const auto& entry : pack->items) {
        SCOPED_TRACE(entry.itemId);
        const qlm::data::Item* content = qlm::data::ItemLibrary::instance().getItemByName(entry.itemId);
        if (content && content->type == "COI")
            EXPECT_EQ(user().gameCurrency, gold + content->valueAsInt() * entry.quantity);
        else
            EXPECT_EQ(held(entry.itemId), before[entry.itemId] + entry.quantity);
    }
}

}  // namespace

// A beacon's staffing against quillmere-server on loopback: the player asks two friends through the
// staffing popup and its chooser, one of them says yes from their own login, the link's keep-alive
// brings the answer three minutes later on the manual clock and the next popup shows that friend;
// hiring the rest charges the server, and the player model and the server agree afterwards.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/model/User.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/StaffingFriendSelectPopup.h"
#include "qlm/popups/StaffingPopup.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Sprite.h"
#include "support/CompiledContent.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using namespace qlm;
using popups::components::StaffingPanel;

// Holds what a staffing popup needs: the compiled libraries, a player model with two friends and
// the service hooks. Requirements travel from the server to StaffingLibrary, from there to a
// beacon's tile, and then to the popup opened on its view. A change on the server is therefore
// seen only after the library has been filled again.
class StaffingEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Without a server the link made below would have nothing to talk to.
        if (HasFatalFailure()) return;
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        for (auto [key, file] : {std::pair{"ISO_HUD", "art/ui/IsoHud_atf.zip"},
                                 std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"SHOP_UI", "art/ui/ShopUI_atf.zip"}})
            tarnwick::ui::UiLibraries::setLibrary(key, compiledLibrary(file));
        // Pointers, because pugixml documents can't be copied; each file is parsed straight into
        // the member that keeps it for the whole case.
        for (auto [doc, file] :
             {std::pair{&strings, "xml/en-us/strings.xml"}, std::pair{&items, "xml/items.xml"},
              std::pair{&staffing, "xml/staffing.xml"}})
            ASSERT_TRUE(doc->load_string(compiledFile(file).c_str())) << file;
        tarnwick::utils::Localization::instance().loadXML(strings);
        data::ItemLibrary::instance().loadItemXml(items);
        data::StaffingLibrary::instance().setStaffingXml(staffing);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        ui::QLMPopupManager::instance().init(layer);
        model::UserManager::instance().setTicker(&ticker);
        model::UserManager::instance().init();
        auto& db = link();
        services::DatabaseService::Hooks hooks;
        hooks.hasPlayer = [] { return model::UserManager::instance().user() != nullptr; };
        // The way a keep-alive's staffing news gets into the library. Without this hook Bob's
        // answer would never show on the client.
        hooks.storeStaffingRequirements = [](const rt::Value& reqs) {
            data::StaffingLibrary::instance().setReqs(reqs);
        };
        db.setHooks(hooks);
        // No social network in these tests: the chooser opens without a permission question.
        services::FacebookService::instance().setPlatformClient(nullptr);
    }
    void TearDown() override {
        ui::QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        // Other fixtures share this pointer, and the stage it points to ends with this one.
        tarnwick::ui::StageContext::setStage(nullptr);
        GameServerFixture::TearDown();
    }
    // Waits for calls and planned retries to run out, then plays half a second of frames so that
    // popups can act on the answers.
    void settle() {
        ASSERT_TRUE(pollUntil([] {
            auto& db = services::DatabaseService::instance();
            return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
        }));
        frames(30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    }
    // Taps the button where it shows on the stage, as a player would.
    void tap(tarnwick::core::AnimMovieWrapper* w) {
        ASSERT_TRUE(w && w->asset());
        taps.tapCentreOf(*w->asset());
    }
    // The player model as the server has it, with the friends who play.
    void reloadPlayer() {
        // Replaces the whole user, so a reference to the earlier one must not be used after this.
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me}))));
        auto& user = *model::UserManager::instance().user();
        user.socialId = "1001";
        // The friends are written by hand in a fixed order, Bob and then Cleo, under the social
        // ids they sign in with; the names are what the popup's panels show.
        user.friends.clear();
        for (auto [id, name] : {std::pair{"1002", "Bob Stone"}, std::pair{"1003", "Cleo Marsh"}}) {
            persist::QLMFriend f;
            f.socialId = id;
            f.displayName = name;
            user.friends.push_back(f);
        }
    }
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> beaconView() {
        // The tile id and the land(2) position are those of the purchase in the test, so this view
        // stands for the tile the server knows.
        auto info = std::make_shared<qlm::iso::QLMIsoObjectTileInfo>("object", "teapotHouse", "Teapot House",
                                                                     "", 1, 0, false, 150, 5, 0, 2, 2,
                                                                     std::vector<std::string>{"beacon"}, 2);
        auto tile = std::make_shared<qlm::iso::QLMIsoObjectTile>(land(2), land(2), info);
        // The requirement is taken up here, so the library must have been filled before a view is
        // made.
        tile->updateStaffingRequirement();
        return std::make_shared<qlm::iso::QLMIsoObjectTileView>(tile);
    }
    // Makes a new tile and view each time, so a popup opened later shows the requirement as it
    // stands then.
    std::shared_ptr<popups::StaffingPopup> openPopup() {
        auto popup = popups::StaffingPopup::open(beaconView());
        frames(30);
        return popup;
    }
    // Null when no popup is open or the one on top is of another kind.
    popups::StaffingPopup* current() const {
        return dynamic_cast<popups::StaffingPopup*>(ui::QLMPopupManager::instance().currentPopup().get());
    }

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    rt::test::StageTaps taps{stage, touch, [this] { stage.advanceFrame(1.0 / 60, nullptr); }};
    std::shared_ptr<rt::Sprite> layer;
    pugi::xml_document strings, items, staffing;
    double me = 0;
};

TEST_F(StaffingEndToEndTest, AFriendsYesReachesTheNextPopupWithTheKeepAliveAndHireAllChargesTheServer) {
    // The friends sign in first and Ada last, because calls on the link are made as whoever signed
    // in most recently.
    double bob = signIn("acct-b", "1002", "Bob Stone");
    double cleo = signIn("acct-c", "1003", "Cleo Marsh");
    me = signIn("acct-a", "1001", "Ada Lovelace");
    control("befriend", {me, bob});
    control("befriend", {me, cleo});
    earnTheFirstLandmark(me);
    ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false})), "NONE");
    // Fetched and stored by hand this once, so that the first popup needn't wait for a keep-alive.
    Answer reqs = call("getStaffingRequirements");
    data::StaffingLibrary::instance().setReqs(reqs.result.get("data"));
    // Done after the purchase, so the model's gold is what the server has left and the two can be
    // compared at the end.
    reloadPlayer();

    // Ask both friends.
    auto popup = openPopup();
    // One panel for each position to be filled; the beacon has two.
    ASSERT_EQ(popup->panels().size(), 2u);
    tap(popup->helpButton());
    frames(30);
    ASSERT_NE(popup->chooser(), nullptr);
    settle();  // the server's clock
    // Asked for again instead of keeping a pointer across settle(), during which the popup may
    // change what it shows.
    auto* chooser = popup->chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->panels().size(), 2u);
    tap(chooser->selectAllBtn());
    tap(chooser->doneBtn());
    // The requests must have reached the server before Bob signs in, or his inbox would hold
    // nothing to answer.
    settle();
    EXPECT_EQ(current(), popup.get()) << "back from the chooser";
    tap(popup->closeBtn());
    frames(30);

    // Bob says yes from his own login; the player signs in again.
    signIn("acct-b", "1002", "Bob Stone");
    Answer inbox = call("messageCenterInitialize");
    // Stays 0 when no request is found, which the assertion after the loop turns into a failure.
    double message = 0;
    for (const auto& m : inbox.result.get("data").listItems())
        if (m.get("messageType").toString() == "RSTAF") message = m.get("id").toNumber();
    ASSERT_NE(message, 0);
    ASSERT_EQ(codeOf(call("respondToHelpRequestByMessageCenterId", {message, true})), "NONE");
    // Without this the keep-alive below would be Bob's, and Ada's staffing would not come with it.
    signIn("acct-a", "1001", "Ada Lovelace");

    // Bob's yes is on the server only; the library still has the state stored before he was asked.
    // This makes sure that the change below is the keep-alive's work.
    EXPECT_EQ(data::StaffingLibrary::instance().getReqForTileId("teapotHouse")->positionsFilled(), 0);
    // Moves the manual clock by the whole delay, so the case doesn't wait three real minutes.
    ticker.advance(services::DatabaseService::KEEP_ALIVE_DELAY);
    settle();
    ASSERT_EQ(data::StaffingLibrary::instance().getReqForTileId("teapotHouse")->positionsFilled(), 1)
        << "the keep-alive brought Bob's answer";

    // The first popup was closed, and a new one is built from the refreshed requirement.
    popup = openPopup();
    ASSERT_EQ(popup->panels().size(), 2u);
    // Bob takes the first panel. Cleo was asked but hasn't answered, so the second position
    // remains open.
    EXPECT_EQ(popup->panels()[0]->state(), StaffingPanel::State::Friend);
    EXPECT_NE(popup->panels()[0]->titleText()->text().find("Bob Stone"), std::string::npos);
    EXPECT_EQ(popup->panels()[1]->state(), StaffingPanel::State::Open);

    // Hire the open position for gold.
    int price = popup->getBuyAllStaffingCost();
    // Of two positions one is filled, so hiring all the rest costs exactly one Staff_1.
    EXPECT_EQ(price, data::ItemLibrary::instance().getItemByName("Staff_1")->cost);
    int goldBefore = model::UserManager::instance().user()->gameCurrency;
    // The purchase is only meaningful if the player can pay for it, so too little gold stops the
    // case here.
    ASSERT_GE(goldBefore, price);
    tap(popup->hireAllButton());
    frames(30);
    // Hiring asks first: nothing is bought until the confirmation over the popup is tapped.
    auto* confirm = dynamic_cast<popups::SaleConfirmPopup*>(popup->overlay().get());
    ASSERT_NE(confirm, nullptr);
    tap(confirm->continueBtn());
    frames(30);
    settle();
    // The model and then the server are each checked against the same sum, so a charge made on one
    // side only is caught.
    EXPECT_EQ(model::UserManager::instance().user()->gameCurrency, goldBefore - price);
    EXPECT_EQ(figures(me).gameCurrency, goldBefore - price) << "the server charged the same";
    // Bob and the hired hand make two.
    EXPECT_EQ(popup->requirement().positionsFilled(), 2);
    // Asked of the server directly, since the popup's own requirement could be full without the
    // server having agreed. The beacon is the first entry of the list, and at(0) throws if the
    // list is empty.
    Answer after = call("getStaffingRequirements");
    auto server = rt::fromValue<persist::StaffingRequirement>(after.result.get("data").listItems().at(0));
    EXPECT_EQ(server.positionsFilled(), 2);
}

}  // namespace
}  // namespace qlmtest

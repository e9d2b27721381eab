// The social screens against quillmere-server on loopback, with the fixture player and two friends
// who play: the friends tab from the login's friends, a friend's gift arriving with the message
// poll and accepted, claim all, a gift sent to both friends, and a visit through the town canvas
// (the test plays the game root's part) paying on the first visit of the day only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/GiftFriendSelectPopup.h"
#include "qlm/popups/SocialScreens.h"
#include "qlm/popups/VisitRewardPopup.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using namespace qlm;
using rt::Value;

// The least the town canvas needs of a HUD: it remembers the mode it was given and draws nothing.
class Hud : public iso::TownHud {
public:
    std::string mode() const override { return _mode; }
    void setMode(const std::string& mode) override { _mode = mode; }

private:
    std::string _mode = "iso";
};

// Fay and Gus are real players on the server. What they do goes through the actAs control, so the
// link stays signed in as the fixture player throughout. Client calls are finished with settle(),
// timed polls are brought on by advancing the ticker, and animations by frames(); a case that
// expects a popup usually needs settle() first and frames() after it.
class SocialEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Stops here if the server did not start, since all that follows talks to it.
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        // The build writes asset_map.json beside the content, so its absence means that nothing
        // was compiled and the case is skipped rather than failed.
        fs::path built = fs::path(binaryDir()) / "content";
        if (!fs::exists(built / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
        auto map = nlohmann::json::parse(std::ifstream(built / "asset_map.json"));
        // Looks a logical name up in the map to find the compiled file, parses it and keeps the
        // document under the id the game asks for. A name missing from the map throws from at().
        auto load = [&](const std::string& id, const std::string& logical) {
            auto doc = std::make_shared<pugi::xml_document>();
            ASSERT_TRUE(doc->load_file((built / map.at(logical).get<std::string>()).c_str())) << logical;
            docs[id] = doc;
        };
        persist::registerRecordAliases();
        for (auto [id, logical] :
             {std::pair{"ISO_CONFIG_XML", "xml/isoconfig.xml"},
              std::pair{"ISO_TILES_XML", "xml/isotiles.xml"},
              std::pair{"ISO_OBJECTS_XML", "xml/iso_objects.xml"}, std::pair{"ITEMS_XML", "xml/items.xml"},
              std::pair{"LEVEL_XML", "xml/levels.xml"}, std::pair{"SHARE_TEXT_XML", "xml/shares.xml"},
              std::pair{"STRINGS", "xml/en-us/strings.xml"}})
            load(id, logical);
        // Answers the game's requests for XML from docs, with null for an id that wasn't loaded.
        // It captures this fixture, so TearDown has to take it away again.
        tarnwick::loading::LoadedXml::setProvider(
            [this](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
                auto it = docs.find(id);
                return it == docs.end() ? nullptr : it->second;
            });
        data::ItemLibrary::instance().loadItemXml(*docs["ITEMS_XML"]);
        tarnwick::utils::Localization::instance().loadXML(docs["STRINGS"]->document_element());
        for (auto [key, path] : {std::pair{"ISO_HUD", "art/ui/IsoHud_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"SHOP_UI", "art/ui/ShopUI_atf.zip"},
                                 std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"}})
            tarnwick::ui::UiLibraries::setLibrary(key, compiledLibrary(path));
        tarnwick::ui::StageContext::setStage(&stage);
        // No atlas is supplied for the town's tiles; these cases look at popups and figures, not
        // at tile pictures.
        tarnwick::iso::TileAssetProvider::setAtlasSource([](const std::string&, bool) { return nullptr; });
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        ui::QLMPopupManager::instance().init(layer);
        model::UserManager::instance().setTicker(&ticker);
        model::UserManager::instance().init();
        auto& db = link();
        services::DatabaseService::Hooks hooks;
        hooks.platform = [] { return std::string("FACEBOOK"); };
        hooks.hasPlayer = [] { return model::UserManager::instance().user() != nullptr; };
        // Dereferences the user, so it may only be asked once a player is set.
        hooks.playerHasSocialId = [] { return !model::UserManager::instance().user()->socialId.empty(); };
        // Joins the service's message poll to the message library; messagePoll() relies on this to
        // bring in what friends have sent.
        hooks.checkForMessages = [] { data::MessageLibrary::instance().checkForMessages(); };
        db.setHooks(hooks);

        // Fay's social id is 2^53 + 1, the first whole number a double can't hold: passed through
        // one it would become 9007199254740992. The friends tab case checks that it arrives digit
        // for digit.
        fay = signIn("acct-fay", "9007199254740993", "Fay Brook");
        gus = signIn("acct-gus", "2003", "Gus Reed");
        // Signed in last, so that the link's later calls are made as this player and not as one of
        // the friends.
        me = signIn("acct-me", "1001", "Mira Quill");
        control("befriend", {me, fay});
        control("befriend", {me, gus});
        // Read after both befriend calls, so that the model's user already has the two friends.
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me}))));
    }
    void TearDown() override {
        // Only the visit case makes a canvas; it is disposed while the stage it was built on still
        // stands.
        if (canvas) canvas->dispose();
        canvas.reset();
        if (ui::QLMPopupManager::exists()) ui::QLMPopupManager::instance().closeAllPopups();
        frames(0.5);
        stage.removeChildren(0, -1, true);
        tarnwick::ui::StageContext::setStage(nullptr);
        // Removes the provider that captures this fixture before the fixture goes.
        tarnwick::loading::LoadedXml::setProvider(nullptr);
        GameServerFixture::TearDown();
    }

    void frames(double seconds) {
        // Sixty frames to the second, cut to a whole number: 0.5 gives 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) stage.advanceFrame(1.0 / 60, nullptr);
    }
    // Waits until no call is under way and none is waiting to be tried again; looking at pending
    // calls alone would miss one between two attempts. It is true at once when nothing has been
    // sent, so call it after the action. It plays no frames.
    void settle() {
        ASSERT_TRUE(pollUntil([] {
            auto& db = services::DatabaseService::instance();
            return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
        }));
    }
    // The visit callback looks at canvas when it is called, not when the screen is opened, so in
    // cases without a canvas a visit does nothing.
    std::shared_ptr<popups::FriendsPopup> openScreen(const std::string& tab = "friends") {
        auto screen = popups::SocialScreens::showFriendsScreen(
            [this](const persist::QLMFriend& f) {
                if (canvas) canvas->visitNeighbor(f);
            },
            tab);
        frames(0.5);
        return screen;
    }
    // Taps the button where it shows on the stage, as a player would.
    void tap(tarnwick::core::AnimMovieWrapper* w) {
        ASSERT_TRUE(w && w->asset());
        taps.tapCentreOf(*w->asset());
    }
    // What a friend sends, through the test control acting as that friend.
    void as(double player, const std::string& op, std::vector<Value> args) {
        Value a = control("actAs", {player, op, Value::array(std::move(args))});
        // A refused operation fails here, with its name and the whole answer, rather than later as
        // a missing message.
        ASSERT_EQ(services::DatabaseService::errorCodeOf(a), "NONE") << op << " " << a.toDebugString();
    }
    // Reads a player's message centre from the server without signing in as them, so it shows what
    // was really delivered and not what this client believes.
    std::vector<persist::MessageCenter> inboxOf(double player) {
        std::vector<persist::MessageCenter> out;
        for (auto& m :
             control("actAs", {player, "messageCenterInitialize", Value::array({})}).get("data").listItems())
            out.push_back(rt::fromValue<persist::MessageCenter>(m));
        return out;
    }
    static const auto& library() { return data::MessageLibrary::instance(); }
    // The count in the player model, 0 when there is no entry; compare held(), which is given the
    // server's figures.
    int modelHeld(const std::string& id) {
        auto* item = model::UserManager::instance().user()->getUserItemByName(id);
        return item ? item->quantity : 0;
    }
    void messagePoll() {
        // Advancing by the full delay makes the poll due; settle() then waits for its answer.
        ticker.advance(services::DatabaseService::MESSAGE_DELAY);
        settle();
    }

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    rt::test::StageTaps taps{stage, touch, [this] { stage.advanceFrame(1.0 / 60, nullptr); }};
    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
    std::shared_ptr<rt::Sprite> layer;
    std::shared_ptr<iso::QLMStageIsoCanvas> canvas;
    double me = 0, fay = 0, gus = 0;
};

TEST_F(SocialEndToEndTest, TheFriendsTabListsTheLoginsFriends) {
    auto screen = openScreen();
    std::vector<std::string> ids;
    // The guide has an empty social id and comes first, which is why the visit case uses panel 1
    // for Fay.
    for (auto* p : screen->friendPanels()) ids.push_back(p->friendRecord().socialId);
    EXPECT_EQ(ids, (std::vector<std::string>{"", "9007199254740993", "2003"}))
        << "the guide, then the friends, their social ids digit for digit";
}

TEST_F(SocialEndToEndTest, AFriendsGiftComesWithTheMessagePollAndIsAccepted) {
    auto screen = openScreen("messages");
    // Lets the calls made on opening finish before the gift is sent, so that none of them can
    // bring it in early.
    settle();
    as(fay, "sendGift", {Value::array({"1001"}), 2});
    // The gift is on the server by now, but the client has not asked for it yet.
    EXPECT_TRUE(library().messages().empty());
    messagePoll();
    ASSERT_EQ(library().messages().size(), 1u);
    EXPECT_EQ(library().messages()[0].type, "SGIFT");
    EXPECT_TRUE(screen->messagePanels().empty()) << "listed at the next rebuild";
    // The poll fills the library but leaves the open tab as it was; this tap makes the tab list
    // its messages anew.
    tap(screen->button("ViewAll_Btn"));
    ASSERT_EQ(screen->messagePanels().size(), 1u);
    // Taken before accepting, because the message is gone from the library afterwards.
    std::string item = library().messages()[0].data.get("internalId").toString();
    // Counts from before the tap on both sides, so the checks below hold whatever the player owned
    // at the start.
    int serverBefore = held(figures(me), item), modelBefore = modelHeld(item);
    tap(screen->messagePanels()[0]->button());
    settle();
    EXPECT_TRUE(library().messages().empty());
    EXPECT_EQ(held(figures(me), item), serverBefore + 1);
    EXPECT_EQ(modelHeld(item), modelBefore + 1);
    frames(0.1);
}

TEST_F(SocialEndToEndTest, ClaimAllAnswersGiftsAndRequests) {
    // One gift and one request, so that the single button has to deal with both kinds of message.
    as(fay, "sendGift", {Value::array({"1001"}), 1});
    as(gus, "requestDeed", {Value::array({"1001"}), "Deed"});
    auto screen = openScreen("messages");
    messagePoll();
    ASSERT_EQ(library().messages().size(), 2u);
    tap(screen->button("ClaimGifts_Btn"));
    settle();
    EXPECT_TRUE(library().messages().empty());
    // Granting the request sends something back, so Gus's message centre shows that it was
    // answered and not merely cleared away.
    auto back = inboxOf(gus);
    ASSERT_EQ(back.size(), 1u) << "the sun gem went back to the friend who asked";
    EXPECT_EQ(back[0].messageType, "RGFTR");
    // An empty list after claiming could be the client's doing alone; a second poll shows that the
    // server has dropped the messages too.
    messagePoll();
    EXPECT_TRUE(library().messages().empty()) << "answered messages do not come back";
}

TEST_F(SocialEndToEndTest, AGiftSentToBothFriendsReachesTheirMessageCentres) {
    auto screen = openScreen("gifts");
    settle();
    ASSERT_TRUE(screen->giftItems());
    ASSERT_EQ(screen->currentTab(), "gifts");
    ASSERT_FALSE(screen->giftPanels().empty());
    tap(screen->giftPanels()[0]->sendButton());
    frames(0.5);
    auto chooser = screen->giftChooser();
    ASSERT_TRUE(chooser);
    settle();
    // Two panels where the friends tab has three: the guide can't be sent a gift.
    ASSERT_EQ(chooser->panels().size(), 2u);
    tap(chooser->selectAllBtn());
    tap(chooser->doneBtn());
    settle();
    frames(1);
    // Exactly one message for each friend, so neither was left out or sent the gift twice.
    for (double friendId : {fay, gus}) {
        auto inbox = inboxOf(friendId);
        ASSERT_EQ(inbox.size(), 1u);
        EXPECT_EQ(inbox[0].messageType, "SGIFT");
        EXPECT_EQ(inbox[0].senderId, me);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::GenericSmallPopup>(screen->overlay())) << "the confirmation";
}

TEST_F(SocialEndToEndTest, AVisitPaysOnTheFirstVisitOfTheDayOnly) {
    iso::QLMStageIsoCanvas::Hooks hooks;
    hooks.grayMap = [] { return std::make_shared<tarnwick::iso::IsoWorld>(63, 63); };
    hooks.hud = std::make_shared<Hud>();
    hooks.showVisitReward = popups::SocialScreens::showVisitReward;
    canvas = std::make_shared<iso::QLMStageIsoCanvas>(stage, hooks);
    // Index 0 puts the town beneath the popup layer added in SetUp; on top, it would cover the
    // screens to be tapped.
    stage.addChildAt(canvas->asset(), 0);
    canvas->Init();
    // The gold before any visit; both later checks are measured from it.
    int gold = figures(me).gameCurrency;

    auto screen = openScreen();
    tap(screen->friendPanels()[1]->visitButton());
    settle();
    frames(1);
    // The reward is a popup of the manager, not an overlay of the friends screen, which has closed
    // by now.
    auto reward =
        std::dynamic_pointer_cast<popups::VisitRewardPopup>(ui::QLMPopupManager::instance().currentPopup());
    ASSERT_TRUE(reward) << "the town closed the friends screen and shows the reward";
    EXPECT_TRUE(reward->shareButton());
    EXPECT_EQ(figures(me).gameCurrency, gold + 50);
    EXPECT_EQ(model::UserManager::instance().user()->gameCurrency, gold + 50);
    tap(reward->closeButton());
    frames(1);
    EXPECT_EQ(ui::QLMPopupManager::instance().currentPopup(), nullptr);

    // The player is in Fay's town after the first visit and has to leave it before visiting again.
    canvas->goHome();
    screen = openScreen();
    tap(screen->friendPanels()[1]->visitButton());
    settle();
    frames(1);
    reward =
        std::dynamic_pointer_cast<popups::VisitRewardPopup>(ui::QLMPopupManager::instance().currentPopup());
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->shareButton()) << "nothing paid, nothing to share";
    // Still 50 above the start; a second payment would make it 100.
    EXPECT_EQ(figures(me).gameCurrency, gold + 50);
}

}  // namespace
}  // namespace qlmtest

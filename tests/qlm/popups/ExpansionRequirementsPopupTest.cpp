/*
 * Checks the popup that asks for sun gems, crowns and gold before the next plot of land opens.
 * Tests set what the player owns through Holdings, open the popup, and read its three marks, its
 * texts and the events it raises. Met requirements lead to a confirmation, unmet ones to a
 * purchase in roses or, through the button in a mark, to the place where more can be had. Several
 * of these ways put another popup in front and must bring the same popup object back afterwards.
 */
#include "qlm/popups/ExpansionRequirementsPopup.h"

#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/engine/events/ExpansionEvent.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/PurchasePopup.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/StoreContent.h"
#include "qlm/popups/SunGemFriendSelectPopup.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/Screenshots.h"

using qlm::iso::QLMIsoObjectTileInfo;
using qlm::iso::engine::events::ExpansionEvent;
using qlm::popups::ExpansionRequirementsPopup;
using qlm::popups::components::ExpansionRequirementsCheckMark;
using qlm::ui::QLMPopupManager;

namespace {

// The requirements popup on the compiled art with the shipped price list; the player owns the
// plots, sun gems, crowns, gold and roses that a case gives.
class ExpansionRequirementsPopupTest : public qlmtest::StoreContent {
protected:
    void SetUp() override {
        StoreContent::SetUp();
        if (IsSkipped()) return;
        // NUM_OF_TOTAL is made to spell out its two numbers, so a count reads NUM:owned:needed.
        // Keys without a string come out as the key itself, which is why EXPAND_GEMS appears in
        // the expected texts.
        pugi::xml_document strings;
        strings.load_string(
            "<Strings context='en-us'><String id='NUM_OF_TOTAL'>NUM:{num}:{total}</String>"
            "<String id='Expansion_DISPLAY'>Land</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        info->setX(9);
        info->setY(3);
        // Asking for the realms map only raises a counter here, so no map has to be built.
        qlm::popups::PurchaseRoot::instance().showRealmsMap = [this] { ++realmsMaps; };
    }
    // The cases fill this by position: {16, 1, 0, 299} is 16 plots, 1 sun gem, no mastery and 299
    // gold, with roses and social id left at their defaults. A new field in the middle would shift
    // all of them.
    struct Holdings {
        int plots = 0, deeds = 0, masteryPoints = 0, gold = 1000, roses = 20;
        std::string socialId = "10215566778899001234";
    };
    void own(const Holdings& h) {
        login(fixturePlayer(150, h.gold, h.roses));
        auto& user = *qlm::model::UserManager::instance().user();
        // Blank tiles are enough here, as the tests vary only the number of plots owned.
        user.expansionTiles.assign(static_cast<size_t>(h.plots), qlm::persist::UserTownTile{});
        // A sun gem is held as the user item Deed.
        if (h.deeds) user.addUserItem("Deed", h.deeds);
        // One scene's mastery: 200000 points are its level 4, 400000 its level 5.
        if (h.masteryPoints) user.getSceneMastery("scnrabbithole").sumPoints = h.masteryPoints;
        user.socialId = h.socialId;
    }
    // The holdings are set before the popup is made, so it is built over the player of this case
    // and not the one before.
    std::shared_ptr<ExpansionRequirementsPopup> open(const Holdings& h) {
        own(h);
        auto popup = std::make_shared<ExpansionRequirementsPopup>(info);
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    // The order is sun gems, crowns, gold. A met requirement reads check, an unmet one button, and
    // a mark that does not exist none.
    static std::vector<std::string> marks(const ExpansionRequirementsPopup& p) {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i) out.push_back(p.mark(i) ? p.mark(i)->currentState() : "none");
        return out;
    }
    static std::string textOf(const ExpansionRequirementsPopup& p, const std::string& child) {
        auto* t = p.text(child);
        return t ? t->text() : "none";
    }
    // Works for the price confirmation and for the shortage notice alike, since both are small
    // popups laid over this one. The wait before the click lets the overlay open, the one after
    // lets its answer take effect.
    void answerOverlay(ExpansionRequirementsPopup& popup, bool ok) {
        auto* small = dynamic_cast<qlm::ui::GenericSmallPopup*>(popup.overlay().get());
        ASSERT_NE(small, nullptr);
        seconds(0.5);
        click(ok ? small->continueBtn() : small->closeBtn());
        seconds(0.5);
    }

    // The tests compare this pointer with the one in the raised event, so the popup has to pass on
    // the same object and not a copy.
    std::shared_ptr<QLMIsoObjectTileInfo> info = std::make_shared<QLMIsoObjectTileInfo>(
        "object", "Expansion", "LAND", "", 1, 0, false, 0, 0, 0, 3, 3, std::vector<std::string>{"generic"});
    // The popup's own events, with the description each carried.
    void hear(ExpansionRequirementsPopup& popup) {
        // Both events go into one list, so a test that expects a single entry also shows that the
        // other event was not raised.
        for (auto type : {ExpansionEvent::EXPANSION_CONFIRM, ExpansionEvent::EXPANSION_BOUGHT})
            heard += popup.addEventListener(type, [this](rt::Event& e) {
                const auto& x = static_cast<const ExpansionEvent&>(e);
                raised.push_back({x.type(), x.expansionTileInfo()});
            });
    }

    int realmsMaps = 0;
    std::vector<std::pair<std::string, std::shared_ptr<QLMIsoObjectTileInfo>>> raised;
    rt::SubscriptionBag heard;
};

// The row is chosen by the plots already owned: up to 14 the next plot is free, with 15 it takes 1
// sun gem, with 16 it takes 1 sun gem, 4 crowns and 300 gold. With 120 owned the last row still
// applies. Owned gems and crowns are shown no higher than asked, so 40 gems against 30 read
// NUM:30:30, and 299 gold falls short by one.
TEST_F(ExpansionRequirementsPopupTest, ShowsTheNextPlotsRequirementsOverThePlotsOwned) {
    using V = std::vector<std::string>;
    const V allMet = {"check", "check", "check"};
    struct Case {
        const char* name;
        Holdings holdings;
        V marks;
        const char* gems;
        const char* crowns;
        const char* coins;
    } cases[] = {
        {"none owned", {0}, allMet, "NUM:0:0\nEXPAND_GEMS", "NUM:0:0\nEXPAND_CROWNS", "0\nEXPAND_COINS"},
        {"fourteen owned", {14}, allMet, "NUM:0:0\nEXPAND_GEMS", "NUM:0:0\nEXPAND_CROWNS", "0\nEXPAND_COINS"},
        {"fifteen owned, no sun gem",
         {15},
         {"button", "check", "check"},
         "NUM:0:1\nEXPAND_GEMS",
         "NUM:0:0\nEXPAND_CROWNS",
         "0\nEXPAND_COINS"},
        {"more crowns than asked",
         {16, 1, 400000},
         allMet,
         "NUM:1:1\nEXPAND_GEMS",
         "NUM:4:4\nEXPAND_CROWNS",
         "300\nEXPAND_COINS"},
        {"gold and crowns short",
         {16, 1, 0, 299},
         {"check", "button", "button"},
         "NUM:1:1\nEXPAND_GEMS",
         "NUM:0:4\nEXPAND_CROWNS",
         "300\nEXPAND_COINS"},
        {"the last row",
         {79, 40, 0, 20000},
         {"check", "button", "check"},
         "NUM:30:30\nEXPAND_GEMS",
         "NUM:0:50\nEXPAND_CROWNS",
         "9,600\nEXPAND_COINS"},
        {"beyond the last row",
         {120, 0, 0, 20000},
         {"button", "button", "check"},
         "NUM:0:30\nEXPAND_GEMS",
         "NUM:0:50\nEXPAND_CROWNS",
         "9,600\nEXPAND_COINS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open(c.holdings);
        EXPECT_EQ(marks(*popup), c.marks);
        EXPECT_EQ(textOf(*popup, "gemsTxt"), c.gems);
        EXPECT_EQ(textOf(*popup, "crownsTxt"), c.crowns);
        EXPECT_EQ(textOf(*popup, "coinsTxt"), c.coins);
        // A single unmet mark is enough to swap Expand for the purchase button and show the rose
        // price sign.
        bool met = c.marks == allMet;
        EXPECT_EQ(popup->expandButton()->visible(), met);
        EXPECT_EQ(popup->buyNowButton()->visible(), !met);
        EXPECT_EQ(shown(*popup, "FacebookMoney"), !met);
        popup->close();
        seconds(0.5);
    }
}

// With three plots owned nothing is asked, so Expand raises the confirmation at once, without a
// price question in between.
TEST_F(ExpansionRequirementsPopupTest, ExpandRaisesTheConfirmationWithThePlotAndCloses) {
    auto popup = open({3});
    hear(*popup);
    click(popup->expandButton());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, ExpansionEvent::EXPANSION_CONFIRM);
    EXPECT_EQ(raised[0].second, info);
    EXPECT_TRUE(popup->closed());
}

// Fifteen plots and no sun gem leave one requirement open, priced at 1 rose. The purchase event
// may go out only after a yes to that price; a no leaves the popup as it was, ready to be asked
// again.
TEST_F(ExpansionRequirementsPopupTest, ExpandNowConfirmsTheRosePriceBeforeItRaisesThePurchase) {
    auto popup = open({15});
    hear(*popup);
    click(popup->buyNowButton());
    auto* confirm = dynamic_cast<qlm::popups::SaleConfirmPopup*>(popup->overlay().get());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->item().cost, 1);
    EXPECT_TRUE(confirm->item().premium);
    EXPECT_EQ(confirm->item().display, "Land");
    // First the refusal, then the same button again: the second round shows that refusing did not
    // use the popup up.
    answerOverlay(*popup, false);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(popup->closed()) << "a refusal leaves the popup open";
    click(popup->buyNowButton());
    answerOverlay(*popup, true);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, ExpansionEvent::EXPANSION_BOUGHT);
    EXPECT_EQ(raised[0].second, info);
    EXPECT_TRUE(popup->closed());
}

TEST_F(ExpansionRequirementsPopupTest, RosesShortLeadToTheRoseListAndBackToTheSamePopup) {
    // Twenty-two plots owned: the next costs 8 roses.
    auto popup = open({22, 0, 0, 1000, 5});
    click(popup->buyNowButton());
    auto* short_ = dynamic_cast<qlm::popups::CantAffordPopup*>(popup->overlay().get());
    ASSERT_NE(short_, nullptr);
    // The price is 8 roses and the player has 5, so 3 are needed.
    EXPECT_EQ(short_->moneyNeeded(), 3);
    EXPECT_EQ(short_->itemName(), "land expansion");
    EXPECT_TRUE(short_->premium());
    answerOverlay(*popup, true);
    auto list =
        std::dynamic_pointer_cast<qlm::popups::BuyRosePopup>(QLMPopupManager::instance().currentPopup());
    ASSERT_NE(list, nullptr);
    // The popup has left the front but will be shown again, so the flag has to keep its closing
    // from disposing of it.
    EXPECT_TRUE(popup->dontDispose) << "the list holds the popup";
    auto before = marks(*popup);
    list->close();
    seconds(1);
    // The very same object must return, with the marks it had before.
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
    EXPECT_EQ(marks(*popup), before);
}

// Each unmet mark leads somewhere else. The map replaces the popup for good, the gold list holds
// it for a return, and the sign-in for a player without a social id leaves it open.
TEST_F(ExpansionRequirementsPopupTest, TheGetMoreButtonsLeadWhereMoreIsEarned) {
    // Sixteen plots owned, nothing held: every mark is a button.
    Holdings none{16, 0, 0, 0};
    struct Case {
        const char* name;
        int mark;
        const char* socialId;
        bool closes;
        int realmsMaps;
        size_t rootEvents;
    } cases[] = {
        {"crowns: the realms map", 1, "1021", true, 1, 0},
        {"sun gems without a social id: the sign-in", 0, "", false, 0, 1},
        {"gold: the gold list", 2, "1021", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter and the root's events belong to the fixture and would otherwise carry over
        // from the case before.
        realmsMaps = 0;
        onRoot.clear();
        Holdings h = none;
        h.socialId = c.socialId;
        auto popup = open(h);
        ASSERT_EQ(marks(*popup), (std::vector<std::string>{"button", "button", "button"}));
        click(popup->mark(c.mark)->button());
        seconds(0.5);
        EXPECT_EQ(popup->closed(), c.closes);
        EXPECT_EQ(realmsMaps, c.realmsMaps);
        // This has to stop the test on a mismatch, since front() below needs an event to be there.
        ASSERT_EQ(onRoot.size(), c.rootEvents);
        if (c.rootEvents) {
            EXPECT_EQ(onRoot.front()->type(), "FACEBOOK_LOGIN");
        }
        if (c.mark == 1) {
            EXPECT_FALSE(popup->dontDispose) << "the map does not bring the popup back";
        }
        if (c.mark == 2) {
            EXPECT_NE(std::dynamic_pointer_cast<qlm::popups::BuyGoldPopup>(
                          QLMPopupManager::instance().currentPopup()),
                      nullptr);
            EXPECT_TRUE(popup->dontDispose);
        }
        // Cases end with different popups in front, so all of them are closed before the next
        // login.
        QLMPopupManager::instance().closeAllPopups();
        seconds(0.5);
    }
}

// With a social id present, the sun-gem mark goes to the friend chooser instead of the sign-in.
// The popup closes for it but is held, and closing the chooser shows it again.
TEST_F(ExpansionRequirementsPopupTest, SunGemsAreAskedOfFriendsThroughTheChooserAndThePopupComesBack) {
    tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
    startLink();
    auto popup = open({15});
    auto before = marks(*popup);
    click(popup->mark(0)->button());
    seconds(0.5);
    // The chooser waits for the server's side of the exchange, so the queued requests are answered
    // before it is looked for.
    remote.deliver();
    seconds(0.5);
    auto chooser = std::dynamic_pointer_cast<qlm::popups::SunGemFriendSelectPopup>(
        QLMPopupManager::instance().currentPopup());
    ASSERT_NE(chooser, nullptr) << "a refused or missing friends permission still opens the chooser";
    EXPECT_TRUE(popup->closed());
    EXPECT_TRUE(popup->dontDispose) << "held for the chooser";
    chooser->close();
    seconds(1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
    EXPECT_EQ(marks(*popup), before) << "nothing is made again";
}

// The popup with a sun gem short and the other two met, in the sample art and texts, written into the
// build folder for a person to look at.
TEST_F(ExpansionRequirementsPopupTest, Screenshot) {
    // The sample texts replace the spelled-out strings of SetUp, so the picture shows real
    // wording.
    pugi::xml_document strings;
    strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
    tarnwick::utils::Localization::instance().loadXML(strings);
    tarnwick::ui::AnimText::defaultFont = "PT Serif";
    auto popup = open({15});
    auto backend = rt::SdlRenderBackend::headless();
    // The size check only catches an empty or failed picture; how it looks is left to the person
    // who opens it.
    EXPECT_GT(
        std::filesystem::file_size(qlmtest::writeScreenshot(stage, *backend, "expansion_requirements", 30)),
        1000u);
    stage.releasePainter();  // it draws through the backend, which goes first
}

}  // namespace

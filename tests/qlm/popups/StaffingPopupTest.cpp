/*
 * Drives the staffing popup of a beacon from opening to hiring or asking friends, with a fake
 * server and a recorded game root in place of the real ones. A test builds a beacon view with its
 * requirement, opens the popup on it, clicks, and then supplies the server's reply, which settle()
 * delivers. Stage time moves only when a test asks for it, so half-second waits stand between a
 * click and the popup it brings. The checks read the popup, the user's gold, and the lists of root
 * events and refreshed views that the fixture fills.
 */
#include "qlm/popups/StaffingPopup.h"

#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/FriendChooserFixture.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/StaffingFriendSelectPopup.h"
#include "qlm/services/FacebookService.h"
#include "runtime/amf/RecordType.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/Screenshots.h"

namespace {

using qlm::persist::BoughtStaff;
using qlm::persist::MessageCenterStaffingResponse;
using qlm::persist::StaffingRequirement;
using qlm::persist::UserHelpRequest;
using qlm::popups::StaffingFriendSelectPopup;
using qlm::popups::StaffingPopup;
using qlm::popups::components::StaffingPanel;
using qlmtest::FakeRemoteEndpoint;
using State = StaffingPanel::State;

// Dates here are in milliseconds, so an hour is 60 * 60 * 1000.
constexpr double HOUR = 3600000;
// A fixed moment that tests send as the reply to getCurrentTime. Ages of requests are counted back
// from it, so results do not depend on the machine's clock.
constexpr double NOW = 1'700'000'000'000;

// Builds one friend's reply in one of three states: yes, no, or unanswered when `yes` is empty,
// which leaves both the response and its date unset. The reply is dated halfway between the asking
// and NOW: with hoursAgo = 2 the request was made two hours before NOW and answered one hour
// before.
MessageCenterStaffingResponse answer(const std::string& receiver, std::optional<bool> yes,
                                     double hoursAgo = 1) {
    MessageCenterStaffingResponse r;
    r.receiverId = receiver;
    r.createdDate = rt::Date{NOW - hoursAgo * HOUR};
    if (yes) {
        r.respondedDate = rt::Date{NOW - hoursAgo * HOUR / 2};
        r.response = *yes;
    }
    return r;
}

UserHelpRequest request(std::vector<MessageCenterStaffingResponse> responses) {
    UserHelpRequest h;
    h.messageCenterResponses = std::move(responses);
    return h;
}

// Positions count from 0, so bought(1) fills the second panel and has id 901.
BoughtStaff bought(int position) {
    BoughtStaff b;
    b.id = 900 + position;
    b.staffPosition = position;
    return b;
}

// Records what the popup tells the rest of the game, and offers helpers that read its panels as
// plain lists, so a whole popup can be compared in one expectation.
class StaffingPopupTest : public qlmtest::FriendChooserFixture {
protected:
    void SetUp() override {
        FriendChooserFixture::SetUp();
        if (IsSkipped()) return;
        qlmtest::iso::loadShippedConfig();
        pugi::xml_document strings;
        // Position names count from 1 while staffPosition counts from 0. The table names just two
        // positions of castleTower, so a beacon of six also covers positions without a name. The
        // short texts make expected values easy to spell out, such as "1 of 2" for the position
        // count.
        strings.load_string(
            "<Strings context='en-us'>"
            "<String id='STAFFING_POPUP_POSITIONS'>{curr} of {total}</String>"
            "<String id='STAFFING_POPUP_STAFF_BEACON'>Staff the {name}</String>"
            "<String id='STAFF_HIRED'>Hired</String>"
            "<String id='STAFFING_POPUP_NO_MORE_REQUESTS'>Nobody left</String>"
            "<String id='castleTower_POSITION_1'>Keeper</String>"
            "<String id='castleTower_POSITION_2'>Gardener</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        // Flattens each root event to one line of text. The pointer form of any_cast gives null
        // for other or missing data instead of throwing, so an event without a value is recorded
        // by its type alone, as FACEBOOK_LOGIN is, and one with a value gets " first=true" or "
        // first=false" after it.
        qlm::popups::PurchaseRoot::instance().dispatchOnRoot = [this](rt::Event& e) {
            std::string line = e.type();
            if (const auto* data = std::any_cast<rt::Value>(&e.data()))
                line += std::string(" first=") + (data->get("first").asBool() ? "true" : "false");
            rootEvents.push_back(line);
        };
        // The hook is static and shared by all staffing popups, so it is pointed at this test's
        // own list. Addresses are kept because the tests ask which view was refreshed, not what it
        // looks like.
        StaffingPopup::STAFFING_CHANGED = [this](qlm::iso::QLMIsoObjectTileView& v) {
            refreshed.push_back(&v);
        };
    }
    // The beacon of the landmark `tileId` with `friends` staff positions, and its requirement.
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> beacon(const std::string& tileId, int friends,
                                                           StaffingRequirement req = {}) {
        // 1250 and 1200 are the figures the popup shows as appeal and xp, "+1,250" and "+1,200".
        // The last argument is the number of staff positions.
        auto info = std::make_shared<qlm::iso::QLMIsoObjectTileInfo>(
            "object", tileId, "Castle Tower", "", 1, 100, false, 1250, 1200, 0, 1, 1,
            std::vector<std::string>{"beacon"}, friends);
        // An id of 0 means the test does not care and gets 77. Tests that check the id in a sent
        // call pass their own, such as 31 or 44.
        req.id = req.id ? req.id : 77;
        req.isoTile = qlm::persist::RemoteIsoTile{};
        req.isoTile->item = qlm::persist::RemoteItem{};
        req.isoTile->item->internalId = tileId;
        // The same requirement goes to the library and to the tile. The hiring test later checks
        // that both count the new staff, so neither may be left out here.
        qlm::data::StaffingLibrary::instance().setReqs(std::vector<StaffingRequirement>{req});
        auto tile = std::make_shared<qlm::iso::QLMIsoObjectTile>(3, 3, info);
        tile->staffingRequirement = req;
        return std::make_shared<qlm::iso::QLMIsoObjectTileView>(tile);
    }
    // The wait gives the popup time to finish opening before a test clicks or reads it.
    std::shared_ptr<StaffingPopup> openOn(const std::shared_ptr<qlm::iso::QLMIsoObjectTileView>& view) {
        auto popup = StaffingPopup::open(view);
        seconds(0.5);
        return popup;
    }
    // Reads the price from the item library, for example "Staff_2" for chapter 2, so expectations
    // follow the content when prices change. The item must exist, as the result is used without a
    // null check.
    static int staffCost(int chapter) {
        return qlm::data::ItemLibrary::instance().getItemByName("Staff_" + std::to_string(chapter))->cost;
    }
    // Answers the question that the popup lays over itself. The overlay must be a
    // SaleConfirmPopup. Time passes before the tap so that the question is in place, and again
    // afterwards so that what the answer starts can play out.
    void answerConfirmation(StaffingPopup& popup, bool ok) {
        auto* confirm = dynamic_cast<qlm::popups::SaleConfirmPopup*>(popup.overlay().get());
        ASSERT_NE(confirm, nullptr);
        seconds(0.5);
        tap(*(ok ? confirm->continueBtn() : confirm->closeBtn())->asset());
        seconds(0.5);
    }
    static std::vector<State> states(const StaffingPopup& popup) {
        std::vector<State> out;
        for (const auto& p : popup.panels()) out.push_back(p->state());
        return out;
    }
    static std::vector<std::string> titles(const StaffingPopup& popup) {
        std::vector<std::string> out;
        for (const auto& p : popup.panels()) out.push_back(p->titleText()->text());
        return out;
    }
    // rfind with position 0 matches only at the start of a line, so log lines that merely mention
    // an app request further on are left out.
    std::vector<std::string> appRequests() const {
        std::vector<std::string> out;
        for (const auto& line : platform.log)
            if (line.rfind("appRequest", 0) == 0) out.push_back(line);
        return out;
    }

    std::vector<std::string> rootEvents;
    std::vector<qlm::iso::QLMIsoObjectTileView*> refreshed;
};

// Bought staff keep their own position, while friends who said yes take the free panels from the
// top, the later answer first: 5001 then 5002 shows 5002 above 5001. A friend who said yes in two
// requests fills one position. A yes from somebody outside the friends list still fills a
// position, but its panel has no name.
TEST_F(StaffingPopupTest, PanelsFollowTheBoughtStaffAndTheFriendsWhoSaidYes) {
    givePlayers(3);  // 5001 .. 5003
    const struct {
        const char* name;
        int friends;
        StaffingRequirement req;
        std::vector<State> states;
        std::vector<std::string> names;  // the second line of each title, "" for none
        // `price` counts the positions still to be paid for, in units of one staff cost. It is the
        // total less the filled ones: four positions with one yes leave 3.
        int filled, price;
    } cases[] = {
        {"bought at 1", 2, {.boughtStaff = {bought(1)}}, {State::Open, State::Hired}, {"", "Hired"}, 1, 1},
        {"A then B said yes",
         3,
         {.helpRequests = {request({answer("5001", true), answer("5002", true)})}},
         {State::Friend, State::Friend, State::Open},
         {"Friend 5002", "Friend 5001", ""},
         2,
         1},
        {"one friend said yes twice",
         2,
         {.helpRequests = {request({answer("5001", true)}), request({answer("5001", true)})}},
         {State::Friend, State::Open},
         {"Friend 5001", ""},
         1,
         1},
        {"four positions and one yes",
         4,
         {.helpRequests = {request({answer("5003", true), answer("5002", false)})}},
         {State::Friend, State::Open, State::Open, State::Open},
         {"Friend 5003", "", "", ""},
         1,
         3},
        {"a yes from someone not among the friends",
         2,
         {.helpRequests = {request({answer("9999", true)})}},
         {State::Friend, State::Open},
         {"", ""},
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = openOn(beacon("castleTower", c.friends, c.req));
        EXPECT_EQ(popup->chapter(), 2);
        EXPECT_EQ(states(*popup), c.states);
        auto shown = titles(*popup);
        ASSERT_EQ(shown.size(), c.names.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            // A title is the position's name, followed by a line break and the friend's name or
            // "Hired" when the position is filled. Without a break there is no second line, which
            // the table writes as "".
            auto cut = shown[i].find('\n');
            EXPECT_EQ(cut == std::string::npos ? "" : shown[i].substr(cut + 1), c.names[i]) << "panel " << i;
        }
        EXPECT_EQ(popup->positionsText()->text(),
                  std::to_string(c.filled) + " of " + std::to_string(c.friends));
        EXPECT_EQ(popup->getBuyAllStaffingCost(), c.price * staffCost(2));
        EXPECT_EQ(popup->priceText()->text(),
                  tarnwick::utils::StringUtils::addCommas(std::to_string(c.price * staffCost(2))));
        EXPECT_FALSE(popup->scrollBar()->asset()->visible()) << "four rows or fewer need no scroll bar";
        // The popup is closed and given time to go, so the next case starts with a popup of its
        // own.
        popup->close();
        seconds(0.5);
    }
}

TEST_F(StaffingPopupTest, TheTextsAndRewardsOfTheBeacon) {
    auto popup = openOn(beacon("castleTower", 2));
    EXPECT_EQ(popup->titleText()->text(), "Staff the Castle Tower");
    EXPECT_EQ(popup->xpText()->text(), "+1,200");
    EXPECT_EQ(popup->appealText()->text(), "+1,250");
    EXPECT_EQ(titles(*popup), (std::vector<std::string>{"Keeper", "Gardener"}));
}

TEST_F(StaffingPopupTest, ABeaconOfMoreThanFourShowsTheScrollBarAndMissingPositionsStillShow) {
    auto popup = openOn(beacon("castleTower", 6));
    EXPECT_EQ(popup->panels().size(), 6u) << "positions the landmark lacks still get a panel";
    EXPECT_TRUE(popup->scrollBar()->asset()->visible());
}

// Walks through both outcomes of one popup. With one gold too few, the confirmation leads to the
// gold list and nothing is sent. Once that list is closed the same popup returns with its price
// unchanged, and the second try goes through.
TEST_F(StaffingPopupTest, HireAllShortOfGoldGoesToTheGoldListAndBackThenChargesWithGold) {
    auto view = beacon("castleTower", 2, {.id = 31});
    int price = 2 * staffCost(2);
    auto& u = *qlm::model::UserManager::instance().user();
    // One below the price is the largest amount that must still be refused.
    u.gameCurrency = price - 1;
    auto popup = openOn(view);
    click(popup->hireAllButton());
    seconds(0.5);
    answerConfirmation(*popup, true);
    ASSERT_NE(dynamic_cast<qlm::popups::BuyGoldPopup*>(current()), nullptr) << "the gold list";
    EXPECT_EQ(remote.sentCount("purchaseAllStaffing"), 0u);
    current()->close();
    seconds(0.5);
    ASSERT_EQ(current(), popup.get()) << "the same staffing popup comes back";
    EXPECT_EQ(popup->priceText()->text(), tarnwick::utils::StringUtils::addCommas(std::to_string(price)));

    // Ten above the price makes the charge visible: exactly 10 must be left after the purchase.
    u.gameCurrency = price + 10;
    // Cleared so that the single event expected at the end can only come from the second try.
    tracker->events.clear();
    click(popup->hireAllButton());
    seconds(0.5);
    answerConfirmation(*popup, true);
    ASSERT_EQ(remote.sentCount("purchaseAllStaffing"), 1u);
    const auto& sent = remote.sent.back();
    EXPECT_EQ(sent.args, (std::vector<rt::Value>{rt::Value("Staff_2"), rt::Value(31), rt::Value(false)}));
    // The call is already out when the reply is supplied. Gold, tile, library and tracker are
    // therefore checked after settle(), when the server's agreement has reached the popup.
    remote.answer("purchaseAllStaffing",
                  FakeRemoteEndpoint::envelope(
                      "NONE", rt::Value::array({rt::toValue(bought(0)), rt::toValue(bought(1))})));
    settle();
    seconds(0.5);
    EXPECT_EQ(u.gameCurrency, 10);
    EXPECT_EQ(refreshed, std::vector<qlm::iso::QLMIsoObjectTileView*>{view.get()});
    EXPECT_EQ(view->objectTile()->positionsFilled(), 2) << "the beacon's tile knows its staff";
    EXPECT_EQ(qlm::data::StaffingLibrary::instance().getReqForTileId("castleTower")->positionsFilled(), 2);
    EXPECT_NE(current(), popup.get()) << "closed";
    ASSERT_EQ(tracker->events.size(), 1u);
    EXPECT_EQ(tarnwick::core::propToText(tracker->events[0]["action"]), "Beacon Completed With Gold");
}

// Gold is ample on this side, so the refusal comes from the server alone. The user's gold stays
// whole, no view is refreshed and the requirement gains no staff.
TEST_F(StaffingPopupTest, ARefusedHireAllChangesNothing) {
    auto view = beacon("castleTower", 2);
    auto& u = *qlm::model::UserManager::instance().user();
    u.gameCurrency = 100000;
    auto popup = openOn(view);
    click(popup->hireAllButton());
    seconds(0.5);
    answerConfirmation(*popup, true);
    remote.answer("purchaseAllStaffing", FakeRemoteEndpoint::status("INSUFFICIENT_MONEY"));
    settle();
    seconds(0.5);
    EXPECT_EQ(u.gameCurrency, 100000);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(popup->requirement().boughtStaff.size(), 0u);
}

// rootEvents is not cleared between the steps. The same one-line list after the third close
// therefore proves that the second close of teapotHouse added nothing, and that the castleTower
// close before it did not use up the offer.
TEST_F(StaffingPopupTest, TheSignInUpsellComesOnceARunAfterTheFirstCloseOfTheFirstBeacon) {
    const std::vector<std::string> upsell{"FACEBOOK_LOGIN_UPSELL first=false"};
    {
        SCOPED_TRACE("another beacon never offers it");
        openOn(beacon("castleTower", 2))->closeButton();
        EXPECT_TRUE(rootEvents.empty());
    }
    {
        SCOPED_TRACE("the first close offers it, the next does not");
        // Lets the popup before finish closing, so the next one opens by itself.
        seconds(0.5);
        openOn(beacon("teapotHouse", 1))->closeButton();
        EXPECT_EQ(rootEvents, upsell);
        seconds(0.5);
        openOn(beacon("teapotHouse", 1))->closeButton();
        EXPECT_EQ(rootEvents, upsell);
    }
}

// The popup leaves the screen twice here. Giving way to the chooser must not offer the upsell,
// while closing after a completed purchase must. If the first counted, the once-only offer would
// be spent while the player is still asking for help.
TEST_F(StaffingPopupTest, AHireAllOnTheFirstBeaconOffersTheUpsellAfterClosingAndHelpDoesNot) {
    auto& u = *qlm::model::UserManager::instance().user();
    u.gameCurrency = 100000;
    auto popup = openOn(beacon("teapotHouse", 1));
    click(popup->helpButton());
    seconds(0.5);
    seconds(0.5);
    EXPECT_TRUE(rootEvents.empty()) << "closing through the help button";
    // The popup hands its place to the chooser and comes back once the chooser closes, which is
    // why the same object can be used for the hire below.
    ASSERT_NE(popup->chooser(), nullptr);
    popup->chooser()->close();
    seconds(0.5);
    ASSERT_EQ(current(), popup.get());
    click(popup->hireAllButton());
    seconds(0.5);
    answerConfirmation(*popup, true);
    remote.answer("purchaseAllStaffing",
                  FakeRemoteEndpoint::envelope("NONE", rt::Value::array({rt::toValue(bought(0))})));
    settle();
    EXPECT_EQ(rootEvents, std::vector<std::string>{"FACEBOOK_LOGIN_UPSELL first=false"});
    EXPECT_TRUE(StaffingPopup::shownUpsell());
}

// Without a social id there is nobody to look up friends for. The popup passes the sign-in to the
// game root, keeps its place on screen and makes no chooser.
TEST_F(StaffingPopupTest, HelpWithoutASocialIdAsksTheRootToSignInAndStaysOpen) {
    qlm::model::UserManager::instance().user()->socialId.clear();
    auto popup = openOn(beacon("castleTower", 2));
    click(popup->helpButton());
    seconds(0.5);
    EXPECT_EQ(rootEvents, std::vector<std::string>{"FACEBOOK_LOGIN"});
    EXPECT_EQ(current(), popup.get());
    EXPECT_EQ(popup->chooser(), nullptr);
}

TEST_F(StaffingPopupTest, TheChooserOpensWhetherThePermissionIsGrantedOrNot) {
    // Only the presence of the social handler differs between the two rounds; the user_friends
    // status is "granted" in both.
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "no social handler");
        platform.socialHandler = granted;
        platform.statuses["user_friends"] = "granted";
        auto popup = openOn(beacon("castleTower", 2));
        click(popup->helpButton());
        seconds(0.5);
        ASSERT_NE(popup->chooser(), nullptr);
        EXPECT_EQ(current(), popup->chooser());
        EXPECT_EQ(popup->chooser()->header()->text(),
                  tarnwick::utils::Localization::instance().getString("STAFFING_SELECT_A_FRIEND"));
        popup->chooser()->close();
        seconds(0.5);
        EXPECT_EQ(current(), popup.get()) << "the chooser's close brings the staffing popup back";
        popup->close();
        seconds(0.5);
    }
}

// An unanswered request holds a friend back for less than 24 hours: A at 23 hours is left out, B
// at exactly 24 and C at 25 may be asked again. A refusal does not hold D back even after two
// hours, and E's yes counts although it is 100 hours old. A is in two requests but appears once.
TEST_F(StaffingPopupTest, TheExclusionListFollowsTheServerClock) {
    // Ids must stay text. A double cannot hold 2^53 + 1 and would round this one to
    // 9007199254740992, so an id passed through a number would no longer match its friend. The
    // neighbouring id must remain listed.
    const std::string big = "9007199254740993";  // above 2^53
    const std::string bigNext = "9007199254740994";
    StaffingRequirement req{
        .helpRequests = {
            request({answer("A", std::nullopt, 23), answer("B", std::nullopt, 24),
                     answer("C", std::nullopt, 25), answer("D", false, 2)}),
            request({answer("E", true, 100), answer(big, std::nullopt, 1), answer("A", std::nullopt, 2)})}};
    EXPECT_EQ(StaffingFriendSelectPopup::exclusionAt(req, NOW),
              (StaffingFriendSelectPopup::Exclusion{"A", "E", big}))
        << "unanswered below 24 h and yes are left out, each once";

    auto& friends = qlm::model::UserManager::instance().user()->friends;
    friends = {player("A"), player("B"), player("D"), player("E"), player(big), player(bigNext)};
    platform.statuses["user_friends"] = "granted";
    auto popup = openOn(beacon("castleTower", 2, req));
    click(popup->helpButton());
    seconds(0.5);
    auto* chooser = popup->chooser();
    ASSERT_NE(chooser, nullptr);
    // The list waits for the server's time, because the age of a request cannot be judged without
    // it.
    EXPECT_TRUE(listed(*chooser).empty()) << "nobody until the clock answers";
    remote.answer("getCurrentTime", rt::Value(rt::Date{NOW}));
    settle();
    // Of the six friends A, E and the big id drop out. C is not among the friends, so it does not
    // show although nothing holds it back.
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"B", "D", bigNext}));
}

// With text in place of a date the ages cannot be worked out. The chooser traces the error and
// closes, and the staffing popup takes its place again.
TEST_F(StaffingPopupTest, AClockAnswerThatIsNoDateClosesTheChooser) {
    platform.statuses["user_friends"] = "granted";
    auto popup = openOn(beacon("castleTower", 2));
    click(popup->helpButton());
    seconds(0.5);
    ASSERT_NE(popup->chooser(), nullptr);
    remote.answer("getCurrentTime", rt::Value("soon"));
    settle();
    seconds(0.5);
    EXPECT_TRUE(tracedLine("Error: get current time result was not a date"));
    EXPECT_EQ(current(), popup.get());
}

// The one friend has already said yes, so the exclusion empties the list. The text appears only
// after the clock's answer, since the list is filtered by then.
TEST_F(StaffingPopupTest, EveryFriendLeftOutShowsTheNoMoreRequestsText) {
    givePlayers(1);
    platform.statuses["user_friends"] = "granted";
    auto popup = openOn(beacon("castleTower", 2, {.helpRequests = {request({answer("5001", true)})}}));
    click(popup->helpButton());
    seconds(0.5);
    remote.answer("getCurrentTime", rt::Value(rt::Date{NOW}));
    settle();
    ASSERT_NE(popup->chooser(), nullptr);
    EXPECT_TRUE(noFriendsShown(*popup->chooser()));
    EXPECT_EQ(popup->chooser()->noFriendsTxt()->text(), "Nobody left");
}

// Runs the same choice against a server that agrees and one that refuses. The chooser closes in
// both cases, but the app request, the tracking event and the stored help request follow only from
// "NONE".
TEST_F(StaffingPopupTest,
       TwoFriendsChosenMakeOneHelpRequestAndOnceTheServerAgreesOneAppRequestAndTheCountTwo) {
    for (const char* code : {"NONE", "NO_SUCH_ITEM"}) {
        SCOPED_TRACE(code);
        bool agreed = std::string(code) == "NONE";
        givePlayers(3);
        platform.statuses["user_friends"] = "granted";
        auto popup = openOn(beacon("castleTower", 2, {.id = 44}));
        click(popup->helpButton());
        seconds(0.5);
        remote.answer("getCurrentTime", rt::Value(rt::Date{NOW}));
        settle();
        seconds(0.5);
        auto* chooser = popup->chooser();
        ASSERT_NE(chooser, nullptr);
        auto panels = chooser->panels();
        ASSERT_EQ(panels.size(), 3u);
        // Clicked in reverse on purpose: the ids are still sent in the order of the list, 5001
        // before 5003.
        click(panels[2]);
        click(panels[0]);
        // Opening the popup and asking for the time have left entries of their own, so the three
        // logs are emptied right before the step whose effects are counted.
        tracker->events.clear();
        platform.log.clear();
        remote.sent.clear();
        // What the server would hand back as the recorded request. Its id 8 is looked for in the
        // popup's requirement below, which shows that the server's object is the one kept. A
        // refusal carries an empty value instead.
        UserHelpRequest made;
        made.id = 8;
        made.messageCenterResponses = {answer("5001", std::nullopt, 0), answer("5003", std::nullopt, 0)};
        remote.answer("sendHelpRequest",
                      FakeRemoteEndpoint::envelope(code, agreed ? rt::toValue(made) : rt::Value{}));
        click(chooser->doneBtn());
        ASSERT_EQ(remote.sentCount("sendHelpRequest"), 1u);
        EXPECT_EQ(remote.sent.back().args,
                  (std::vector<rt::Value>{rt::Value(44), rt::Value(1),
                                          rt::Value::array({rt::Value("5001"), rt::Value("5003")})}));
        EXPECT_TRUE(appRequests().empty()) << "nobody is asked before the server has recorded the request";
        settle();
        seconds(0.5);
        auto requests = appRequests();
        ASSERT_EQ(requests.size(), agreed ? 1u : 0u);
        if (agreed) {
            EXPECT_NE(requests[0].find("5001,5003"), std::string::npos) << requests[0];
        }
        ASSERT_EQ(tracker->events.size(), agreed ? 1u : 0u);
        if (agreed) {
            EXPECT_EQ(tarnwick::core::propToText(tracker->events[0]["action"]), "Beacon Staffing Requested");
            EXPECT_EQ(tarnwick::core::propToText(tracker->events[0]["value"]), "2");
        }
        EXPECT_EQ(current(), popup.get()) << "the chooser closed and the staffing popup is back";
        ASSERT_EQ(popup->requirement().helpRequests.size(), agreed ? 1u : 0u);
        if (agreed) {
            EXPECT_EQ(popup->requirement().helpRequests[0].id, 8);
        }
        popup->close();
        seconds(0.5);
    }
}

// The price text is built once at opening, for two positions, while the cost is worked out anew
// from the current view. After the switch to a view with three positions the confirmation
// therefore charges three staff costs.
TEST_F(StaffingPopupTest, AReplacedTileViewPricesAndRefreshesTheNewView) {
    auto& u = *qlm::model::UserManager::instance().user();
    u.gameCurrency = 100000;
    auto popup = openOn(beacon("castleTower", 2));
    std::string shown = popup->priceText()->text();
    auto placed = beacon("castleTower", 3);
    popup->setTileView(placed);
    EXPECT_EQ(popup->priceText()->text(), shown) << "what was built stays";
    EXPECT_EQ(popup->getBuyAllStaffingCost(), 3 * staffCost(2)) << "later prices count the new view's staff";
    click(popup->hireAllButton());
    seconds(0.5);
    answerConfirmation(*popup, true);
    // An empty list of staff under "NONE" still counts as agreement, so the gold is taken and the
    // new view refreshed.
    remote.answer("purchaseAllStaffing", FakeRemoteEndpoint::envelope("NONE", rt::Value::array({})));
    settle();
    EXPECT_EQ(refreshed, std::vector<qlm::iso::QLMIsoObjectTileView*>{placed.get()});
    EXPECT_EQ(u.gameCurrency, 100000 - 3 * staffCost(2));
}

// A view handed over during placement replaces the popup's own only if it shows a town object. The
// second call passes a plain IsoTileView on the same model, so it is the view's type that decides.
TEST_F(StaffingPopupTest, APlacementStartedUnderThePopupHandsItTheViewBeingPlaced) {
    auto popup = openOn(beacon("castleTower", 2));
    auto ghost = beacon("castleTower", 2);
    StaffingPopup::adoptPlacementView(ghost);
    EXPECT_EQ(popup->tileView(), ghost);
    StaffingPopup::adoptPlacementView(std::make_shared<tarnwick::iso::IsoTileView>(ghost->model()));
    EXPECT_EQ(popup->tileView(), ghost) << "a view of no town object is not taken";
}

TEST_F(StaffingPopupTest, ScreenshotsOfThePopupWithAFriendAHiredAndAnOpenPositionAndOfItsChooser) {
    pugi::xml_document strings;
    strings.load_file((std::filesystem::path(QLM_SOURCE_DIR) / "content/xml/en-us/strings.xml").c_str());
    tarnwick::utils::Localization::instance().loadXML(strings);
    givePlayers(4);
    platform.statuses["user_friends"] = "granted";
    auto popup =
        openOn(beacon("lighthouse", 3,
                      {.helpRequests = {request({answer("5002", true), answer("5003", std::nullopt)})},
                       .boughtStaff = {bought(1)}}));
    // The yes of 5002 takes the first panel, bought(1) holds the second, and the third stays open.
    EXPECT_EQ(states(*popup), (std::vector<State>{State::Friend, State::Hired, State::Open}));
    auto backend = rt::SdlRenderBackend::headless();
    EXPECT_GT(std::filesystem::file_size(qlmtest::writeScreenshot(stage, *backend, "staffing_popup")), 1000u);
    click(popup->helpButton());
    seconds(0.5);
    remote.answer("getCurrentTime", rt::Value(rt::Date{NOW}));
    settle();
    ASSERT_NE(popup->chooser(), nullptr);
    // 5002 has said yes and 5003 was asked one hour ago, so both are left out.
    EXPECT_EQ(listed(*popup->chooser()), (std::vector<std::string>{"5001", "5004"}));
    EXPECT_GT(std::filesystem::file_size(qlmtest::writeScreenshot(stage, *backend, "staffing_chooser")),
              1000u);
    // The backend is local to this test and goes before the fixture's stage does, so the stage
    // must drop its painter here.
    stage.releasePainter();
}

}  // namespace

// The game root's account and social wiring against quillmere-server on loopback, headless, on a
// manual clock, with the social and push stand-ins answered by the server: the social login from the
// offers (binding, the attachment's two-argument game login, "SOCIAL_USER_UPDATED", the reward once),
// the conflicting-accounts choices, cancel and failure, push registration, and the game bar's
// requests with each condition that makes one ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RootFixture.h"
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "dev/DevServices.h"
#include "game/OperationContext.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/IsoHUDTopRight.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/AccountSettings.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/ConflictingAccountsPopup.h"
#include "qlm/popups/FacebookUpsell.h"
#include "qlm/popups/FacebookUpsellPopup.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/services/LocalPushNotifications.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::popups::ConflictingAccountsPopup;
using qlm::popups::FacebookUpsellPopup;
using qlmserver::dev::DevServices;

class AccountWiringEndToEnd : public RootFixture {
protected:
    void TearDown() override {
        stopRoot();
        _push.reset();
        RootFixture::TearDown();
    }

    // The root gets the social and push stand-ins, both answered by the server.
    void useTheStandIns() {
        useTheSocialStandIn();
        _push = std::make_unique<rt::LocalPushNotifications>(deviceCalls);
        // The pointers are read when this function runs, not when it is stored. A second call of
        // useTheStandIns replaces _push, and the root configured after that gets the new one, so
        // the call belongs before a start and not beside a running root.
        configureRoot = [this](QLMStage::Environment& env) {
            env.social = _social.get();
            env.push = _push.get();
        };
    }
    // A new device player in the tutorial's first scene.
    void newDevicePlayer() {
        useTheStandIns();
        // The player stays in the tutorial's first scene, without its narrator over the offers.
        ASSERT_NO_FATAL_FAILURE(playTheFirstSceneWithoutTheTutorial(600));
    }
    // The social test user has a game of its own, played on another device.
    double socialPlayerElsewhere(const std::string& socialId) {
        // Plays a whole separate session to put a second player on the server: other storage,
        // social sign-in, stop, storage back. The result is that player's user id, or 0 when the
        // sign-in did not arrive, so callers must check it before using it.
        useTheStandIns();
        // Each social id gets a storage file of its own in the case's directory. While it is
        // swapped in, _storage stands for the other device, and this device's stored login path
        // stays untouched in own.
        auto own = std::make_unique<rt::LocalStorage>(_dir / ("storage-" + socialId + ".json"));
        std::swap(own, _storage);
        // The stored path is written before the start, so that the root signs in by the social
        // login scripted on the next line and does not ask the player how to begin.
        _storage->set("quillmereState", "signedIn", "facebook");
        nextSocialLogin(socialId);
        startRoot();
        double id = 0;
        // A soft expectation, because a function with a result cannot use a fatal one, and because
        // the stop and the swap back below must run even after a timeout.
        EXPECT_TRUE(runUntil([&] {
            auto* u = qlm::model::UserManager::instance().user();
            // The social id is compared too, so a user object that belongs to another account does
            // not end the wait with the wrong number.
            if (u && u->socialId == socialId) id = u->userId;
            return id != 0;
        })) << "the social sign-in of "
            << socialId << " never reached the game";
        // The root is stopped while its own storage is still in place. Swapping first would let
        // the closing session work on this device's storage.
        stopRoot();
        std::swap(own, _storage);
        return id;
    }
    // The tutorial completed, on the server through the game's own link, and on the model.
    void finishTutorial() {
        bool answered = false;
        // The callback only notes that an answer came. It leaves the model alone, which is why the
        // flag is set by hand further down, once the server has answered.
        qlm::services::DatabaseService::instance().call("completeTutorial",
                                                        [&](const rt::Value&) { answered = true; });
        ASSERT_TRUE(runUntil([&] { return answered; }, 1000)) << "completeTutorial was not answered";
        user().tutorialComplete = true;
    }
    // The upsell from the tutorial's end, pressed.
    void connectFromTheUpsell() {
        // The flag travels in the event's data and comes back as the popup's first(), which is
        // checked below. The same popup class also serves as the thank-you, where upsell() and
        // first() are both false.
        rt::Value data = rt::Value::object({{"first", true}});
        rt::Event upsell(std::string(QLMStage::FACEBOOK_LOGIN_UPSELL), false, data);
        _root->dispatchEvent(upsell);
        // Behind a popup still running its closing effect, the upsell comes when that one has gone.
        ASSERT_TRUE(runUntil([&] { return current<FacebookUpsellPopup>() != nullptr; }, 1000))
            << "the upsell did not open";
        auto* offer = current<FacebookUpsellPopup>();
        EXPECT_TRUE(offer->upsell());
        EXPECT_TRUE(offer->first());
        runFor(600);
        press(*offer->facebookBtn());
    }
    // The plain offer that a screen needing the social network asks for, pressed.
    void connectFromTheGame() {
        // This event carries no data and opens FacebookUpsell, a different class from the
        // FacebookUpsellPopup of the tutorial's end. Waiting for the wrong one of the two would
        // time out.
        _root->dispatchEventWith(QLMStage::FACEBOOK_LOGIN);
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FacebookUpsell>() != nullptr; }, 1000))
            << "the offer did not open";
        runFor(600);
        press(*current<qlm::popups::FacebookUpsell>()->facebookBtn());
    }
    // A press is a tap at the centre of the button's asset rather than a direct call of its
    // handler, so the input path is exercised as well.
    void press(qlm::ui::QLMButton& b) { tapCentreOf(*b.asset()); }

    // Dereferences without a check: use it once a player is signed in. Where the game may have
    // dropped its user, as after a reload, ask UserManager for the pointer first.
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    // The stored login path, or an empty string when nothing is stored or the value is not a
    // string.
    std::string signedIn() {
        auto v = _storage->get("quillmereState", "signedIn");
        return v && v->is_string() ? v->get<std::string>() : std::string();
    }
    // The game operations the server received, each with its number of arguments.
    std::vector<std::pair<std::string, size_t>> gameCalls() {
        // The log reaches back to the last clearReceived, or to the start of the case if there was
        // none. Cases that count logins after a device sign-in clear it first, otherwise the
        // sign-in would be counted too.
        rt::Value log = control("receivedCalls", {});
        std::vector<std::pair<std::string, size_t>> out;
        for (const auto& c : log.listItems())
            out.emplace_back(c.get("operation").toString(), c.get("arguments").size());
        return out;
    }
    // Takes a fresh snapshot from the server at each call. An expected 0 therefore proves
    // something only after the clock has run long enough for an unwanted request to arrive.
    long count(const std::string& operation) {
        auto calls = gameCalls();
        return std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.first == operation; });
    }
    // Sends a request straight to the server, outside the game's own services, and waits for the
    // answer. Without one the result is status 0 with an empty body, so callers look at the
    // content.
    std::pair<int, std::string> http(const std::string& method, const std::string& path,
                                     const std::string& body = {}) {
        rt::HttpRequest req;
        req.method = method;
        req.url = _server->baseUrl() + path;
        req.body.assign(body.begin(), body.end());
        std::optional<std::pair<int, std::string>> got;
        _http->send(req, [&](const rt::HttpResponse& r) {
            got = std::make_pair(r.status, std::string(r.body.begin(), r.body.end()));
        });
        // Only the HTTP client is driven here. No frame is run, so the game and its manual clock
        // stand still while the answer is on its way.
        for (int i = 0; i < 20000 && !got; ++i) {
            _http->wait(2);
            _http->poll();
        }
        return got.value_or(std::make_pair(0, std::string()));
    }

    std::unique_ptr<rt::LocalPushNotifications> _push;
};

// Follows the social login from the press to the thank-you: attachment login, update events,
// reward request, reward. Counting on both sides, events in the game and operations on the server,
// shows that each step happened once.
TEST_F(AccountWiringEndToEnd, TheUpsellBindsAFreeSocialAccountAndPaysTheRewardOnce) {
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    ASSERT_NO_FATAL_FAILURE(finishTutorial());
    std::string path = signedIn();
    // The stored path must differ from "facebook" beforehand, or the later check of it would hold
    // without the attachment having changed anything.
    ASSERT_NE(path, "facebook") << "fixture: a device player";
    int rootUpdates = 0, screenUpdates = 0;
    auto s1 = _root->addEventListener(QLMStage::SOCIAL_USER_UPDATED, [&](rt::Event&) { ++rootUpdates; });
    auto s2 = qlm::popups::ScreenNeighbours::instance().addEventListener(
        qlm::popups::ScreenNeighbours::SOCIAL_USER_UPDATED, [&](rt::Event&) { ++screenUpdates; });
    // Drops the device player's own sign-in from the log, so that the first "login" found below is
    // the attachment's.
    control("clearReceived", {});
    ASSERT_NO_FATAL_FAILURE(nextSocialLogin(DevServices::TEST_USER_ADA));
    ASSERT_NO_FATAL_FAILURE(connectFromTheUpsell());

    // The reward is asked for by the attachment; a loading screen's close meanwhile asks no second time.
    // (A quick server may have answered within the frame that asked.)
    ASSERT_TRUE(runUntil([&] { return _root->accounts().rewardPending() || user().facebookReward; }))
        << "the attachment never asked for the reward";
    // Three more occasions to ask follow while the first request may still be open: the listener,
    // the loading screen's close and a direct check. The count of one FacebookLoginReward further
    // down shows that none of them sent another.
    _root->accounts().listenForLoadingScreenClose();
    QLMStage::loadingScreen()->events().dispatchEventWith(qlm::RootLoadingScreen::LOAD_SCREEN_CLOSED);
    _root->accounts().checkFacebookReward();
    ASSERT_TRUE(runUntil([&] { return user().facebookReward; })) << "the reward never came";
    // Time for a doubled request, event or popup to turn up before the counts are taken. Counting
    // right after the reward could miss a late second one.
    runFor(1000);

    EXPECT_EQ(user().socialId, DevServices::TEST_USER_ADA) << "a social id beyond 2^53, exact";
    EXPECT_EQ(signedIn(), "facebook");
    EXPECT_EQ(rootUpdates, 1);
    EXPECT_EQ(screenUpdates, 1);
    auto calls = gameCalls();
    auto login = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.first == "login"; });
    ASSERT_NE(login, calls.end()) << "no attachment login";
    // The number of arguments tells this login apart from a sign-in that passes more than these
    // two.
    EXPECT_EQ(login->second, 2u) << "the attachment signs in with the session key and the nonce alone";
    EXPECT_EQ(count("FacebookLoginReward"), 1);
    EXPECT_EQ(count("getBasicUserInfo"), 0) << "a free social account has no conflict";
    auto* thanks = current<FacebookUpsellPopup>();
    ASSERT_NE(thanks, nullptr) << "no thank-you";
    EXPECT_FALSE(thanks->upsell());
    EXPECT_FALSE(thanks->first());
    // numPopups() counts what waits in the queue and not the popup in front, so one thank-you
    // means a current popup and a count of 0.
    EXPECT_EQ(qlm::ui::QLMPopupManager::instance().numPopups(), 0) << "one thank-you";
    // The server's own record is asked as well, since the flag on the model alone would not show
    // that the reward was kept there.
    EXPECT_TRUE(control("userState", {user().userId}).get("facebookReward").toBool());

    // Bound now: the upsell is ignored and closes nothing.
    rt::Value data = rt::Value::object({{"first", false}});
    rt::Event upsell(std::string(QLMStage::FACEBOOK_LOGIN_UPSELL), false, data);
    _root->dispatchEvent(upsell);
    runFor(100);
    // Comparing the pointer shows that the very same popup is still in front, not a new one of the
    // same class.
    EXPECT_EQ(current<FacebookUpsellPopup>(), thanks) << "the thank-you stays";
    EXPECT_FALSE(thanks->closed());
}

// The attachment and the reward are separate steps: the social id arrives during the tutorial, but
// the reward request waits for tutorialComplete.
TEST_F(AccountWiringEndToEnd, APlayerInTheTutorialConnectsWithoutTheRewardUntilTheTutorialEnds) {
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    control("clearReceived", {});
    ASSERT_NO_FATAL_FAILURE(nextSocialLogin(DevServices::TEST_USER_ADA));
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    ASSERT_TRUE(runUntil([&] { return user().socialId == DevServices::TEST_USER_ADA; }))
        << "the attachment never came";
    runFor(1000);
    EXPECT_EQ(count("FacebookLoginReward"), 0);
    EXPECT_FALSE(user().facebookReward);

    ASSERT_NO_FATAL_FAILURE(finishTutorial());
    // Completing the tutorial through the helper does not ask for the reward by itself, so the
    // check is called here as a later occasion would. The log is not cleared in between, and the
    // count of 1 covers the whole case.
    _root->accounts().checkFacebookReward();
    ASSERT_TRUE(runUntil([&] { return user().facebookReward; })) << "a later check found no reward";
    EXPECT_EQ(count("FacebookLoginReward"), 1);
}

TEST_F(AccountWiringEndToEnd, AnAttachmentTheGameServerRefusesShowsItsErrorAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    // Arguments are the operation, the status and how many answers get it. It is injected after
    // the device player has signed in, because that sign-in would otherwise use up the single
    // refusal.
    control("injectStatus", {"login", "LOGIN_ERROR", 1});
    ASSERT_NO_FATAL_FAILURE(nextSocialLogin(DevServices::TEST_USER_ADA));
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::LoadingErrorPopup>() != nullptr; }, 1000))
        << "no error for the refused attachment";
    EXPECT_EQ(current<qlm::popups::LoadingErrorPopup>()->titleTxt()->text(),
              tarnwick::utils::Localization::instance().getString("LOGIN_ATTACH_FACEBOOK_ERROR"));
    // The popup's title is the game's own localized text, while the message is what the server
    // sent with the refusal.
    EXPECT_EQ(current<qlm::popups::LoadingErrorPopup>()->messageTxt()->text(), "injected");
    EXPECT_TRUE(user().socialId.empty()) << "the running game is not changed";
    EXPECT_EQ(count("FacebookLoginReward"), 0);
}

TEST_F(AccountWiringEndToEnd, TheInvitationOfAConnectedPlayerCarriesTheInvitationText) {
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    ASSERT_NO_FATAL_FAILURE(nextSocialLogin(DevServices::TEST_USER_ADA));
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    ASSERT_TRUE(runUntil([&] { return user().socialId == DevServices::TEST_USER_ADA; }));
    // What the town HUD's invite button calls.
    qlm::iso::IsoHUDNeighbours::instance().inviteFriends();
    ASSERT_TRUE(runUntil([&] { return !_social->dialogs().empty(); }, 1000)) << "no invitation went out";
    EXPECT_EQ(_social->dialogs().back().kind, "request");
    EXPECT_EQ(_social->dialogs().back().message,
              tarnwick::utils::Localization::instance().getString("INVITE_MESSAGE"));
}

TEST_F(AccountWiringEndToEnd, TheTownHudsBarsOpenTheOfferAndTheAccountSettings) {
    // Comes before entering the town, since the root takes its environment when it starts.
    useTheStandIns();
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    runFor(1000);
    auto& hud = *_root->isoHUD();
    ASSERT_TRUE(user().socialId.empty()) << "fixture: a player without a social account";
    press(*hud.bottom()->friendsBtn());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FacebookUpsell>() != nullptr; }, 1000))
        << "the friends button of a player without a social account offers the connection";
    // The first offer has to be gone before the next press. Left open, it would also satisfy the
    // last wait of this case without the settings' button having done anything.
    current<qlm::popups::FacebookUpsell>()->close();
    runFor(600);

    ASSERT_NE(hud.topRight()->accountBtn(), nullptr) << "fixture: the device build's account button";
    press(*hud.topRight()->accountBtn());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::AccountSettings>() != nullptr; }, 1000))
        << "the account button opens the account settings";
    runFor(600);
    press(*current<qlm::popups::AccountSettings>()->actionBtn());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FacebookUpsell>() != nullptr; }, 1000))
        << "the settings' connect button asks for the social login";
}

TEST_F(AccountWiringEndToEnd, ACancelledSignInShowsNothingAndAFailedOneItsMessage) {
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    control("clearReceived", {});
    // The scripted outcome applies to the next login alone, so the second attempt below scripts
    // its own.
    _social->scriptNextLogin(rt::SocialExtension::LoginOutcome::Cancel);
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    runFor(1000);
    // The absence is checked after the clock has run, so that a message arriving late would still
    // be noticed. The second attempt then shows that a cancelled login leaves the offer usable.
    EXPECT_EQ(current<qlm::popups::LoadingMessagePopup>(), nullptr);
    EXPECT_TRUE(user().socialId.empty());

    _social->scriptNextLogin(rt::SocialExtension::LoginOutcome::Failure, "the network is down");
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::LoadingMessagePopup>() != nullptr; }, 1000))
        << "no message of the failure";
    auto* message = current<qlm::popups::LoadingMessagePopup>();
    EXPECT_EQ(message->titleTxt()->text(),
              tarnwick::utils::Localization::instance().getString("FACEBOOK_LOGIN_ERROR"));
    EXPECT_EQ(message->messageTxt()->text(), "the network is down");
    EXPECT_TRUE(user().socialId.empty());
    // The device player's sign-in was cleared from the log at the start, so 0 means that neither
    // attempt got as far as the game server.
    EXPECT_EQ(count("login"), 0);
}

TEST_F(AccountWiringEndToEnd, WithoutTheExtensionOrATestTokenTheSignInShowsTheError) {
    // useTheStandIns is left out on purpose here: the environment gets no social extension from
    // this fixture, and the press must end in a message instead of a wait without end.
    ASSERT_NO_FATAL_FAILURE(playTheFirstSceneWithoutTheTutorial(600));
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::LoadingMessagePopup>() != nullptr; }, 1000))
        << "a build without the extension and without a test token asked the platform";
    EXPECT_TRUE(_root->accounts().accessToken().empty());
}

// ------------------------------------------------------------------ conflicting accounts

struct ConflictRow {
    // Becomes the last part of the case's name, so it must be unique among the rows and made of
    // letters, digits or underscores, as googletest demands.
    const char* name;
    const char* button;    // the conflict popup's button pressed
    bool refuse;           // the platform's answer is stale by the time of the choice
    const char* signedIn;  // the login path stored afterwards ("" : as before)
    bool bound;            // this device's game holds the social account afterwards
    bool reloaded;         // the game started again on the social account's own game
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConflictRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const ConflictRow& row, std::ostream* os) {
    *os << row.name;
}

class ConflictingAccountsEndToEnd : public AccountWiringEndToEnd,
                                    public ::testing::WithParamInterface<ConflictRow> {};

// Two players exist on the server: Ben's owner from another device, and this device's new player,
// who then tries to connect Ben too. The conflict popup opens and the row says which button is
// pressed and what must be true afterwards.
TEST_P(ConflictingAccountsEndToEnd, EachChoiceDoesWhatItSays) {
    const auto& row = GetParam();
    // Has to come first: it runs and stops a root of its own, and the device player's session
    // started below must be the one left running.
    double theirs = socialPlayerElsewhere(DevServices::TEST_USER_BEN);
    ASSERT_NE(theirs, 0);
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    double mine = user().userId;
    std::string pathBefore = signedIn();
    ASSERT_NO_FATAL_FAILURE(nextSocialLogin(DevServices::TEST_USER_BEN));
    ASSERT_NO_FATAL_FAILURE(connectFromTheGame());
    ASSERT_TRUE(runUntil([&] { return current<ConflictingAccountsPopup>() != nullptr; }))
        << "the conflict popup never opened";
    auto* popup = current<ConflictingAccountsPopup>();
    // The popup must show the other player's balance, so it is compared with the server's state
    // for theirs and not with the running user.
    EXPECT_EQ(popup->text("FacebookRose_txt")->text(),
              std::to_string(control("userState", {theirs}).get("premiumCurrency").toInt()));
    if (row.refuse) {
        // Asked again about another social account: the platform's earlier answer no longer stands.
        auto login =
            http("POST", "/dev/social/login",
                 nlohmann::json{{"userId", DevServices::TEST_USER_CLEO}, {"permissions", "public_profile"}}
                     .dump());
        std::string token = nlohmann::json::parse(login.second, nullptr, false).value("accessToken", "");
        ASSERT_FALSE(token.empty()) << "fixture: no token for the other social user: " << login.second;
        // The popup still asks about Ben while this question is about Cleo. Once it is answered,
        // the platform's standing answer is Cleo's, and choosing this device's game for Ben is
        // turned down: no login is sent and no social id is set.
        std::optional<rt::Value> answer;
        halcyra::platform::P2::instance().isThisSocialAvailableOnThisAccount(
            token, [&](const rt::Value& r) { answer = r; });
        ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 1000));
        ASSERT_TRUE(answer->get("data").get("isSocialAvailable").toBool())
            << "fixture: the other one is free";
    }
    runFor(600);
    // Cleared directly before the press, so that the login count at the end belongs to the choice
    // alone.
    control("clearReceived", {});
    press(*popup->button(row.button));
    runFor(3000);

    // An empty string in the row means unchanged. For "Closed" the first character is the
    // terminator, so the path noted before the connection is expected; for "ThisDevicesGame" it is
    // "facebook".
    EXPECT_EQ(signedIn(), *row.signedIn ? std::string(row.signedIn) : pathBefore);
    // The reloaded row ends here, because the checks below are about this device's game going on.
    // Its user would be theirs and not mine, and its social id would be set although bound is
    // false.
    if (row.reloaded) {
        ASSERT_TRUE(runUntil([&] {
            auto* u = qlm::model::UserManager::instance().user();
            return u && u->userId == theirs;
        })) << "the reload never reached the social account's game";
        EXPECT_EQ(user().socialId, DevServices::TEST_USER_BEN);
        return;
    }
    // Fatal, because the user() calls that follow dereference the pointer.
    ASSERT_NE(qlm::model::UserManager::instance().user(), nullptr) << "the running game was dropped";
    EXPECT_EQ(user().userId, mine) << "this device's game goes on";
    EXPECT_EQ(user().socialId, row.bound ? std::string(DevServices::TEST_USER_BEN) : std::string());
    // One login is the attachment's. "ThisDevicesGame" expects 1; "ThisDevicesGameRefused" and
    // "Closed" expect 0.
    EXPECT_EQ(count("login"), row.bound ? 1 : 0);
}

// The generator at the end names each case after its row, for example
// Choices/ConflictingAccountsEndToEnd.EachChoiceDoesWhatItSays/Closed.
INSTANTIATE_TEST_SUITE_P(
    Choices, ConflictingAccountsEndToEnd,
    ::testing::Values(ConflictRow{"TheSocialAccountsGame", "Facebook_btn", false, "facebook", false, true},
                      ConflictRow{"ThisDevicesGame", "ThisDevice_btn", false, "facebook", true, false},
                      ConflictRow{"ThisDevicesGameRefused", "ThisDevice_btn", true, "", false, false},
                      ConflictRow{"Closed", "CloseBtn", false, "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ push notifications

TEST_F(AccountWiringEndToEnd, PushStartsOncePerProcessAndRegistersTheBareToken) {
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    // Fatal, since the lines below index the first start. Starting a device player has to be
    // enough to start push, without a further call.
    ASSERT_EQ(_push->starts().size(), 1u);
    EXPECT_TRUE(_push->starts()[0].manual);
    EXPECT_FALSE(_push->starts()[0].showInForeground);
    EXPECT_EQ(_push->starts()[0].senderId, qlm::AccountWiring::PUSH_SENDER_ID);
    // Asks the server anew each time, which is what lets the waits below see a registration that
    // arrives later.
    auto registered = [&] {
        return nlohmann::json::parse(http("GET", "/control/platform/push-tokens").second);
    };
    ASSERT_TRUE(runUntil([&] { return registered().size() == 1; }, 1000))
        << "the token never reached the platform";
    std::string bare = rt::PushNotifications::cleanToken(_push->lastToken());
    ASSERT_NE(bare, _push->lastToken()) << "fixture: the stand-in gives a token with brackets and blanks";
    // The server lists a digest and not the token itself, so the expected token is put through the
    // same digest function.
    EXPECT_EQ(registered()[0]["tokenDigest"], qlmserver::game::digest(bare));
    EXPECT_EQ(registered()[0]["platform"], "ANDROID");

    // A token reported later with brackets and spaces is registered as the bare run of characters.
    _root->accounts().onTokenRegistered("<0a1b 2c3d >");
    ASSERT_TRUE(runUntil(
        [&] { return registered()[0]["tokenDigest"] == qlmserver::game::digest("0a1b2c3d"); }, 1000));

    // A second platform login in this process starts nothing.
    _root->restart();
    // The restart rebuilds the game within the same process, and the login handler is then called
    // directly. pushInit() still being true afterwards is what keeps the start count at 1.
    _root->handlePlatformLogin();
    runFor(1000);
    EXPECT_EQ(_push->starts().size(), 1u);
    EXPECT_TRUE(_root->accounts().pushInit());
}

// ------------------------------------------------------------------ the game bar's requests

TEST_F(AccountWiringEndToEnd, TheGameBarsRequestsAreIgnoredWhileTheGameCannotShowThem) {
    // Sends the request from the platform object, where the game bar's requests come in, so the
    // root's listeners are part of what is checked.
    auto raise = [](const char* type) {
        halcyra::platform::P2::instance().platform()->dispatchEventWith(type);
    };
    ASSERT_NO_FATAL_FAILURE(newDevicePlayer());
    // In the tutorial's first scene.
    raise("addRoses");
    raise("freeGifts");
    runFor(200);
    // The flags are checked beside the popup: a request that was ignored but left its flag set
    // would look like a screen still open.
    EXPECT_FALSE(_root->rosesPopupIsShown());
    EXPECT_FALSE(_root->giftPopupIsShown());
    EXPECT_EQ(current<qlm::popups::BuyRosePopup>(), nullptr);
}

// Runs both requests through the same four situations in one town. The order matters: the first
// two must leave nothing behind, the third opens the screen, and the fourth needs it open and
// closes it for the next request.
TEST_F(AccountWiringEndToEnd, EachConditionThatIgnoresAGameBarRequestInTheTown) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    runFor(1000);
    auto& popups = qlm::ui::QLMPopupManager::instance();
    using tarnwick::loading::AssetKeys;
    using tarnwick::ui::UiLibraries;
    struct Request {
        const char* type;
        std::string_view library;
        std::function<bool()> shown;
        std::function<bool()> flag;
    };
    const Request requests[] = {
        {"addRoses", AssetKeys::SHOP_UI, [&] { return current<qlm::popups::BuyRosePopup>() != nullptr; },
         [&] { return _root->rosesPopupIsShown(); }},
        {"freeGifts", AssetKeys::ISO_HUD, [&] { return current<qlm::popups::FriendsPopup>() != nullptr; },
         [&] { return _root->giftPopupIsShown(); }},
    };
    auto raise = [](const char* type) {
        halcyra::platform::P2::instance().platform()->dispatchEventWith(type);
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.type);
        ASSERT_NE(UiLibraries::library(r.library), nullptr) << "fixture: the town has the screen's library";
        {
            SCOPED_TRACE("its library is not loaded");
            // The local copy keeps the library while its entry is set to null. It is put back
            // before the check, because the later situations need it.
            auto library = UiLibraries::library(r.library);
            UiLibraries::setLibrary(std::string(r.library), nullptr);
            raise(r.type);
            runFor(200);
            UiLibraries::setLibrary(std::string(r.library), library);
            EXPECT_FALSE(r.shown());
        }
        {
            SCOPED_TRACE("behind the loading screen");
            QLMStage::loadingScreen()->start("iso");
            raise(r.type);
            runFor(200);
            QLMStage::loadingScreen()->endLoadingScreen();
            // The check comes after the loading screen has ended and more time has passed, so a
            // request merely put off until then would be caught as well.
            runFor(200);
            EXPECT_FALSE(r.shown());
        }
        {
            SCOPED_TRACE("nothing in the way");
            raise(r.type);
            ASSERT_TRUE(runUntil([&] { return r.shown(); }, 1000)) << "the request's screen never opened";
            EXPECT_TRUE(r.flag());
        }
        {
            SCOPED_TRACE("its screen is open");
            // The popup in front is remembered, so that a second request replacing it with another
            // of the same class would be noticed. The queue count of 0 rules out one waiting
            // behind it.
            auto* open = popups.currentPopup().get();
            raise(r.type);
            runFor(600);
            EXPECT_EQ(popups.currentPopup().get(), open);
            EXPECT_FALSE(open->closed());
            EXPECT_EQ(popups.numPopups(), 0);
            open->close();
            runFor(600);
            // A flag left set would make later requests look as if their screen were still open.
            EXPECT_FALSE(r.flag()) << "the close frees the request";
        }
    }
}

}  // namespace
}  // namespace qlmtest

// The account screens against the local server's platform link: a first start plays without an
// account and comes back to the same device account after a social sign-out; the sign-in shows the
// server's refusals and stores the address on success; the creation checks each field with the
// server and maps a refused creation back; the reset meets the server's rate limit and the password
// change checks the current password; a conflicting social login shows the other account.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "dev/DevServices.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/BasicUser.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/AccountSettings.h"
#include "qlm/popups/ChangePassword.h"
#include "qlm/popups/ConflictingAccountsPopup.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/HalcyraAccountCreation.h"
#include "qlm/popups/HalcyraAccountLogin.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/popups/ResetPassword.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/io/LocalStorage.h"
#include "server/LinkHeaders.h"
#include "server/platform/PlatformServerFixture.h"
#include "support/CompiledContent.h"
#include "support/StageTaps.h"
#include "support/TempFolder.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using halcyra::platform::P2;
using qlm::ui::QLMPopupManager;
using qlmserver::dev::DevServices;

// The first id is stored as this device's guid before each test. The second serves as another
// player's device in the conflict test.
constexpr const char* DEVICE = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
constexpr const char* OTHER_DEVICE = "99887766554433221100ffeeddccbbaa";

// Shows the popups on a stage while their calls go to the local platform server. Time passes only
// when a test asks for it: settle() turns network, ticker and stage together, seconds() the stage
// alone. Events the popups announce gather in heard, and what they save is read back from a
// storage file in a temporary folder.
class AccountScreensEndToEndTest : public PlatformServerFixture {
protected:
    void SetUp() override {
        PlatformServerFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before anything is built on top of it.
        if (HasFatalFailure()) return;
        // Skipping leaves layer null, and TearDown still runs afterwards; that is why it checks
        // layer before it disposes of the popup manager.
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        loader = compiledLibrary("art/ui/LoadingScreen_atf.zip");
        tarnwick::ui::UiLibraries::setLibrary(std::string(QLMPopupManager::LOADER_LIBRARY), loader);
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              compiledLibrary("art/ui/GenericPopup_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI", compiledLibrary("art/ui/GenericUI_atf.zip"));
        pugi::xml_document strings;
        strings.load_string(compiledFile("xml/en-us/strings.xml").c_str());
        // l10n() reads these same strings, so the tests compare popup texts by key and do not
        // depend on the wording.
        tarnwick::utils::Localization::instance().loadXML(strings);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
        storage = std::make_unique<rt::LocalStorage>(folder.path() / "storage.json");
        // The device id is fixed and written out before any popup exists, so the tests know which
        // id the popups will find in storage.
        storage->set("quillmereState", "guid", DEVICE);
        storage->flush();
    }
    void TearDown() override {
        // The order matters. The handlers write into this fixture, so their subscriptions go
        // first, then the remote object they listened to, then the popups and the stage's
        // children. The base comes last because the remote object was built on its http.
        subs.clear();
        _game.reset();
        if (layer) QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        PlatformServerFixture::TearDown();
    }

    std::string l10n(const char* key) { return tarnwick::utils::Localization::instance().getString(key); }
    // The network, the retry clock and the stage move on until `done` holds (bounded).
    bool settle(const std::function<bool()>& done) {
        // The condition is asked before each round, so one that already holds costs no step. Each
        // round also moves the stage by 0.01 s, so animations run on while an answer is awaited.
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && !done(); ++i) {
            http->wait(5);
            http->poll();
            ticker.advance(0);
            stage.advanceFrame(0.01, nullptr);
        }
        // Asked once more, so that an answer from the last round still counts. Running out of
        // rounds returns false instead of hanging.
        return done();
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest step: 0.29 * 100 is slightly under 29 in floating point
        // and would be cut to 28. The network is not polled here, so use settle() when an answer
        // is needed.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // This is also true before a call has been sent, so it only means something after the tap or
    // the field change that sends one.
    bool answered() { return p2().platform()->remoteObject()->pendingCalls() == 0; }
    // Gives the popup half a second to open before a test touches it, and returns the same pointer
    // so that building and showing fit in one expression.
    template <class Popup>
    std::shared_ptr<Popup> show(std::shared_ptr<Popup> popup) {
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    void listen(rt::EventDispatcher& target, std::initializer_list<std::string_view> types) {
        // The handler keeps the string_view and not a copy, so the types must be constants that
        // outlive the subscription. heard receives its own string. The subscriptions last until
        // TearDown clears subs.
        for (auto type : types)
            subs += target.addEventListener(type, [this, type](rt::Event&) { heard.emplace_back(type); });
    }
    // Taps the button where it shows on the stage, as a player would.
    void tap(qlm::ui::QLMButton& b) {
        // A missing asset ends only this helper: the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(b.asset());
        taps.tapCentreOf(*b.asset());
    }
    // The popups check a field when it loses focus, so the text has to be in place before
    // clearFocus(). Where no check is wanted yet, the tests call setText() alone.
    static void leave(rt::TextInput& input, const std::string& text) {
        input.setFocus();
        input.setText(text);
        input.clearFocus();
    }
    std::optional<std::string> stored(const char* key) const {
        // Opens the file anew instead of asking the storage object, so only what was really
        // written to disk counts. A missing value and one that is not a string both come back as
        // nullopt.
        rt::LocalStorage disk(folder.path() / "storage.json");
        auto v = disk.get("quillmereState", key);
        return v && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
    }
    // A platform call made directly: "ok" or its error codes.
    std::string direct(const std::function<void(P2::ErrorsCallback)>& send) {
        std::optional<std::string> got;
        send([&](const std::optional<std::vector<rt::Value>>& errors) {
            std::string out;
            for (auto& e : errors.value_or(std::vector<rt::Value>{}))
                out += (out.empty() ? "" : ",") + e.get("error").toString();
            // No list at all means success. Two errors A and B give "A,B", and a list that is
            // present but empty gives "", which does not pass for "ok".
            got = errors ? out : "ok";
        });
        return await(got, "platform call");
    }
    // For calls that answer with a plain value: its data comes back as text, "true" or "false".
    // The password reset answers in the same shape and is read through here too.
    std::string availability(const std::function<void(P2::RawCallback)>& send) {
        std::optional<std::string> got;
        send([&](const rt::Value& r) { got = r.get("data").toString(); });
        return await(got, "availability");
    }
    // A call of the game server (one remote object, one client id): its answer, or the fault code as
    // "fault <code>".
    rt::Value game(const std::string& operation, std::vector<rt::Value> args = {}) {
        // Built on the first call and reused after that, so the two listeners are added once and
        // each answer is stored once.
        if (!_game) {
            _game = std::make_unique<rt::RemoteObject>("qlmService",
                                                       std::vector<std::string>{"login", "getBasicUserInfo"});
            auto set = std::make_shared<rt::ChannelSet>(*http);
            set->addChannel("qlm-amf", "http://" + host() + "/qlm-service/amf");
            _game->setChannelSet(set);
            subs += _game->addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
                _gameAnswer = static_cast<rt::ResultEvent&>(e).result();
            });
            // Faults land in the same slot as results, so a refused call ends the wait at once and
            // shows its code in the failed comparison.
            subs += _game->addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
                _gameAnswer = rt::Value("fault " + static_cast<rt::FaultEvent&>(e).fault().faultCode);
            });
        }
        // Without this the wait below would be satisfied by the answer to the previous call.
        _gameAnswer.reset();
        _game->getOperation(operation)->send(std::move(args), qlmtest::linkHeaders());
        return await(_gameAnswer, operation.c_str());
    }
    // The game server's login with the platform session just made: the player's record.
    qlm::persist::RemoteUser enterTheGame() {
        EXPECT_TRUE(p2().session());
        rt::Value answer = game("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
        EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(answer), "NONE") << answer.toString();
        return rt::fromValue<qlm::persist::RemoteUser>(answer.get("data"));
    }
    // The first-time choice's "play", until it announces the way on.
    void playWithoutAnAccount() {
        auto first = show(std::make_shared<qlm::popups::FirstTimeSelectionPopup>(loader, *storage));
        // This helper runs twice in one test. An event left from the first run would end the wait
        // before the second choice had gone on.
        heard.clear();
        listen(*first, {qlm::popups::FirstTimeSelectionPopup::NO_FACEBOOK});
        tap(*first->playBtn());
        ASSERT_TRUE(settle([&] { return !heard.empty(); })) << "the first-time choice never went on";
        EXPECT_EQ(heard, std::vector<std::string>{"NO_FACEBOOK"});
        // Lets the popup finish closing; the callers go on to expect that no popup is current.
        seconds(0.5);
    }

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage, nullptr, 0.01};
    // Touches and taps both hold the stage, so they are declared after it. The function given to
    // taps moves the stage on by one frame.
    rt::test::StageTaps taps{stage, touch, [this] { stage.advanceFrame(0.01, nullptr); }};
    std::shared_ptr<rt::anim::Library> loader;
    std::shared_ptr<rt::Sprite> layer;
    TempFolder folder;
    // Declared after folder, so it is destroyed before the folder that holds its file.
    std::unique_ptr<rt::LocalStorage> storage;
    std::vector<std::string> heard;
    rt::SubscriptionBag subs;
    std::unique_ptr<rt::RemoteObject> _game;
    std::optional<rt::Value> _gameAnswer;
};

TEST_F(AccountScreensEndToEndTest, AFirstStartPlaysWithoutAnAccountAndFindsItAgainAfterASocialSignOut) {
    playWithoutAnAccount();
    ASSERT_TRUE(p2().userData());
    // The number every later sign-in is measured against: a different one would mean that a second
    // account had been made for the same device.
    uint32_t account = p2().userData()->userId;
    EXPECT_EQ(stored("signedIn"), "noFacebook");
    EXPECT_EQ(stored("email"), DEVICE);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);

    // The device id went into all four places: e-mail, user name, password and device.
    newClient();
    // The name being taken proves the user name; the login on the next line proves e-mail and
    // password.
    EXPECT_EQ(availability([&](auto cb) { p2().isUsernameAvailable(DEVICE, cb); }), "false");
    EXPECT_EQ(direct([&](auto cb) { p2().loginEmailAndPassword(DEVICE, DEVICE, DEVICE, cb); }), "ok");
    // A restart signs in from storage by e-mail and device.
    newClient();
    // The arguments are read back from the file, so this also proves that what was stored is
    // enough to sign in.
    ASSERT_EQ(direct([&](auto cb) { p2().loginEmailAndDevice(*stored("email"), *stored("guid"), cb); }),
              "ok");
    EXPECT_EQ(p2().userData()->userId, account);

    // Bound to the social test user, then signed out from the account options.
    p2().setDeviceIdSource([] { return std::string(DEVICE); });
    p2().setAccessToken(socialToken(DevServices::TEST_USER_BEN));
    ASSERT_EQ(direct([&](auto cb) { p2().loginSocial(cb, true); }), "ok");
    ASSERT_EQ(p2().userData()->socialId, DevServices::TEST_USER_BEN);
    // No game login runs in this test, so the model's user is made by hand, with only the social
    // id filled in.
    qlm::model::User user;
    user.socialId = p2().userData()->socialId;
    qlm::model::UserManager::instance().setUser(user);
    int restarts = 0;
    qlm::popups::AccountSettings::Root root;
    // Stands in for the application's restart: it counts the request and takes the popups down.
    // The manager therefore needs init() again before the next popup is shown.
    root.restart = [&] {
        ++restarts;
        QLMPopupManager::instance().dispose();
    };
    auto options = show(std::make_shared<qlm::popups::AccountSettings>(*storage, root));
    ASSERT_TRUE(options->signsOut());
    tap(*options->actionBtn());
    seconds(0.5);
    EXPECT_EQ(restarts, 1);
    // Signing out removes only the mark of being signed in. The guid and the address stay, and the
    // guid is what leads back to the same account below.
    EXPECT_EQ(stored("signedIn"), std::nullopt);
    EXPECT_EQ(stored("guid"), DEVICE);
    EXPECT_EQ(stored("email"), DEVICE);

    // Playing again without an account finds the device's account instead of failing on it.
    newClient();
    QLMPopupManager::instance().init(layer);
    // The names derived from this device id are already taken, so a plain creation could not
    // succeed here. The same userId shows that the existing account was entered.
    playWithoutAnAccount();
    ASSERT_TRUE(p2().userData());
    EXPECT_EQ(p2().userData()->userId, account);
    EXPECT_EQ(stored("signedIn"), "noFacebook");
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

TEST_F(AccountScreensEndToEndTest, SignInShowsTheServersRefusalsAndStoresTheAddressOnSuccess) {
    ASSERT_EQ(
        direct([&](auto cb) { p2().createAccount("ada@example.com", "ada", "correct-horse", DEVICE, cb); }),
        "ok");
    // A new client, so that the sign-in does not lean on the session createAccount opened.
    newClient();
    auto popup = show(std::make_shared<qlm::popups::HalcyraAccountLogin>(loader, *storage));
    listen(*popup, {qlm::popups::HalcyraAccountLogin::SIGN_IN});
    struct Case {
        const char* email;
        const char* password;
        const char* statusKey;  // none: the sign-in succeeds
    };
    // All cases run on one popup, so the success has to be last: it closes the popup and fills
    // heard, which the refusals expect to be empty.
    const Case cases[] = {{"ada@example.com", "wrong-horse", "LOGIN_INCORRECT_PASSWORD"},
                          {"zed@example.com", "correct-horse", "LOGIN_INCORRECT_EMAIL"},
                          {"ada@example.com", "correct-horse", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        popup->emailInput()->setText(c.email);
        popup->passwordInput()->setText(c.password);
        tap(*popup->button("SignIn_btn"));
        ASSERT_TRUE(settle([&] { return answered(); }));
        seconds(0.5);
        // A refusal shows its text and leaves everything else alone: no event, nothing stored, and
        // the popup still open for the next case.
        if (c.statusKey) {
            EXPECT_EQ(popup->statusTxt()->text(), l10n(c.statusKey));
            EXPECT_TRUE(heard.empty());
            EXPECT_EQ(stored("signedIn"), std::nullopt);
            continue;
        }
        EXPECT_EQ(heard, std::vector<std::string>{"SIGN_IN"});
        EXPECT_EQ(stored("signedIn"), "noFacebook");
        EXPECT_EQ(stored("email"), "ada@example.com");
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
    // The password went out with the creation and with two of the sign-ins, and no traced line may
    // contain it.
    for (const auto& line : traced) EXPECT_EQ(line.find("correct-horse"), std::string::npos) << line;
}

TEST_F(AccountScreensEndToEndTest, CreationChecksEachFieldWithTheServerAndMapsItsRefusalBack) {
    using qlm::popups::HalcyraAccountCreation;
    // The name is "adaline" because the popup turns down three letters as too short, as "bob"
    // shows below. A shorter name would never get as far as the answer that it is taken.
    ASSERT_EQ(direct([&](auto cb) {
                  p2().createAccount("ada@example.com", "adaline", "correct-horse", DEVICE, cb);
              }),
              "ok");
    newClient();
    auto popup = show(std::make_shared<HalcyraAccountCreation>(loader, *storage));
    listen(*popup, {HalcyraAccountCreation::FINISH});
    // What a field shows: "mark", its message, or "" when neither.
    auto shown = [](const HalcyraAccountCreation::Field& f) -> std::string {
        // The mark wins over the message, and either may be null because not every field need have
        // both.
        if (f.mark && f.mark->visible()) return "mark";
        if (f.message && f.message->visible()) return f.message->text();
        return "";
    };
    struct Step {
        const char* field;
        const char* text;
        const char* shows;  // "mark" or a message key
    };
    // The steps build on each other in one popup. Each field ends on a value that is accepted,
    // which is what enables the finish button afterwards. The first step differs from the existing
    // address only in capitals and must still count as taken.
    const Step steps[] = {{"email", "ADA@example.com", "ACCOUNT_ALREADY_USED"},
                          {"email", "not an address", "ACCOUNT_INVALID_EMAIL"},
                          {"email", "bo@example.com", "mark"},
                          {"username", "adaline", "ACCOUNT_ALREADY_USED"},
                          {"username", "bob", "ACCOUNT_USERNAME_TOO_SHORT"},
                          {"username", "bobby", "mark"},
                          {"password", "pass-word-1", "mark"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.text);
        std::string field = s.field;
        // The repeat is filled in first, so that both entries already match when leaving the
        // password field starts the check.
        if (field == "password") popup->reenterInput()->setText(s.text);
        auto& input = field == "email"      ? *popup->emailInput()
                      : field == "username" ? *popup->usernameInput()
                                            : *popup->passwordInput();
        leave(input, s.text);
        // A step that sends no call passes this wait at once.
        ASSERT_TRUE(settle([&] { return answered(); }));
        const auto& f = field == "email"      ? popup->emailField()
                        : field == "username" ? popup->usernameField()
                                              : popup->passwordField();
        EXPECT_EQ(shown(f), std::string(s.shows) == "mark" ? "mark" : l10n(s.shows));
    }
    ASSERT_FALSE(popup->finishBtn()->disabled());

    // Someone takes the address before the player finishes: the server's refusal lands on its field.
    ASSERT_EQ(
        direct([&](auto cb) { p2().createAccount("bo@example.com", "bobcat", "pass-word-9", DEVICE, cb); }),
        "ok");
    // The address still carries the mark from its earlier check, so the button is enabled and only
    // the creation itself can discover that the address is gone.
    tap(*popup->finishBtn());
    ASSERT_TRUE(settle([&] { return answered(); }));
    EXPECT_EQ(shown(popup->emailField()), l10n("ACCOUNT_ALREADY_USED"));
    EXPECT_TRUE(heard.empty());
    // Nothing may be stored for an account that was not created, or the next start would try to
    // sign in with it.
    EXPECT_EQ(stored("signedIn"), std::nullopt);

    leave(*popup->emailInput(), "cy@example.com");
    ASSERT_TRUE(settle([&] { return answered(); }));
    leave(*popup->passwordInput(), "pass-word-1");
    ASSERT_FALSE(popup->finishBtn()->disabled());
    tap(*popup->finishBtn());
    // Waits for the event and not for answered(), because the event is what tells that the whole
    // creation is through.
    ASSERT_TRUE(settle([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"FINISH"});
    EXPECT_EQ(stored("signedIn"), "noFacebook");
    EXPECT_EQ(stored("email"), "cy@example.com");
    // Signing in from a new client proves that the account exists on the server with the typed
    // password, beyond what the popup shows.
    newClient();
    EXPECT_EQ(
        direct([&](auto cb) { p2().loginEmailAndPassword("cy@example.com", "pass-word-1", DEVICE, cb); }),
        "ok");
}

TEST_F(AccountScreensEndToEndTest, TheResetMeetsTheServersLimitAndTheChangeChecksTheCurrentPassword) {
    ASSERT_EQ(
        direct([&](auto cb) { p2().createAccount("ada@example.com", "ada", "correct-horse", DEVICE, cb); }),
        "ok");
    // One full reset through the popup, from typing the address to the answer. It returns the
    // popup so that the caller can read its error text.
    auto reset = [&] {
        auto popup = show(std::make_shared<qlm::popups::ResetPassword>(loader));
        leave(*popup->emailInput(), "ada@example.com");
        tap(*popup->resetBtn());
        // The overlay covers the popup while the call is open, so it must be there right after the
        // tap and gone once the answer is in.
        EXPECT_NE(popup->overlay(), nullptr);
        EXPECT_TRUE(settle([&] { return answered() && !popup->overlay(); }));
        seconds(0.6);
        return popup;
    };
    auto first = reset();
    // After a success the reset popup has given way to a notice. The cast gives null if any other
    // popup is current, so the assertion below covers both.
    auto notice = std::dynamic_pointer_cast<qlm::popups::LoadingMessagePopup>(
        QLMPopupManager::instance().currentPopup());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->titleTxt()->text(), l10n("RESET_SUCCESSFUL_TITLE"));
    notice->close();
    seconds(0.6);
    // The popup's reset was the first and these two make three, all accepted. The fourth, sent
    // through the popup again, meets the limit.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(availability([&](auto cb) { p2().resetPassword("ada@example.com", "qlm", cb); }), "true");
    auto limited = reset();
    EXPECT_EQ(limited->errorTxt()->text(), l10n("RESET_TO_MANY_TIMES"));
    // Unlike after a success, the same popup stays current, so the player can read why the reset
    // was refused.
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), limited);
    limited->close();
    seconds(0.6);

    // The change applies to the account that is signed in, so a session is needed before the popup
    // opens.
    ASSERT_EQ(
        direct([&](auto cb) { p2().loginEmailAndPassword("ada@example.com", "correct-horse", DEVICE, cb); }),
        "ok");
    auto change = show(std::make_shared<qlm::popups::ChangePassword>(loader));
    // Leaving the field is enough to have the password checked by the server. The finish button
    // stays disabled while the answer is no.
    leave(*change->currentInput(), "wrong-horse");
    ASSERT_TRUE(settle([&] { return answered(); }));
    EXPECT_TRUE(change->wrongTxt()->visible());
    EXPECT_TRUE(change->finishBtn()->disabled());
    leave(*change->currentInput(), "correct-horse");
    // Waits for the mark as well, since having no call pending does not by itself say that the
    // check turned out well.
    ASSERT_TRUE(settle([&] { return answered() && change->currentMark()->visible(); }));
    EXPECT_FALSE(change->wrongTxt()->visible());
    // The repeat goes in before the new password is left, for the same reason as in the account
    // creation.
    change->reenterInput()->setText("battery-staple");
    leave(*change->newInput(), "battery-staple");
    ASSERT_FALSE(change->finishBtn()->disabled());
    tap(*change->finishBtn());
    ASSERT_TRUE(settle([&] { return answered() && change->closed(); }));
    seconds(0.6);
    // Only a fresh sign-in shows that the server took the new password; the popup closing would
    // not prove it.
    newClient();
    EXPECT_EQ(
        direct([&](auto cb) { p2().loginEmailAndPassword("ada@example.com", "battery-staple", DEVICE, cb); }),
        "ok");
    for (const auto& line : traced) EXPECT_EQ(line.find("battery-staple"), std::string::npos) << line;
}

TEST_F(AccountScreensEndToEndTest, AConflictShowsTheOtherAccountOfTheSocialLogin) {
    pugi::xml_document scenes;
    ASSERT_TRUE(scenes.load_string(compiledFile("xml/scenes.xml").c_str()));
    qlm::data::SceneLibrary::instance().loadSceneXml(scenes);
    // The social test user plays on another device.
    ASSERT_EQ(direct([&](auto cb) {
                  p2().createAccount("bo@example.com", "bobby", "pass-word-1", OTHER_DEVICE, cb);
              }),
              "ok");
    p2().setDeviceIdSource([] { return std::string(OTHER_DEVICE); });
    std::string token = socialToken(DevServices::TEST_USER_BEN);
    p2().setAccessToken(token);
    ASSERT_EQ(direct([&](auto cb) { p2().loginSocial(cb, true); }), "ok");
    // Two ids for the same player: this one comes from the platform, the next from the game
    // server. Entering the game also creates the record that is asked for later.
    uint32_t theirs = p2().userData()->userId;
    double theirGame = enterTheGame().id;

    // This device's account connects the same social user.
    newClient();
    // Uses the device id in all four places, as playing without an account does.
    ASSERT_EQ(direct([&](auto cb) { p2().createAccount(DEVICE, DEVICE, DEVICE, DEVICE, cb); }), "ok");
    auto mine = enterTheGame();
    qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(mine));
    std::optional<rt::Value> free;
    p2().isThisSocialAvailableOnThisAccount(token, [&](const rt::Value& r) { free = r.get("data"); });
    ASSERT_TRUE(pollUntil([&] { return free.has_value(); }));
    // The refusal names the platform id of the account that holds the social login, and that id is
    // what the next query is made with.
    EXPECT_FALSE(free->get("isSocialAvailable").toBool());
    ASSERT_EQ(free->get("userId").toNumber(), theirs);

    rt::Value answer = game("getBasicUserInfo", {free->get("userId")});
    ASSERT_EQ(qlm::services::DatabaseService::errorCodeOf(answer), "NONE") << answer.toString();
    auto other = rt::fromValue<qlm::persist::BasicUser>(answer.get("data"));
    // Asked with the platform id, the server answers with the game's own id, so it is compared
    // with theirGame and not with theirs.
    EXPECT_EQ(other.userId, theirGame);
    EXPECT_NE(other.userId, mine.id);
    auto popup = show(std::make_shared<qlm::popups::ConflictingAccountsPopup>(other));
    EXPECT_EQ(popup->text("ThisDeviceRose_txt")->text(), std::to_string(mine.premiumCurrency));
    EXPECT_EQ(popup->text("FacebookRose_txt")->text(), std::to_string(other.premiumCurrency));
    // Both accounts have only just entered the game, so their levels must read the same.
    EXPECT_EQ(popup->text("FacebookLvl_txt")->text(), popup->text("ThisDeviceLvl_txt")->text());

    // Anyone else's summary stays private.
    newClient();
    ASSERT_EQ(
        direct([&](auto cb) { p2().createAccount("cy@example.com", "cyrus", "pass-word-2", DEVICE, cb); }),
        "ok");
    // The record is not needed, but the login is: the query below is then made as this third
    // player, who has no conflict with the account.
    enterTheGame();
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(game("getBasicUserInfo", {double(theirs)})),
              "WRONG_USER");
}

}  // namespace
}  // namespace qlmtest

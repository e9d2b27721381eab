// The console cheats on the player model and the fake game link: what each command changes, the
// server call it makes, and that commands of cheats that are gone do nothing.
#include <gtest/gtest.h>

#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/offers/IOfferHandler.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/analytics/MixPanelTracker.h"
#include "com/tarnwick/debug/Console.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/debug/UserCheats.h"
#include "qlm/events/UserEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/UserItem.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/amf/RecordType.h"
#include "runtime/services/RecordingAnalytics.h"
#include "support/ModelFixture.h"

namespace qlm::debug {
namespace {

using tarnwick::debug::Console;

// A provider with fixed readiness and a weight that can be changed, which is what the ordering and
// the weight command depend on. Its promo calls do nothing.
class Provider : public halcyra::platform::IOfferHandler {
public:
    Provider(std::string name, double weight, bool ready)
        : _name(std::move(name)), _weight(weight), _ready(ready) {}
    void initialize() override {}
    bool callForPromo() override { return false; }
    bool isPromoReady() const override { return _ready; }
    double weight() const override { return _weight; }
    void setWeight(double w) override { _weight = w; }
    std::string name() const override { return _name; }
    void launchPromo(const std::optional<std::string>&) override {}
    void badPromo(const std::string&) override {}
    std::string offerHandlerName() override { return "Provider"; }
    bool isShowing() const override { return false; }

private:
    std::string _name;
    double _weight;
    bool _ready;
};

// Runs console lines against a logged-in player and looks at three results: the model, the calls
// recorded by the fake remote, and the console's output.
class UserCheatsTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        login(fixturePlayer(150, 1000, 20, 30));
        Console::instance().init();
        Console::instance().setEnabled(true);
        levelUps = model::UserManager::instance().addEventListener(events::UserEvent::LEVEL_UP,
                                                                   [this](rt::Event&) { ++levelUpCount; });
    }
    void TearDown() override {
        // The level listener goes first, then the cheats, then the model beneath them, so nothing
        // fires into a part that is already gone.
        levelUps = {};
        cheats.reset();
        ModelFixture::TearDown();
    }
    void make(UserCheats::Neighbours n = {}) {
        // The new set is built while an old one still exists; the old one is destroyed only by the
        // assignment. Its destructor must therefore leave the commands the new set has just
        // registered.
        cheats = std::make_unique<UserCheats>(model::UserManager::instance(), std::move(n));
    }
    void run(const std::string& line) {
        // Forgets earlier calls, so afterwards the list holds only what this line sent.
        remote.sent.clear();
        Console::instance().runLine(line);
    }
    // Needs a logged-in player, as it dereferences the manager's user.
    model::User& user() { return *model::UserManager::instance().user(); }
    // Splits the console text at line breaks and drops lines from the front until n are left. Text
    // without a closing line break is not counted, and with fewer than n lines all of them are
    // returned.
    std::vector<std::string> lastLines(size_t n) const {
        std::string text = Console::instance().outputText();
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text.substr(start, nl - start));
        if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
        return lines;
    }

    std::unique_ptr<UserCheats> cheats;
    rt::Subscription levelUps;
    int levelUpCount = 0;
};

TEST_F(UserCheatsTest, FigureCommandsSetTheModelThenSendItsSixFigures) {
    make();
    auto& um = model::UserManager::instance();
    // The figures are functions so that they read the model after the command has run. Level 5
    // expects the xp of table level 4, because the table counts from zero and the player sees
    // levels from one.
    struct Row {
        const char* line;
        std::function<int()> figure;
        int wanted;
    } rows[] = {
        {"gold 777", [&] { return user().gameCurrency; }, 777},
        {"roses 55", [&] { return user().premiumCurrency; }, 55},
        {"energy 12", [&] { return user().energy(); }, 12},
        {"xp 160", [&] { return user().xp; }, 160},
        {"level 5", [&] { return user().xp; }, um.getXpForLevel(4)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        run(r.line);
        EXPECT_EQ(r.figure(), r.wanted);
        // Each command changes one figure but sends all six in a fixed order: xp, energy, gold,
        // roses, and the two mute flags.
        ASSERT_EQ(remote.sent.size(), 1u);
        const auto& sent = remote.sent[0];
        EXPECT_EQ(sent.name, "updateUser");
        ASSERT_EQ(sent.args.size(), 6u);
        EXPECT_EQ(sent.args[0].toNumber(), user().xp);
        EXPECT_EQ(sent.args[1].toNumber(), user().energy());
        EXPECT_EQ(sent.args[2].toNumber(), user().gameCurrency);
        EXPECT_EQ(sent.args[3].toNumber(), user().premiumCurrency);
        EXPECT_EQ(sent.args[4].toBool(), user().sfxMuted);
        EXPECT_EQ(sent.args[5].toBool(), user().musicMuted);
    }
    EXPECT_EQ(user().level(), 5) << "the level the player sees";
    // 160 xp is still within the first level, which ends at 200, so the jump from there to level 5
    // raises one event, not one for each level passed.
    EXPECT_EQ(levelUpCount, 1) << "only the rise to level 5 crossed a level";
    // Kept to show that the refused command leaves the xp alone and sends nothing.
    int xp = user().xp;
    run("level 0");
    EXPECT_EQ(user().xp, xp) << "no level below the first";
    EXPECT_TRUE(remote.sent.empty());
}

TEST_F(UserCheatsTest, AddMessagesAppendsFakeGiftAnswersWithoutAServerCall) {
    make();
    // Empties the store so that the count and the indexes below cover only the fake messages.
    data::MessageLibrary::instance().removeAllMessages();
    run("addMessages 3");
    EXPECT_TRUE(remote.sent.empty());
    const auto& messages = data::MessageLibrary::instance().messages();
    ASSERT_EQ(messages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& m = messages[static_cast<size_t>(i)];
        // Ids count up from 1000, while sender and item are the same in all of them.
        EXPECT_EQ(m.id, 1000 + i);
        EXPECT_EQ(m.type, "RGFTR");
        EXPECT_EQ(m.sender.displayName, messages[0].sender.displayName);
        // The message carries its item as a raw value, which has to convert back to an item
        // record.
        auto item = rt::fromValue<persist::RemoteItem>(m.data);
        EXPECT_EQ(item.id, 124123);
        EXPECT_EQ(item.displayName, "TEST TEST");
        EXPECT_EQ(item.internalId, "TEST");
        EXPECT_EQ(item.level, 9000);
    }
}

TEST_F(UserCheatsTest, ServerCommandsSendTheirOperation) {
    make();
    // The four item commands share one operation and differ in the item id they send; note that
    // gems gives Deed. The id for loadUser goes out as text, not as a number.
    struct Row {
        const char* line;
        const char* operation;
        std::vector<rt::Value> args;
    } rows[] = {
        {"multiplier 3", "cheatGiveItems", {"multiplierHint", 3}},
        {"swapper 1", "cheatGiveItems", {"swapperHint", 1}},
        {"bubble 2", "cheatGiveItems", {"bubbleHint", 2}},
        {"gems 4", "cheatGiveItems", {"Deed", 4}},
        {"cheatTime 10", "cheatTime", {600}},  // the server counts seconds
        {"saveUser", "saveUser", {}},
        {"loadUser 42", "loadUser", {"42"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        run(r.line);
        ASSERT_EQ(remote.sent.size(), 1u);
        EXPECT_EQ(remote.sent[0].name, r.operation);
        ASSERT_EQ(remote.sent[0].args.size(), r.args.size());
        // Arguments are compared as text, so it does not matter whether a number travels as an int
        // or a double.
        for (size_t i = 0; i < r.args.size(); ++i)
            EXPECT_EQ(remote.sent[0].args[i].toString(), r.args[i].toString());
        // Lets the pending answer be handled before the next row sends its call.
        settle();
    }
}

TEST_F(UserCheatsTest, GivenItemsReplaceTheHeldCount) {
    make();
    persist::UserItem answer;
    // The server's 9 differs from the 2 asked for, which proves that the model takes the answered
    // count and neither the request nor a sum.
    answer.quantity = 9;
    persist::RemoteItem item;
    item.internalId = "swapperHint";
    answer.item = item;
    // The answer must be in place before the command that calls for it.
    remote.answer("cheatGiveItems", qlmtest::FakeRemoteEndpoint::envelope("NONE", rt::toValue(answer)));
    run("swapper 2");
    settle();
    auto* held = user().getUserItemByName("swapperHint");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->quantity, 9);
    EXPECT_NE(Console::instance().outputText().find("[Log] got give items response"), std::string::npos);

    // From here on the server answers with an error and no item, so the held 9 must survive.
    remote.answer("cheatGiveItems", qlmtest::FakeRemoteEndpoint::envelope("NO_SUCH_ITEM"));
    run("swapper 5");
    settle();
    EXPECT_EQ(user().getUserItemByName("swapperHint")->quantity, 9) << "a refusal changes nothing";
}

TEST_F(UserCheatsTest, DeletePrintsAndSwitchesTheConsoleOff) {
    make();
    // The console is switched off by the command itself, after the notice is printed, without
    // waiting for an answer.
    run("delete");
    ASSERT_EQ(remote.sent.size(), 1u);
    EXPECT_EQ(remote.sent[0].name, "deleteUser");
    EXPECT_EQ(lastLines(1), std::vector<std::string>{"PLEASE REFRESH GAME"});
    EXPECT_FALSE(Console::instance().enabled());
}

TEST_F(UserCheatsTest, CohortIsTheMondayOfTheWeekCountedFromTheSixthOfJanuary2014) {
    // Weeks count from a Monday and round down, also before the start. January 15 is 9 days on,
    // one full week, so January 13. January 5 is one day before, and cutting towards zero would
    // give January 6 instead of December 30. March 1, 2016 crosses a leap day.
    struct Row {
        int month, day, year;
        const char* cohort;
    } rows[] = {
        {1, 15, 2014, "1/13/2014"}, {1, 6, 2014, "1/6/2014"},  {1, 12, 2014, "1/6/2014"},
        {1, 5, 2014, "12/30/2013"}, {3, 1, 2016, "2/29/2016"}, {12, 31, 2026, "12/28/2026"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cohort);
        EXPECT_EQ(UserCheats::cohortFor(r.month, r.day, r.year), r.cohort);
    }
    make();
    // The recording client keeps the properties set through the tracker, so the cohort can be read
    // back.
    auto client = std::make_shared<rt::RecordingAnalytics>("token");
    tarnwick::analytics::Analytics::instance().addTracker(
        std::make_shared<tarnwick::analytics::MixPanelTracker>(client, "test"));
    // Sets a different cohort first, 1/13/2014, so the check below can see that it was
    // overwritten.
    run("setCohort 1 15 2014");
    run("setCohort 1 6 2014");
    EXPECT_EQ(client->superProperties().get("Cohort").toString(), "1/6/2014") << "a later call sets it again";
}

TEST_F(UserCheatsTest, TrackNeedsTheLocalTokenAndNamesTheTracker) {
    std::vector<std::string> tokens;
    std::shared_ptr<rt::RecordingAnalytics> client;
    UserCheats::Neighbours n;
    // Stands in for the factory of the analytics client and keeps the token and the client it
    // made. It refers to locals of this test, so the cheats must not use it after the test ends.
    n.productAnalytics = [&](const std::string& token) {
        tokens.push_back(token);
        client = std::make_shared<rt::RecordingAnalytics>(token);
        return client;
    };
    // Passed as a copy, so n keeps its factory for the rows below.
    make(n);
    run("track");
    EXPECT_TRUE(tokens.empty()) << "no client without the local token";
    EXPECT_NE(Console::instance().outputText().find("[Error] no analytics token"), std::string::npos);

    // The tracker name depends on version and social id: IOS with an id gives ios-synced, IOS
    // without one gives ios, and ANDROID gives facebook.
    struct Row {
        const char* version;
        std::string socialId;
        const char* tracker;
    } rows[] = {
        {"IOS", "10215566778899001234", "ios-synced"}, {"IOS", "", "ios"}, {"ANDROID", "", "facebook"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tracker);
        n.analyticsToken = "0123456789abcdef0123456789abcdef";
        n.version = r.version;
        // Token and version are handed over on construction, so each row needs a new set of
        // cheats. The social id belongs to the user and is read when the command runs, so it can
        // be set afterwards.
        make(n);
        user().socialId = r.socialId;
        run("track");
        ASSERT_TRUE(client);
        EXPECT_EQ(tokens.back(), "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(client->superProperties().get("platform").toString(), r.tracker);
    }
}

TEST_F(UserCheatsTest, ListProvidersPutsReadyOnesByWeightBeforeTheOthers) {
    using Ptr = std::shared_ptr<halcyra::platform::IOfferHandler>;
    auto p = [](const char* name, double weight, bool ready) -> Ptr {
        return std::make_shared<Provider>(name, weight, ready);
    };
    // The ready ones come out by falling weight, 5, 3, 2. The others keep the order they were
    // given in: first with weight 1 stays ahead of idle with weight 9.
    std::vector<Ptr> providers = {p("first", 1, false), p("low", 2, true), p("idle", 9, false),
                                  p("high", 5, true), p("mid", 3, true)};
    std::vector<std::string> names;
    for (const auto& h : UserCheats::orderProviders(providers)) names.push_back(h->name());
    EXPECT_EQ(names, (std::vector<std::string>{"high", "mid", "low", "first", "idle"}));

    auto& offers = halcyra::platform::P2::instance().offerManager();
    // Alpha is added first but is not ready, so Beta has to overtake it in the printed list.
    offers.addOfferHandler(p("Alpha", 1, false), "Alpha");
    offers.addOfferHandler(p("Beta", 2.5, true), "Beta");
    make();
    run("listProviders");
    EXPECT_EQ(lastLines(2), (std::vector<std::string>{"Beta  weight : 2.5  available : true",
                                                      "Alpha  weight : 1  available : false"}))
        << "a ready provider goes before one without a promotion";
    // The provider is found by the name it was added under, and the new weight goes to the
    // registered object itself.
    run("setProviderWeight Alpha 7");
    EXPECT_EQ(offers.getOfferHandler("Alpha")->weight(), 7);
}

TEST_F(UserCheatsTest, DebugSwitchesToggleAndSay) {
    make();
    run("ho_unlock");
    EXPECT_TRUE(QLMConfig::HO_UNLOCKED);
    EXPECT_EQ(lastLines(1), std::vector<std::string>{"HO_UNLOCKED enabled"});
    // The switch is a static flag, so the same command a second time turns it off again.
    run("ho_unlock");
    EXPECT_FALSE(QLMConfig::HO_UNLOCKED);
    // The letter is stored in upper case. Without a letter the command switches the order off and
    // puts the start back to A.
    run("alphabetize m");
    EXPECT_TRUE(QLMConfig::HO_ALPHA);
    EXPECT_EQ(QLMConfig::HO_ALPHA_START, "M");
    run("alphabetize");
    EXPECT_FALSE(QLMConfig::HO_ALPHA);
    EXPECT_EQ(QLMConfig::HO_ALPHA_START, "A");
    run("hoSet ho_lantern");
    EXPECT_EQ(QLMConfig::NEXT_HO, "ho_lantern");
    EXPECT_EQ(lastLines(1), std::vector<std::string>{"NEXT_HO set to ho_lantern"});
}

TEST_F(UserCheatsTest, CommandsOfCheatsThatAreGoneDoNothing) {
    make();
    // The console can still be given these lines after their owner is destroyed, so the commands
    // must not reach into the old object.
    cheats.reset();
    // Reads the gold before the command, so the check does not depend on the fixture's starting
    // amount.
    int gold = user().gameCurrency;
    run("gold 5");
    run("gems 3");
    EXPECT_EQ(user().gameCurrency, gold);
    EXPECT_TRUE(remote.sent.empty());

    // A second set replaces the first's commands.
    make();
    run("gold 5");
    EXPECT_EQ(user().gameCurrency, 5);
}

}  // namespace
}  // namespace qlm::debug

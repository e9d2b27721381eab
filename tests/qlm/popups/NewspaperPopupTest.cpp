// The newspaper on the compiled loader library's page, with the game-server link on the fake
// endpoint and the player model: the strip's slots from the table and the login answer in every
// order, the reveal during a load, the claim and its mirror, a new login, and the banners with their
// rotation, page buttons and actions. Headless, on a manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/events/LoginEvent.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/NewspaperPopup.h"
#include "qlm/popups/components/DailyRewardUI.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/io/FileUrl.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/Bitmap.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"
#include "support/Screenshots.h"
#include "support/TouchDriver.h"

namespace {

using qlm::popups::DailyRewardUI;
using qlm::popups::NewspaperPopup;
using qlmtest::FakeRemoteEndpoint;

// The compiled content's served file for a logical path, as a file address.
std::string servedFile(const std::string& logicalPath) {
    // A path that the map does not list is returned as it stands. Asking for
    // art/no_such_banner.png therefore gives a well-formed address with no picture behind it,
    // which the banner tests use as their missing file.
    auto root = std::filesystem::path(QLM_BINARY_DIR) / "content";
    std::ifstream in(root / "asset_map.json");
    auto map = nlohmann::json::parse(in);
    std::string name = map.value(logicalPath, logicalPath);
    return rt::FileUrl::fromPath(root / name);
}

// Puts a page on the stage and plays the server through queued answers. Tests queue an answer,
// trigger the call that uses it, and let settle() or deliver() bring it in, so the moment of
// arrival is theirs to choose. ready() takes the usual route; tests about order call the steps one
// by one.
class NewspaperPopupTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        // The fixture's clock drives the page's frames and timers too.
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(std::shared_ptr<void>(), &ticker));
        library = qlmtest::compiledLibrary("art/ui/LoadingScreen_atf.zip");
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(library && library->isMovie("NewspaperPanel"))
            << "fixture: the loader library lacks the page";
        tarnwick::ui::UiLibraries::setLibrary(std::string(qlm::ui::QLMPopupManager::LOADER_LIBRARY), library);
        // Stands in for the game's particle source: it records the two ids asked for and builds a
        // system from the compiled description with a plain white 2 by 2 texture.
        qlm::hog::ScreenParticles::setSource(
            [this](const std::string& description, const std::string& texture) {
                particleIds = description + " " + texture;
                return std::make_shared<rt::particles::ParticleSystem>(
                    qlmtest::compiledFile("particles/news_reward.pex"),
                    rt::Texture::fromBitmap(rt::Bitmap(2, 2, 0xFFFFFFFF)));
            });
        startLink();
        login(fixturePlayer());
        // Kept as a member because make() queues it again for each page a test builds.
        table = FakeRemoteEndpoint::envelope("NONE", rewardRows());
    }
    void TearDown() override {
        // The page goes first, while the stage, the ticker and the particle source it may use are
        // still there.
        page.reset();
        // A static switch, put back here so that a test which sets it cannot affect the next one,
        // even when it fails.
        qlm::QLMConfig::SECURE = false;
        // The source installed in SetUp captures this fixture, so it must not stay registered
        // after it.
        qlm::hog::ScreenParticles::setSource(nullptr);
        stage.removeChildren(0, -1, true);
        // The pointer set in SetUp refers to the fixture's ticker without owning it, so it has to
        // be cleared before the fixture is destroyed.
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        tarnwick::ui::StageContext::setStage(nullptr);
        ModelFixture::TearDown();
    }

    // The sample table: gold 50, 100, 150, 200, 300 and experience 10 to 50, with a row for a
    // day the strip has no slot for.
    static rt::Value rewardRows() {
        auto rows = rt::Value::array({});
        for (int d = 1; d <= 6; ++d) {
            qlm::persist::ConsecutiveReward r;
            r.id = d;
            // The sixth row is for day 9 and pays 999, so filling slots by row position or
            // clamping the day would show up as a wrong amount.
            r.day = d == 6 ? 9 : d;
            // The array has five entries; the sixth row takes the other branch and does not index
            // it.
            r.redeemCoins = d == 6 ? 999 : std::array{50, 100, 150, 200, 300}[static_cast<size_t>(d - 1)];
            r.redeemXp = d * 10;
            rows.push(rt::toValue(r));
        }
        return rows;
    }
    static rt::Value status(bool can, int index) {
        auto answer = FakeRemoteEndpoint::envelope("NONE");
        // data1 says whether a day can be claimed now, and data2 is that day's index from zero:
        // status(true, 2) opens the claim on day 3.
        answer.set("data1", can);
        answer.set("data2", index);
        return answer;
    }
    void loadStrings() {
        strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
    }
    std::string l10n(const std::string& key, int day = 0) {
        auto& l = tarnwick::utils::Localization::instance();
        // Day 0 stands for a text without a day number, which works because the days shown count
        // from 1.
        return day ? l.getString(key, {{"day", day}}) : l.getString(key);
    }
    // A page on the loader library's page symbol; its table and banner calls are sent.
    void make(rt::Value marquees = FakeRemoteEndpoint::envelope("NONE", rt::Value::array({}))) {
        // Both answers are queued before the page exists, since building it already sends the two
        // calls.
        remote.answer("getMarquees", std::move(marquees));
        remote.answer("getConsecutiveRewards", table);
        auto movie = library->createMovie("NewspaperPanel");
        stage.addChild(movie);
        NewspaperPopup::Neighbours n;
        // Reads the member on each call, so a loading screen made after the page is found too; the
        // result is null while there is none.
        n.loadingScreen = [this] { return screen.get(); };
        n.shopShop = [this](const std::string& id) { shop.push_back(id); };
        page = std::make_unique<NewspaperPopup>(movie, n);
    }
    // Localised, table in, logged in with this answer.
    void ready(bool can, int index) {
        loadStrings();
        make();
        page->setupLocalizedComponents();
        // The answer has to be queued before onLogin() asks for it, and settle() then brings in
        // the table and the login answer.
        remote.answer("canRedeemNextConsecutiveDay", status(can, index));
        page->onLogin();
        settle();
    }
    // One slot as "frame", "+check", "+claim" and its day label.
    static std::string describe(const DailyRewardUI& slot) {
        // An active slot with its claim button showing and no day label reads "active+claim".
        // Whether the slot itself is visible is left out; shown() reports that.
        std::string out = slot.backgroundFrame();
        if (slot.child("check")->visible()) out += "+check";
        if (slot.claimButton()->visible()) out += "+claim";
        std::string day = slot.dayText()->text();
        if (!day.empty()) out += " " + day;
        return out;
    }
    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        for (const auto& slot : page->dayViews()) out.push_back(describe(*slot));
        return out;
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const auto& slot : page->dayViews()) out.push_back(slot->asset()->visible());
        return out;
    }
    std::vector<int> loginEvents() const {
        // The cast passes over quest events of other kinds, so the result holds one streak value
        // per login event, in order.
        std::vector<int> out;
        for (const auto& e : questEvents)
            if (auto* login = dynamic_cast<const qlm::events::LoginEvent*>(e.get()))
                out.push_back(login->currentDailyStatus);
        return out;
    }
    void seconds(double s) {
        // The ticker and the stage move together, 10 ms and 0.01 s a step, so timers and
        // animations stay in line. Adding 0.5 rounds the number of steps instead of cutting it.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            ticker.advance(10);
            stage.advanceFrame(0.01, nullptr);
        }
    }
    void click(qlm::ui::QLMButton& button) {
        button.dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    int played(const std::string& key) const {
        // No sound is loaded here, so each request to play one leaves this warning, and counting
        // the exact line counts the requests.
        std::string line = "[SoundManager : Warning] Sound not loaded: " + key;
        return static_cast<int>(std::count(traced().begin(), traced().end(), line));
    }

    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::anim::Library> library;
    pugi::xml_document strings;
    rt::Value table;
    std::unique_ptr<qlm::ui::QLMLoadingScreen> screen;
    // Declared after the stage and the loading screen, so it is destroyed before them even without
    // the reset in TearDown.
    std::unique_ptr<NewspaperPopup> page;
    // Ids passed to the shop neighbour, in the order of the calls.
    std::vector<std::string> shop;
    std::string particleIds;
};

TEST_F(NewspaperPopupTest, TheLoginAnswerSetsTheSlotsAndTheStreak) {
    struct Case {
        const char* name;
        bool can;
        int index;
        std::vector<std::string> slots;
        int consecutiveDays;
    };
    // Filled in below, once the strings are there.
    loadStrings();
    // The expected labels come from the loaded strings, so the test does not depend on their
    // wording.
    const std::string d2 = l10n("NEWS_DAY", 2), d3 = l10n("NEWS_DAY", 3), d4 = l10n("NEWS_DAY", 4),
                      d5 = l10n("NEWS_DAY", 5), tomorrow = l10n("NEWS_TOMORROW");
    // Days before the index are complete, and the day at the index is active or, once claimed,
    // labelled as tomorrow's. Indexes past the strip fall on the fifth slot: 7 with a claim open
    // leaves four complete and the fifth active. No slot reads "+claim", because enableRewards()
    // is not called here. The streak is the index plus one.
    const Case cases[] = {
        {"a claim open on day 3",
         true,
         2,
         {"complete+check", "complete+check", "active", "locked " + d4, "locked " + d5},
         3},
        {"claimed today, day 1 next",
         false,
         0,
         {"locked " + tomorrow, "locked " + d2, "locked " + d3, "locked " + d4, "locked " + d5},
         1},
        {"a long streak claims on the fifth slot",
         true,
         7,
         {"complete+check", "complete+check", "complete+check", "complete+check", "active"},
         8},
        {"a long streak claimed today",
         false,
         6,
         {"complete+check", "complete+check", "complete+check", "complete+check", "complete+check"},
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        // Leaves just this case's login event for the comparison below.
        questEvents.clear();
        ready(c.can, c.index);
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(qlm::model::UserManager::instance().user()->consecutiveDays, c.consecutiveDays);
        EXPECT_EQ(loginEvents(), std::vector<int>{c.consecutiveDays});
        // An open claim is capped at the last slot, so index 7 gives 4, while an index with
        // nothing to claim is kept as sent, so 6 stays 6.
        EXPECT_EQ(page->redeemDay(), std::min(c.index, c.can ? 4 : c.index));
    }
}

TEST_F(NewspaperPopupTest, SlotsShowTheDaysGoldAndTheSunGemsOfTheStrip) {
    loadStrings();
    make();
    // A separate copy of the slot's symbol gives the position the artwork has for the gold, before
    // the page moves anything.
    auto fresh = library->createMovie("RewardDay");
    float artGoldX = qlm::popups::DailyRewardUI(fresh).goldText()->x();
    page->setupLocalizedComponents();
    settle();
    const auto& views = page->dayViews();
    // Stops the test here if the count is wrong, since the loop indexes five slots.
    ASSERT_EQ(views.size(), 5u);
    const char* gold[] = {"+50", "+100", "+150", "+200", "+300"};
    // The table rows carry gold and experience but set no gems; these amounts come from the strip
    // itself.
    const char* gems[] = {"", "+1", "+1", "+2", "+2"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        EXPECT_EQ(views[i]->goldText()->text(), gold[i]) << "the row for day 9 fills nothing";
        EXPECT_EQ(views[i]->child("gem")->visible(), i > 0);
        EXPECT_EQ(views[i]->gemText()->text(), gems[i]);
        EXPECT_EQ(views[i]->shifted(), i == 0) << "gold alone stands centred";
        EXPECT_FLOAT_EQ(views[i]->goldText()->x(), artGoldX + (i == 0 ? DailyRewardUI::SHIFT : 0));
    }
    EXPECT_EQ(page->bonusText()->text(), l10n("NEWS_CHECK_DAILY"));
    // Sun gems added to a centred slot put the gold back in its place.
    views[0]->setGems(3);
    EXPECT_FALSE(views[0]->shifted());
    EXPECT_FLOAT_EQ(views[0]->goldText()->x(), artGoldX);
}

// The localised strings' arrival, the table, the login answer and a progress report, in every order.
TEST_F(NewspaperPopupTest, TheSlotsEndTheSameWhateverOrderTheirPartsCome) {
    loadStrings();
    const std::vector<std::string> expected = {"complete+check", "active", "locked " + l10n("NEWS_DAY", 3),
                                               "locked " + l10n("NEWS_DAY", 4),
                                               "locked " + l10n("NEWS_DAY", 5)};
    // Must start sorted: next_permutation then walks through all 24 orders and returns false after
    // the last.
    std::array<int, 4> order = {0, 1, 2, 3};
    const char* names[] = {"strings", "table", "login", "progress"};
    do {
        std::string trace;
        for (int step : order) trace += std::string(names[step]) + " ";
        SCOPED_TRACE(trace);
        page.reset();
        // The table's first attempt fails on the way, so its answer comes when the step re-sends it.
        remote.fail("getConsecutiveRewards", FakeRemoteEndpoint::connectionFault());
        make();
        // Queued once per page and used when the login step sends its call, wherever that step
        // falls in the order.
        remote.answer("canRedeemNextConsecutiveDay", status(true, 1));
        bool tableIn = false;
        for (int step : order) {
            switch (step) {
                case 0:
                    page->setupLocalizedComponents();
                    break;
                case 1:
                    // The first delivery brings the failure, the 500 ms let the page send the call
                    // again, and the second delivery brings the table.
                    remote.deliver();
                    ticker.advance(500);
                    remote.deliver();
                    tableIn = true;
                    break;
                case 2:
                    page->onLogin();
                    remote.deliver();
                    // Applies to the orders in which the login comes before the table, where the
                    // page has to hold the login answer back.
                    if (!tableIn) {
                        ASSERT_FALSE(page->rewardsAreReady()) << "the answer waits for the table";
                    }
                    break;
                case 3:
                    page->setLoadRatio(1);
                    break;
            }
        }
        settle();
        // slots() does not look at whether a slot is showing, so the orders are compared by frame,
        // check, claim and label alone.
        EXPECT_EQ(slots(), expected);
        EXPECT_TRUE(page->rewardsAreReady());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(NewspaperPopupTest, SlotsShowOneByOneAsTheLoadGoesOnAfterTheAnswer) {
    ready(true, 0);
    // Hides the slots that the answer has already filled, so the reports below reveal them from
    // none.
    page->setLoadingState();
    struct Step {
        double ratio;
        int showing;
    };
    // The figures fit one slot per 0.2 of the load, rounded down: 0.39 gives one and 0.4 gives
    // two. At 0.6 two are still expected, and 0.6 / 0.2 is indeed just below 3 in doubles. The
    // last step jumps from two slots to five in one report.
    const Step steps[] = {{0.1, 0}, {0.39, 1}, {0.4, 2}, {0.6, 2}, {1.0, 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ratio);
        page->setLoadRatio(s.ratio);
        auto visible = shown();
        EXPECT_EQ(std::count(visible.begin(), visible.end(), true), s.showing);
        EXPECT_EQ(page->rewardItemsShowing(), s.showing);
    }
    EXPECT_FLOAT_EQ(page->dayViews()[4]->asset()->alpha(), 0) << "each slot fades in";
    // A linear fade over the half second would stand at about 0.5 here, so a higher value shows
    // the ease-out. The fade is over by 0.55 s.
    seconds(0.25);
    float half = page->dayViews()[4]->asset()->alpha();
    EXPECT_GT(half, 0.5f) << "with an ease-out";
    EXPECT_LT(half, 1.0f);
    seconds(0.3);
    EXPECT_FLOAT_EQ(page->dayViews()[4]->asset()->alpha(), 1);

    // A new load hides them again; reports before a login's answer show nothing.
    page->setLoadingState();
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
    remote.answer("canRedeemNextConsecutiveDay", status(true, 0));
    // The answer is queued but not delivered yet, so the report on the next line reaches a page
    // that is still waiting.
    page->onLogin();
    page->setLoadRatio(0.5);
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
    EXPECT_EQ(page->rewardItemsShowing(), 0);
    // The answer arrives now, but slots are revealed by a progress report, and none follows it.
    settle();
    EXPECT_EQ(shown(), std::vector<bool>(5, false)) << "the answer came after the last report";
}

TEST_F(NewspaperPopupTest, TheClaimShowsWhenTheLoadEndsBeforeOrAfterTheAnswer) {
    struct Case {
        const char* name;
        bool enableFirst;
        bool can;
        int claimSlot;  // -1: none
    };
    const Case cases[] = {
        {"enabled after the answer", false, true, 2},
        {"enabled before the answer", true, true, 2},
        {"nothing to claim", false, false, -1},
        {"nothing to claim, enabled first", true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        loadStrings();
        make();
        page->setupLocalizedComponents();
        remote.answer("canRedeemNextConsecutiveDay", status(c.can, 2));
        page->onLogin();
        if (c.enableFirst) {
            // The answer is still on its way, so the page notes the request and shows the claim
            // when the answer comes.
            page->enableRewards();
            EXPECT_TRUE(page->enableOnReady());
        }
        settle();
        // The condition makes this check count for the cases not yet enabled; those enabled first
        // may already show their claim.
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(page->dayViews()[static_cast<size_t>(i)]->claimButton()->visible() &&
                         !c.enableFirst);
        if (!c.enableFirst) page->enableRewards();
        // With a claimSlot of -1 no index matches, so every button has to be hidden.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(page->dayViews()[static_cast<size_t>(i)]->claimButton()->visible(), i == c.claimSlot)
                << i;
    }
}

TEST_F(NewspaperPopupTest, AClaimCreditsTheModelOnlyWhenTheServerGrantsIt) {
    struct Case {
        const char* name;
        int index;
        const char* code;
        int gold, xp, gems;  // the model's gain
        bool stillOpen;      // after a refusal, the server's answer when asked again: the day may be claimed
    };
    // The gains follow the table and the strip: index 3 is day 4, with 200 gold, 40 experience and
    // 2 gems. Index 7 lies past the strip and pays the fifth day's 300, 50 and 2. A refusal must
    // leave all three unchanged.
    const Case cases[] = {
        {"day 1", 0, "NONE", 50, 10, 0, false},
        {"day 3", 2, "NONE", 150, 30, 1, false},
        {"day 4", 3, "NONE", 200, 40, 2, false},
        {"beyond day 5 pays day 5", 7, "NONE", 300, 50, 2, false},
        {"refused on the last day, still open", 4, "FREE_ENERGY_LIMIT_EXCEEDED", 0, 0, 0, true},
        {"refused, still open", 1, "UNKNOWN", 0, 0, 0, true},
        {"refused, the day's reward taken", 1, "FREE_ENERGY_LIMIT_EXCEEDED", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        // Logs a fresh player in for each case, so the last case's rewards do not carry over.
        login(fixturePlayer());
        clearTrace();
        ready(true, c.index);
        page->enableRewards();
        auto& um = qlm::model::UserManager::instance();
        // Taken before the click, so the differences below cover the whole claim.
        int gold = um.user()->gameCurrency, xp = um.user()->xp, gems = um.getDeedCount();
        // Index 7 is claimed on the last slot, number 4.
        size_t slot = static_cast<size_t>(std::min(c.index, 4));
        remote.answer("redeemNextConsecutiveDay", FakeRemoteEndpoint::status(c.code));
        bool granted = std::string(c.code) == "NONE";
        // Taken: the streak's next day is the one after it, tomorrow.
        if (!granted)
            remote.answer("canRedeemNextConsecutiveDay",
                          status(c.stillOpen, c.stillOpen ? c.index : c.index + 1));
        click(*page->dayViews()[slot]->claimButton());
        EXPECT_EQ(played(NewspaperPopup::CLAIM_SOUND), 1);
        EXPECT_EQ(remote.sentCount("redeemNextConsecutiveDay"), 1u);
        // The slot changes before the server has answered. Fourteen characters are the length of
        // "complete+check", so a day label after it is ignored.
        EXPECT_EQ(describe(*page->dayViews()[slot]).substr(0, 14), "complete+check") << "at once";
        settle();
        EXPECT_EQ(um.user()->gameCurrency - gold, c.gold);
        EXPECT_EQ(um.user()->xp - xp, c.xp);
        EXPECT_EQ(um.getDeedCount() - gems, c.gems);
        // The error line has to appear for refusals, with the server's code in it, and must be
        // absent for a granted claim.
        EXPECT_EQ(tracedLine(std::string("[NewspaperPopup : Error] Cannot claim consecutive day reward: ") +
                             c.code),
                  std::string(c.code) != "NONE");
        // After a refusal the page asks for the status again, and that second answer decides
        // whether the claim returns. In the last case it names index 2 as not claimable, so slot 1
        // stays complete.
        bool offeredAgain = !granted && c.stillOpen;
        EXPECT_EQ(describe(*page->dayViews()[slot]).substr(0, offeredAgain ? 12 : 14),
                  offeredAgain ? "active+claim" : "complete+check")
            << (offeredAgain ? "a refused claim the server still holds open is offered again"
                             : "the slot as the server holds it");
        if (!granted && !c.stillOpen) {
            for (const auto& view : page->dayViews())
                EXPECT_FALSE(view->claimButton()->visible()) << "a claim of a day the server holds as taken";
            EXPECT_EQ(remote.sentCount("canRedeemNextConsecutiveDay"), 2u) << "the login's, then once more";
        }
        if (offeredAgain) {
            remote.answer("redeemNextConsecutiveDay", FakeRemoteEndpoint::status("NONE"));
            click(*page->dayViews()[slot]->claimButton());
            settle();
            EXPECT_EQ(remote.sentCount("redeemNextConsecutiveDay"), 2u);
            EXPECT_EQ(describe(*page->dayViews()[slot]).substr(0, 14), "complete+check");
            // gold still holds the amount from before the first click, and the refused claim added
            // nothing to it.
            EXPECT_GT(um.user()->gameCurrency, gold) << "the second claim is granted";
        }
        // sentCount() counts over the whole list, so it is emptied for the next case's exact
        // counts.
        remote.sent.clear();
    }
}

TEST_F(NewspaperPopupTest, TheClaimsParticleFadesFromTwoSecondsAndGoesAtThree) {
    ready(true, 1);
    page->enableRewards();
    click(*page->dayViews()[1]->claimButton());
    ASSERT_TRUE(page->particle());
    EXPECT_EQ(particleIds, "NEWS_REWARD_REDEEM_PARTICLE_XML NEWS_REWARD_REDEEM_PARTICLE_IMG");
    // This copy keeps the particle alive after the page drops it, so its parent can still be
    // checked at the end.
    auto particle = page->particle();
    EXPECT_EQ(particle->parent(), page->container());
    EXPECT_FLOAT_EQ(particle->alpha(), 0.5f);
    // Counted from the click, the checks fall at 1.9, 2.5 and 3.1 s: before the fade, during it
    // and after the removal.
    seconds(1.9);
    EXPECT_FLOAT_EQ(particle->alpha(), 0.5f);
    seconds(0.6);
    EXPECT_LT(particle->alpha(), 0.5f);
    EXPECT_GT(particle->alpha(), 0.0f);
    seconds(0.6);
    EXPECT_FALSE(page->particle());
    EXPECT_EQ(particle->parent(), nullptr);
}

TEST_F(NewspaperPopupTest, AClaimAnsweredAfterANewLoginCreditsTheDayClaimed) {
    ready(true, 3);
    page->enableRewards();
    auto& um = qlm::model::UserManager::instance();
    int gold = um.user()->gameCurrency;
    remote.answer("redeemNextConsecutiveDay", FakeRemoteEndpoint::status("NONE"));
    click(*page->dayViews()[3]->claimButton());
    remote.answer("canRedeemNextConsecutiveDay", status(true, 0));
    // The claim has not been answered yet, so settle() brings in its answer and the new login's
    // together.
    page->onLogin();
    settle();
    // The page has already moved to day 1, which would pay 50. The 200 below shows that the credit
    // follows the day held by the claim, not the page's current one.
    EXPECT_EQ(page->redeemDay(), 0);
    EXPECT_EQ(um.user()->gameCurrency - gold, 200) << "day 4's gold, as the server paid";
}

// A new login puts the strip back to waiting: nothing from the last answer is offered again.
TEST_F(NewspaperPopupTest, ALoginStartsFromItsOwnAnswer) {
    // The first part runs a whole round, with load, claim and answer, to leave behind state that
    // the next login has to clear.
    ready(true, 2);
    page->setLoadingState();
    page->setLoadRatio(1);
    page->enableRewards();
    click(*page->dayViews()[2]->claimButton());
    settle();

    remote.answer("canRedeemNextConsecutiveDay", status(false, 3));
    page->onLogin();
    EXPECT_FALSE(page->rewardsAreReady());
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
    // A complete load passes while the new answer is still out, so anything shown here could only
    // come from the old one.
    page->setLoadingState();
    page->setLoadRatio(1);
    page->enableRewards();
    for (const auto& slot : page->dayViews())
        EXPECT_FALSE(slot->claimButton()->visible()) << "no stale claim";
    EXPECT_EQ(shown(), std::vector<bool>(5, false));
    settle();
    // Index 3 is the next day but cannot be claimed yet, so the fourth slot carries tomorrow's
    // label.
    EXPECT_EQ(slots()[3], "locked " + l10n("NEWS_TOMORROW"));
    for (const auto& slot : page->dayViews()) EXPECT_FALSE(slot->claimButton()->visible());

    // An answer to an earlier login that comes late is dropped.
    remote.answer("canRedeemNextConsecutiveDay", status(true, 0));
    page->onLogin();
    remote.answer("canRedeemNextConsecutiveDay", status(false, 1));
    page->onLogin();
    // Both logins were sent before either answer came in, and the page must end on the second one:
    // no claim, and index 1.
    settle();
    EXPECT_FALSE(page->canRedeem());
    EXPECT_EQ(page->redeemDay(), 1);
}

// Adds banners to the newspaper fixture, along with helpers that tell which picture is current and
// which page button is marked.
class NewspaperBannersTest : public NewspaperPopupTest {
protected:
    // Three banners: the sample pictures, the second one missing when asked.
    static rt::Value banners(bool secondMissing = false) {
        auto rows = rt::Value::array({});
        // The part after the colon is the argument: a touch on the first banner passes teapotHouse
        // to the shop.
        const char* actions[] = {"showIso:teapotHouse", "showPremium", ""};
        const char* files[] = {"art/marquees/marquee1.png", "art/marquees/marquee2.jpg",
                               "art/marquees/marquee3.png"};
        for (int k = 0; k < 3; ++k) {
            qlm::persist::Marquee m;
            m.id = k + 1;
            m.httpImage =
                secondMissing && k == 1 ? servedFile("art/no_such_banner.png") : servedFile(files[k]);
            // The secure address is the next banner's file, wrapping at the end, so the third
            // banner gets the first file. It exists even when the plain address of the second
            // banner does not.
            m.httpsImage = servedFile(files[(k + 1) % 3]);
            m.action = actions[k];
            rows.push(rt::toValue(m));
        }
        return FakeRemoteEndpoint::envelope("NONE", rows);
    }
    void start(bool secondMissing = false) {
        loadStrings();
        make(banners(secondMissing));
        page->setupLocalizedComponents();
        settle();
        // The pictures come from files over a few frames.
        for (int i = 0; i < 50; ++i) ticker.advance(1);
    }
    // Which banner's picture is on the page.
    int onPage() const {
        // Two pictures are on the page during a fade, so having a parent is not enough; the one
        // shown now is picked out. The result is -1 when there is none.
        for (size_t k = 0; k < 3; ++k)
            if (page->marqueePicture(k) && page->marqueePicture(k)->parent() &&
                page->marqueePicture(k) == page->shownPicture())
                return static_cast<int>(k);
        return -1;
    }
    std::vector<bool> activeDots() const {
        std::vector<bool> out;
        for (const auto& b : page->pageButtons()) out.push_back(b->child("Page_active")->visible());
        return out;
    }
    void touchBanner() {
        rt::test::TouchDriver touch(stage);
        // The bounds are taken in the stage's coordinates, which are the ones the touch driver
        // taps in.
        auto box = page->shownPicture()->getBounds(&stage);
        touch.tap({box.x + box.width / 2, box.y + box.height / 2});
    }
};

TEST_F(NewspaperBannersTest, BannersChangeEveryEightSecondsWithFades) {
    start();
    ASSERT_EQ(page->marqueeInfo().size(), 3u);
    ASSERT_EQ(page->pageButtons().size(), 3u);
    EXPECT_EQ(onPage(), 0);
    EXPECT_EQ(activeDots(), (std::vector<bool>{true, false, false}));
    // Both boxes are measured within the page's container, so they can be compared directly.
    auto placeholder = page->child("ImgPlaceHolder")->getBounds(page->container());
    auto box = page->shownPicture()->getBounds(page->container());
    EXPECT_FLOAT_EQ(box.x, placeholder.x);
    EXPECT_FLOAT_EQ(box.width, placeholder.width);
    EXPECT_FLOAT_EQ(box.height, placeholder.height);
    // Kept to follow the first picture after the page has moved on to the next.
    auto first = page->marqueePicture(0);
    // Together with the 50 ms from start() this is 7.95 s, just short of the change; the next step
    // passes 8 s.
    seconds(7.9);
    EXPECT_EQ(page->marqueeIndex(), 0);
    seconds(0.15);
    EXPECT_EQ(page->marqueeIndex(), 1);
    EXPECT_EQ(activeDots(), (std::vector<bool>{false, true, false}));
    seconds(0.75);
    EXPECT_GT(first->alpha(), 0.0f);
    EXPECT_LT(first->alpha(), 1.0f);
    // Old and new picture fade at the same time, and the new one is about halfway after 0.75 s.
    EXPECT_NEAR(page->marqueePicture(1)->alpha(), 0.5, 0.1);
    seconds(0.8);
    EXPECT_EQ(first->parent(), nullptr) << "the old one leaves after its fade";
    // The picture is back at full alpha once removed, ready for its next turn.
    EXPECT_FLOAT_EQ(first->alpha(), 1);
    EXPECT_FLOAT_EQ(page->marqueePicture(1)->alpha(), 1);
    // The clock goes from about 9.6 s to 25.6 s, past the changes at 16 s and 24 s: from the
    // second banner to the third, then back to the first.
    seconds(16);
    EXPECT_EQ(page->marqueeIndex(), 0) << "after the last, the first";

    // A page button shows its banner at once.
    click(*page->pageButtons()[2]);
    EXPECT_EQ(onPage(), 2);
    EXPECT_FLOAT_EQ(page->shownPicture()->alpha(), 1);
    // Choosing a page skips the fade, so the previous picture is gone in the same call.
    EXPECT_EQ(page->marqueePicture(0)->parent(), nullptr);
    EXPECT_EQ(activeDots(), (std::vector<bool>{false, false, true}));
}

TEST_F(NewspaperBannersTest, AMissingPictureHaltsTheRotationButNotThePageButtons) {
    start(true);
    EXPECT_FALSE(page->marqueePicture(1));
    // Long enough for two changes, yet the first one cannot happen without its picture.
    seconds(20);
    EXPECT_EQ(onPage(), 0) << "waits on the banner that never came";
    click(*page->pageButtons()[1]);
    // The button of the missing banner leaves the current picture in place, while the third one's
    // button still works.
    EXPECT_EQ(onPage(), 0);
    click(*page->pageButtons()[2]);
    EXPECT_EQ(onPage(), 2);
}

TEST_F(NewspaperBannersTest, TheSecureSwitchPicksTheSecureAddress) {
    // Set before the page is built; TearDown switches it back.
    qlm::QLMConfig::SECURE = true;
    start(true);  // the secure addresses are all there
    // The second banner's plain address has no file, so having its picture shows that the secure
    // address was used.
    EXPECT_TRUE(page->marqueePicture(1));
}

TEST_F(NewspaperBannersTest, TouchesRunTheBannersActionOnlyOnceTheLoadIsComplete) {
    auto cover = library->createMovie("LoadingScreen");
    // Made before any touch, because the page finds its loading screen through the neighbour when
    // it needs it.
    screen = std::make_unique<qlm::ui::QLMLoadingScreen>(cover);
    start();
    touchBanner();
    EXPECT_TRUE(shop.empty()) << "no Enter button yet";
    screen->start();
    // Brings up the Enter button, after which a touch on a banner runs its action.
    screen->signalLoadComplete();
    ASSERT_TRUE(screen->enterButtonVisible());
    int closed = 0;
    auto sub = screen->addEventListener(qlm::ui::QLMLoadingScreen::LOAD_SCREEN_CLOSED,
                                        [&](rt::Event&) { ++closed; });
    touchBanner();
    EXPECT_EQ(shop, std::vector<std::string>{"teapotHouse"});
    // The banner's action also closes the loading screen, once.
    EXPECT_EQ(closed, 1);

    click(*page->pageButtons()[1]);
    // The first action closed the screen, so it is started and completed again before the second
    // touch.
    screen->start();
    screen->signalLoadComplete();
    touchBanner();
    EXPECT_FALSE(page->rotating()) << "showPremium stops the change";
    // Longer than the eight seconds between changes, so a rotation still running would have moved
    // on.
    seconds(10);
    EXPECT_EQ(onPage(), 1);
    // Still just the first banner's entry: showPremium does not go through the shop neighbour.
    EXPECT_EQ(shop.size(), 1u);
}

TEST_F(NewspaperBannersTest, ASingleBannerStaysOnThePage) {
    auto rows = rt::Value::array({});
    qlm::persist::Marquee m;
    m.httpImage = servedFile("art/marquees/marquee3.png");
    rows.push(rt::toValue(m));
    loadStrings();
    make(FakeRemoteEndpoint::envelope("NONE", rows));
    // setupLocalizedComponents() is not called here; the banner appears without it.
    settle();
    for (int i = 0; i < 50; ++i) ticker.advance(1);
    // Covers two changes, in which a lone banner must neither fade nor leave the page.
    seconds(20);
    EXPECT_EQ(onPage(), 0);
    EXPECT_FLOAT_EQ(page->shownPicture()->alpha(), 1);
}

// The page inside the loading screen at the end of the first town load: a banner and the strip
// with the day to claim. Written for a person to look at.
TEST_F(NewspaperBannersTest, Screenshot) {
    loadStrings();
    // Queued by hand instead of through make(), because here the loading screen builds the page
    // itself.
    remote.answer("getMarquees", banners());
    remote.answer("getConsecutiveRewards", table);
    remote.answer("canRedeemNextConsecutiveDay", status(true, 2));
    qlm::ui::QLMLoadingScreen::setNewspaperFactory(
        NewspaperPopup::factory({[this] { return screen.get(); }, [](const std::string&) {}}));
    screen = std::make_unique<qlm::ui::QLMLoadingScreen>(library->createMovie("LoadingScreen"));
    // The factory is static and its functions capture this fixture, so it is removed as soon as
    // the screen has been built.
    qlm::ui::QLMLoadingScreen::setNewspaperFactory(nullptr);
    stage.addChild(screen->asset());
    // Belongs to the loading screen, so it must not be used after the reset at the end of the
    // test.
    auto* news = dynamic_cast<NewspaperPopup*>(screen->newspaper());
    ASSERT_NE(news, nullptr);
    settle();
    for (int i = 0; i < 50; ++i) ticker.advance(1);
    screen->start();
    // Full progress reveals the strip, and the completion signal on the next line comes before the
    // claim button is checked.
    screen->setProgress(1);
    screen->signalLoadComplete();
    seconds(1);
    ASSERT_TRUE(news->shownPicture());
    EXPECT_TRUE(news->dayViews()[2]->claimButton()->visible());
    auto backend = rt::SdlRenderBackend::headless();
    qlmtest::writeScreenshot(stage, *backend, "newspaper-strip");
    // The backend is a local of this test and ends before TearDown, so the stage has to let go of
    // its painter here.
    stage.releasePainter();
    screen.reset();
}

}  // namespace

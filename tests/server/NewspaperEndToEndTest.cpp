// The newspaper against quillmere-server on loopback, the test playing the loading screen: after a
// login the banners come from the content server, the strip shows the server's streak, the claim
// at the end of the load is credited on the server and mirrored alike on the model, and the next
// server day offers the next slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/popups/NewspaperPopup.h"
#include "qlm/popups/components/DailyRewardUI.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using namespace qlm;
namespace fs = std::filesystem;

// Global singletons are pointed at this fixture's own members (the stage, the documents, the
// ticker), so what SetUp() attaches has to be matched by a detach in TearDown(), or a later test
// reaches into a destroyed fixture.
class NewspaperEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A skip returns from SetUp() at once, yet gtest still runs TearDown(). That is why
        // TearDown() has to cope with a null page and an empty stage.
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        // The banners' pictures, served by the content server under their versioned names.
        fs::path built = fs::path(binaryDir()) / "content";
        // The map leads from a logical name to the versioned name the picture is served under.
        // Files are copied under the served name, and only for the banners.
        auto map = nlohmann::json::parse(std::ifstream(built / "asset_map.json"));
        for (auto& [logical, served] : map.items())
            if (logical.starts_with("art/marquees/")) {
                // A served name can contain folders and fs::copy does not create them. The copy
                // also throws when the target exists, so _dir must not already hold these
                // pictures.
                fs::create_directories((_dir / "content" / served.get<std::string>()).parent_path());
                fs::copy(built / served.get<std::string>(), _dir / "content" / served.get<std::string>());
            }
        persist::registerRecordAliases();
        for (auto [id, file] : {std::pair{"LEVEL_XML", "levels.xml"}, {"ITEMS_XML", "items.xml"}}) {
            auto doc = std::make_shared<pugi::xml_document>();
            ASSERT_TRUE(doc->load_file((sourceDir() + "/content/xml/" + file).c_str())) << file;
            docs[id] = doc;
        }
        // The provider captures this and hands out shared pointers into docs. Ids other than the
        // two loaded above get a null document.
        tarnwick::loading::LoadedXml::setProvider(
            [this](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
                auto it = docs.find(id);
                return it == docs.end() ? nullptr : it->second;
            });
        data::ItemLibrary::instance().loadItemXml(*docs["ITEMS_XML"]);
        model::UserManager::instance().setTicker(&ticker);
        model::UserManager::instance().init();
        // The aliasing constructor with an empty owner makes a shared_ptr that never deletes: the
        // ticker belongs to the fixture, and the global holder only borrows it.
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(std::shared_ptr<void>(), &ticker));
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        library = compiledLibrary("art/ui/LoadingScreen_atf.zip");
        tarnwick::ui::UiLibraries::setLibrary(std::string(ui::QLMPopupManager::LOADER_LIBRARY), library);
        strings.load_string(compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        link();
    }
    void TearDown() override {
        // The page goes before the stage's children, because it was built over a movie that is one
        // of them, and both go while the ticker and the stage are still registered.
        page.reset();
        stage.removeChildren(0, -1, true);
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        tarnwick::ui::StageContext::setStage(nullptr);
        tarnwick::loading::LoadedXml::setProvider(nullptr);
        GameServerFixture::TearDown();
    }
    // Issues a session, trades its key and nonce for a login, and makes the model's user from the
    // reply's "data" record. The returned id is what figures() needs to read the same player on
    // the server. The check is an EXPECT because ASSERT macros cannot be used in a function that
    // returns a value.
    double logIn() {
        rt::Value session = control("issueSession", {"acct-9", "10215566778899001234", "Mira Quill"});
        Answer answer = call("login", {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"});
        EXPECT_EQ(services::DatabaseService::errorCodeOf(answer.result), "NONE");
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(answer.result.get("data"))));
        return user().userId;
    }
    model::User& user() { return *model::UserManager::instance().user(); }
    // The game link, the picture downloads and the frames, until `done` holds.
    template <class Pred>
    bool pump(Pred done) {
        // Pictures travel through a different HTTP client from the game link, so both must be
        // polled; polling one alone would leave the other's answers waiting.
        auto& pictures = tarnwick::loading::GlobalLoader::instance().httpClient();
        // The condition is tested before each round and once more after the last, so one that
        // already holds costs no round. The bound turns an answer that never comes into a failed
        // assertion instead of a hang.
        for (int i = 0; i < qlmtest::NETWORK_ROUNDS && !done(); ++i) {
            _http->wait(2);
            _http->poll();
            pictures.poll();
            ticker.advance(1);
        }
        return done();
    }
    bool idle() {
        auto& db = services::DatabaseService::instance();
        // A call waiting to be sent again is counted apart from the pending ones, so both counts
        // must be zero before the link is quiet.
        return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
    }
    // A login as the loading screen makes it: the page, then its login step, then the whole load.
    void load() {
        page->onLogin();
        page->setLoadingState();
        // The rewards are enabled only once the server's answers are in. If this fails, the
        // assertion leaves load() alone and the calling test carries on.
        ASSERT_TRUE(pump([&] { return idle() && page->rewardsAreReady(); }));
        page->setLoadRatio(1);
        page->enableRewards();
    }
    // Gives the zero-based index of the first day whose claim button shows, or -1 when none does:
    // on the third streak day it is 2.
    int claimable() const {
        for (size_t i = 0; i < page->dayViews().size(); ++i)
            if (page->dayViews()[i]->claimButton()->visible()) return static_cast<int>(i);
        return -1;
    }

    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
    // Order matters here: touch is built on stage and taps on both, so stage must be declared
    // first and is destroyed after them.
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    rt::test::StageTaps taps{stage, touch, [this] { stage.advanceFrame(1.0 / 60, nullptr); }};
    std::shared_ptr<rt::anim::Library> library;
    pugi::xml_document strings;
    std::unique_ptr<popups::NewspaperPopup> page;
};

TEST_F(NewspaperEndToEndTest, TheStripIsClaimedOnTheServerAndMirroredAlike) {
    double me = logIn();
    auto movie = library->createMovie("NewspaperPanel");
    stage.addChild(movie);
    page = std::make_unique<popups::NewspaperPopup>(movie);
    page->setupLocalizedComponents();
    ASSERT_TRUE(pump([&] { return idle() && page->marqueePicture(0) && page->marqueePicture(2); }))
        << "the banners come from the content server";
    ASSERT_EQ(page->marqueeInfo().size(), 3u);
    EXPECT_EQ(page->marqueeInfo()[0].action, "showIso:teapotHouse");
    EXPECT_EQ(page->shownPicture(), page->marqueePicture(0));
    ASSERT_TRUE(page->rewardTable());
    EXPECT_EQ(page->rewardTable()->size(), 5u);

    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE("streak day " + std::to_string(day + 1));
        // Moves the server's clock on by 86400 seconds, one day, on the second and third passes.
        // The moves add up, and the login is not repeated, so load() itself has to bring the new
        // streak to the model.
        if (day > 0) call("cheatTime", {86400});
        load();
        ASSERT_EQ(claimable(), day);
        EXPECT_EQ(user().consecutiveDays, day + 1);
        taps.tapCentreOf(*page->dayViews()[static_cast<size_t>(day)]->claimButton()->asset());
        // The claim must be answered before the server's figures are read, or the comparison could
        // see the record from before the credit.
        ASSERT_TRUE(pump([&] { return idle(); }));
        // Model and server are compared with each other, not with fixed amounts, so a change to
        // the reward table does not break these checks.
        persist::RemoteUser server = figures(me);
        EXPECT_EQ(server.gameCurrency, user().gameCurrency) << "the mirror matches the server's gold";
        EXPECT_EQ(server.xp, user().xp);
        EXPECT_EQ(held(server, "Deed"), model::UserManager::instance().getDeedCount()) << "and its sun gems";

        // The same day again offers nothing.
        load();
        EXPECT_EQ(claimable(), -1);
    }
}

}  // namespace
}  // namespace qlmtest

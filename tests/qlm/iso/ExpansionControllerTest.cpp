/*
 * Takes the purchase of land through a whole town: a tap is resolved to a plot, a popup double
 * gives the player's answer, the order goes to a fake server, and the reply charges the player and
 * starts a timed expansion. The tests walk this road with tap, answerPopup, answerServer and
 * advance, in that order, so they can stop between steps and check what has not happened yet.
 * `popup` and `popupInfo` belong to the latest popup, which is the one that gets answered. Plot
 * arithmetic and the choice of snow pieces are checked without a town.
 */
#include "qlm/iso/ExpansionController.h"

#include <gtest/gtest.h>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoViewFixture.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "qlm/iso/ExpansionTile.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/engine/events/ExpansionEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/Flyoff.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Stage.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/Bitmap.h"
#include "support/ModelFixture.h"
#include "support/TouchDriver.h"

namespace qlm::iso {
namespace {

using engine::events::ExpansionEvent;
using qlmtest::FakeRemoteEndpoint;
using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoWorld;

// Keeps each event as "category: action", which lets a test compare the whole sequence at once. An
// event without either field as text throws instead of being recorded as blank.
class ActionTracker : public tarnwick::analytics::Tracker {
public:
    void track(tarnwick::analytics::AnalyticsEvent& event, bool) override {
        actions.push_back(std::get<std::string>(event.at("category").base()) + ": " +
                          std::get<std::string>(event.at("action").base()));
    }
    std::vector<std::string> actions;
};

// Builds the record of an owned plot, identified by its highest cell: corner {6, 3} stands for
// cells 4 to 6 by 1 to 3. The same shape serves for land owned at login and for the server's reply
// to a purchase.
persist::UserTownTile plotRecord(IsoCell corner) {
    persist::UserTownTile t;
    t.x = corner.x;
    t.z = corner.z;
    t.completedDate = rt::Date{1000};
    persist::RemoteItem item;
    item.internalId = "Expansion";
    item.type = "EXP";
    t.isoTile = persist::RemoteIsoTile{};
    t.isoTile->item = item;
    return t;
}

// The player's town of 63 x 63 cells with the plots given owned, the land's art served, a
// requirements popup double that records the corners it opened for, and particles of a 1 s life.
class ExpansionControllerTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        qlmtest::iso::loadShippedConfig();
        qlmtest::iso::addBaseTypes();
        tarnwick::conf::PellSettings::cull = true;
        qlmtest::iso::AtlasBuilder expand;
        expand.add("ExpandLandGraphic_GlowFadeON0001", 300, 150)
            .add("ExpandLandGraphic_SunGlow0001", 200, 200);
        for (const char* clip :
             {"ExpandLandGraphic_BottomWhisps", "ExpandLandGraphic_TopWhisps", "ExpandLandGraphic_LeftWhisps",
              "ExpandLandGraphic_RightWhisps", "ExpandLandGraphic_Circle", "ExpandLandGraphic_SunRays"})
            expand.frames(std::string(clip) + "_", 3, 100, 50);
        // The width of 160 is what the hover test later expects of the label.
        expand.frames("Hover_Text", 2, 160, 40);
        atlases["expand"] = expand.build();
        qlmtest::iso::AtlasBuilder grass;
        grass.add("grassFull", 300, 150);
        atlases["grassFull"] = grass.build();
        // Each snow piece gets an atlas whose id is the piece's own name. These are the names that
        // edgesFor and cornersFor return, and the plot view's children are later compared by them.
        for (const char* piece : {"SnowNW", "SnowNE", "SnowSE", "SnowSW", "SnowN", "SnowN2", "SnowN3",
                                  "SnowS", "SnowS2", "SnowE", "SnowE2", "SnowW", "SnowW2", "SnowW3"}) {
            qlmtest::iso::AtlasBuilder snow;
            snow.add(piece, 20, 10);
            atlases[piece] = snow.build();
        }
        for (const auto& [id, atlas] : atlases) tarnwick::iso::TileAssetProvider::AtlasMaps.push_back(id);
        // An id that was not built above gives null, so the town sees only the art this fixture
        // serves.
        tarnwick::iso::TileAssetProvider::setAtlasSource([this](const std::string& id, bool) {
            auto it = atlases.find(id);
            return it == atlases.end() ? nullptr : it->second;
        });
        tarnwick::iso::TileAssetProvider::instance().dispose();
        // The id "Expansion" is the same one that plotRecord writes and that the purchase sends as
        // its first argument. The 3 by 3 footprint is the size of a plot.
        tarnwick::iso::IsoTileLibrary::instance().addTileInfo(
            std::make_shared<QLMIsoObjectTileInfo>("object", "Expansion", "LAND", "", 1, 0, false, 0, 0, 0, 3,
                                                   3, std::vector<std::string>{"generic"}));
        // The dispatcher returned here is the one the controller receives, so an event sent on it
        // later acts as the player's button. Every opening replaces popup and popupInfo, and a
        // test that needs the earlier ones has to keep its own copy.
        ExpansionController::REQUIREMENTS_POPUP = [this](const std::shared_ptr<QLMIsoObjectTileInfo>& info) {
            opened.push_back({info->x(), info->y()});
            popup = std::make_shared<rt::EventDispatcher>();
            popupInfo = info;
            return popup;
        };
        ExpansionController::PARTICLES = [](std::string_view) {
            return std::make_shared<rt::particles::ParticleSystem>(
                rt::particles::ParticleDescription{}, rt::Texture::fromBitmap(rt::Bitmap(4, 4, 0xFFFFFFFF)),
                7);
        };
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        startLink();
    }
    void TearDown() override {
        // Some tests dispose of the town and let it go themselves, hence the check. It is taken
        // down before the base fixture removes the model beneath it.
        if (town) town->dispose();
        town.reset();
        tarnwick::analytics::Analytics::instance().removeTrackers();
        ModelFixture::TearDown();
    }
    // The player owns the plots and has the sun gems, gold and roses given; the town is shown.
    void showTown(const std::vector<IsoCell>& plots, int deeds = 0, int gold = 1000, int roses = 20) {
        login(fixturePlayer(150, gold, roses));
        auto& user = *model::UserManager::instance().user();
        for (auto c : plots) user.expansionTiles.push_back(plotRecord(c));
        if (deeds) user.addUserItem("Deed", deeds);
        container = std::make_shared<rt::Sprite>();
        stage.addChild(container);
        town = std::make_shared<QLMIsoEngine>(container, stage);
        town->addWorld(std::make_shared<IsoWorld>(63, 63));
        // The camera is moved to a known place after the world is added, replacing the position
        // the town opened with.
        town->worldView()->setPosition(640, 50);
    }
    ExpansionController& controller() const { return *town->expansionController(); }
    const IsoWorld& world() const { return *town->worldView()->model(); }
    // The view's offset is added but no scale is applied, so the result is right only while the
    // town is shown at its natural size.
    rt::Point screenOf(IsoCell c) const {
        rt::Point p = town->getTilePosition(c);
        return {p.x + town->worldView()->x(), p.y + town->worldView()->y()};
    }
    void tap(IsoCell cell) { controller().handleMouseClick(screenOf(cell)); }
    // The event carries the latest popup's description, and its type chooses the payment:
    // EXPANSION_CONFIRM pays with gold and sun gems, EXPANSION_BOUGHT with roses.
    void answerPopup(std::string_view type) {
        ExpansionEvent e{std::string(type), popupInfo};
        popup->dispatchEvent(e);
    }
    // "NONE" is the error code of a successful reply. The settle that follows lets the reply reach
    // the controller before the test goes on.
    void answerServer(IsoCell corner) {
        remote.answer("buyAndPlaceTownTile",
                      FakeRemoteEndpoint::envelope("NONE", rt::toValue(plotRecord(corner))));
        settle();
    }
    // Time passes in steps of at most 0.05 s, so delayed calls and particles run as they would
    // over many frames: 0.12 becomes 0.05, 0.05 and 0.02. The small tolerance prevents an extra
    // sliver of a step when the sum of the steps falls just short through rounding.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            stage.juggler().advanceTime(std::min(0.05, seconds - t));
    }
    int deeds() const { return model::UserManager::instance().getDeedCount(); }
    const model::User& user() const { return *model::UserManager::instance().user(); }
    size_t boughtEvents() const {
        size_t n = 0;
        for (const auto& e : questEvents) n += e->type() == ExpansionEvent::EXPANSION_BOUGHT;
        return n;
    }
    // Returns the first note in the overlay layer, or null if there is none, so it also serves to
    // check that a note has left.
    std::shared_ptr<ui::Flyoff> flyOff() const {
        auto* overlay = town->worldView()->getLayerView("overlay");
        for (int i = 0; i < overlay->numChildren(); ++i)
            if (auto f = std::dynamic_pointer_cast<ui::Flyoff>(overlay->getChildAt(i))) return f;
        return nullptr;
    }

    std::map<std::string, std::shared_ptr<rt::TextureAtlas>> atlases;
    rt::Stage stage{1280, 800};
    std::shared_ptr<rt::Sprite> container;
    std::shared_ptr<QLMIsoEngine> town;
    std::vector<IsoCell> opened;
    std::shared_ptr<rt::EventDispatcher> popup;
    std::shared_ptr<QLMIsoObjectTileInfo> popupInfo;
    std::shared_ptr<ActionTracker> tracker = std::make_shared<ActionTracker>();
};

// Sixteen plots in a row along x: the next one costs 300 gold and 1 sun gem, or 2 roses.
std::vector<IsoCell> sixteenPlots() {
    std::vector<IsoCell> plots;
    // The corners run from {3, 3} to {48, 3}, which covers cells 1 to 48 along x. The next plot
    // therefore has its corner at {51, 3}, and a tap on {50, 2} falls inside it.
    for (int i = 1; i <= 16; ++i) plots.push_back({3 * i, 3});
    return plots;
}

TEST(ExpansionPlotTest, PlotsBeginAtCellOneInBlocksOfThree) {
    // A cell is rounded up to the next multiple of three, and a multiple of three stays as it is:
    // 4 gives 6, and 61 gives 63. The two loops' checks show that x and z are rounded
    // independently.
    struct Case {
        int cell, corner;
    } cases[] = {{1, 3}, {2, 3}, {3, 3}, {4, 6}, {6, 6}, {7, 9}, {61, 63}, {63, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(ExpansionController::plotCorner({c.cell, 1}), (IsoCell{c.corner, 3}));
        EXPECT_EQ(ExpansionController::plotCorner({2, c.cell}), (IsoCell{3, c.corner}));
    }
}

TEST_F(ExpansionControllerTest, OnlyAnUnownedPlotInsideTheTownSharingASideWithOwnedLandIsOffered) {
    // The first plot covers cells 4 to 6 by 1 to 3, the second 61 to 63 in both directions. Cell
    // {8, 5} belongs to plot {9, 6}, which meets the first only at a corner, while {62, 60}
    // belongs to {63, 60}, which shares a full side with the second.
    showTown({{6, 3}, {63, 63}});
    struct Case {
        const char* name;
        IsoCell cell;
        std::optional<IsoCell> plot;
    } cases[] = {
        {"cell x 0 beside the owned plot", {0, 2}, std::nullopt},
        {"cell z 0", {5, 0}, std::nullopt},
        {"beyond the last cell", {64, 62}, std::nullopt},
        {"an owned cell", {5, 2}, std::nullopt},
        {"a plot touching owned land at a corner only", {8, 5}, std::nullopt},
        {"far from owned land", {30, 30}, std::nullopt},
        {"west of the owned plot", {2, 2}, IsoCell{3, 3}},
        {"east of the owned plot", {7, 1}, IsoCell{9, 3}},
        {"south of the owned plot", {5, 5}, IsoCell{6, 6}},
        {"beside the far corner plot", {62, 60}, IsoCell{63, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // The rule is checked directly and then through a tap, which must open exactly one popup
        // for the plot found, or none at all.
        EXPECT_EQ(controller().eligiblePlot(c.cell), c.plot);
        tap(c.cell);
        EXPECT_EQ(opened, c.plot ? std::vector<IsoCell>{*c.plot} : std::vector<IsoCell>{});
    }
}

TEST(ExpansionTileTest, EdgesAndCornersFollowTheNeighbouringPlots) {
    using V = std::vector<std::string>;
    // The plot under test is {6, 6}. An owned side removes its edge piece. A corner depends on the
    // two sides that meet there and on the diagonal plot: with none owned it is the plain piece,
    // with both sides but no diagonal the "2" piece, with one side alone nothing. A diagonal alone
    // gives the "3" piece at north and west and nothing at south and east. With {3, 6} owned,
    // SnowNW goes, and so do the north and west corners it touches.
    struct Case {
        const char* name;
        std::vector<IsoCell> neighbours;
        V edges, corners;
    } cases[] = {
        {"alone", {}, {"SnowNW", "SnowNE", "SnowSE", "SnowSW"}, {"SnowN", "SnowS", "SnowE", "SnowW"}},
        {"owned on all four sides",
         {{3, 6}, {6, 3}, {9, 6}, {6, 9}},
         {},
         {"SnowN2", "SnowS2", "SnowE2", "SnowW2"}},
        {"only the north diagonal",
         {{3, 3}},
         {"SnowNW", "SnowNE", "SnowSE", "SnowSW"},
         {"SnowN3", "SnowS", "SnowE", "SnowW"}},
        {"only the west diagonal",
         {{3, 9}},
         {"SnowNW", "SnowNE", "SnowSE", "SnowSW"},
         {"SnowN", "SnowS", "SnowE", "SnowW3"}},
        {"only the south and east diagonals",
         {{9, 9}, {9, 3}},
         {"SnowNW", "SnowNE", "SnowSE", "SnowSW"},
         {"SnowN", "SnowW"}},
        {"one side", {{3, 6}}, {"SnowNE", "SnowSE", "SnowSW"}, {"SnowS", "SnowE"}},
        {"all eight around", {{3, 3}, {6, 3}, {9, 3}, {3, 6}, {9, 6}, {3, 9}, {6, 9}, {9, 9}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IsoWorld world(63, 63);
        world.addExpansion({6, 6}, 3);
        for (auto n : c.neighbours) world.addExpansion(n, 3);
        EXPECT_EQ(ExpansionTile::edgesFor(world, {6, 6}), c.edges);
        EXPECT_EQ(ExpansionTile::cornersFor(world, {6, 6}), c.corners);
    }
}

// The town opens on the player's land, however far from the town's middle it lies; the camera
// limits keep the land at the town's top corner as low on the screen as they allow. Centring
// again (as the root does after a scene) brings a panned camera back to the land.
TEST_F(ExpansionControllerTest, TheTownOpensOnTheOwnedLand) {
    // `first` and `last` are cells, not plot corners: the plots {33, 33}, {36, 33} and {33, 36}
    // span cells 31 to 36, since each corner is the highest cell of its three.
    struct Row {
        const char* name;
        std::vector<IsoCell> plots;
        IsoCell first, last;  // the owned cells' extent
        bool centred;         // the land's middle at the screen's centre, else held by the top limit
    } rows[] = {
        {"the newcomer's land at the top corner", {{3, 3}, {6, 3}, {3, 6}, {6, 6}}, {1, 1}, {6, 6}, false},
        {"land in the town's middle", {{33, 33}, {36, 33}, {33, 36}}, {31, 31}, {36, 36}, true},
        {"a strip along the right side", {{30, 3}, {33, 3}, {36, 3}, {39, 3}}, {28, 1}, {39, 3}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (town) town->dispose();
        login(fixturePlayer(150, 1000, 20));
        auto& user = *model::UserManager::instance().user();
        for (auto c : row.plots) user.expansionTiles.push_back(plotRecord(c));
        // The town is put together here and not by showTown, which would move the camera
        // afterwards and hide the opening position under test.
        container = std::make_shared<rt::Sprite>();
        stage.addChild(container);
        town = std::make_shared<QLMIsoEngine>(container, stage);
        town->addWorld(std::make_shared<IsoWorld>(63, 63));
        // The first pass checks the position chosen on opening. The pan and recentring at the end
        // of the loop body then prepare the second pass, which must satisfy the same checks.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "on opening" : "centred again after a pan");
            for (IsoCell c :
                 {row.first, row.last, IsoCell{row.first.x, row.last.z}, IsoCell{row.last.x, row.first.z}}) {
                rt::Point p = screenOf(c);
                EXPECT_TRUE(p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 800)
                    << "cell " << c.x << "," << c.z << " shows at " << p.x << "," << p.y;
            }
            rt::Point a = screenOf(row.first), b = screenOf(row.last);
            // Halfway between the extreme cells is the middle of the land, and for centred land it
            // must fall on half the 1280 by 800 stage, which is 640, 400.
            rt::Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
            if (row.centred) {
                EXPECT_NEAR(middle.x, 640, 0.5);
                EXPECT_NEAR(middle.y, 400, 0.5);
            } else {
                EXPECT_FLOAT_EQ(town->worldView()->y(), 50) << "the top limit holds the camera";
            }
            town->worldView()->setPosition(-2000, -1500);
            // Centring comes before the limits because it may ask for a position they do not
            // allow, as with the newcomer's land, where the limit has the last word.
            town->centerView();
            town->enforceWorldLimits();
        }
    }
}

TEST_F(ExpansionControllerTest, APlotViewLaysItsGrassOverItsEdgesAndLosesTheEdgesANeighbourCovers) {
    showTown({{6, 6}});
    ASSERT_EQ(town->expansionTiles().size(), 1u);
    // This reference is read again after the reload below, so the test relies on the plot view
    // being rebuilt in place and not replaced by a new object.
    const auto& plot = *town->expansionTiles().front();
    auto names = [](const rt::Sprite& s) {
        std::vector<std::string> out;
        for (int i = 0; i < s.numChildren(); ++i) out.push_back(s.getChildAt(i)->name());
        return out;
    };
    // Children are drawn in order, so the grass at the end of the list covers the inner parts of
    // the four edges.
    EXPECT_EQ(names(*plot.background()),
              (std::vector<std::string>{"SnowNW", "SnowNE", "SnowSE", "SnowSW", "grassFull"}));
    EXPECT_EQ(plot.background()->parent(), town->worldView()->getLayerView("terrain"));
    EXPECT_EQ(plot.corners()->parent(), town->worldView()->getLayerView("border"));
    // {3, 6} borders the plot on its north-west side. The edge it covers disappears only when the
    // expansions are reloaded.
    town->addExpansion({3, 6});
    town->reloadExpansions();
    EXPECT_EQ(names(*plot.background()),
              (std::vector<std::string>{"SnowNE", "SnowSE", "SnowSW", "grassFull"}));
}

TEST_F(ExpansionControllerTest, BothPaymentRoadsSendTheirFiveArgumentsInOrder) {
    struct Case {
        const char* name;
        std::string_view answer;
        bool roses;
        std::vector<std::string> actions;
    } cases[] = {
        {"gold and sun gems",
         ExpansionEvent::EXPANSION_CONFIRM,
         false,
         {"Economy: Used Sun Gem", "Economy: Land Purchased"}},
        {"roses", ExpansionEvent::EXPANSION_BOUGHT, true, {"Economy: Land Purchased Premium"}},
    };
    showTown({{3, 3}});
    IsoCell plot{6, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remote.sent.clear();
        tracker->actions.clear();
        sounds.clear();
        // Cell {5, 2} lies in plot {6, 3}, the corner that has to appear as the second and third
        // arguments.
        tap({5, 2});
        answerPopup(c.answer);
        ASSERT_EQ(remote.sentCount("buyAndPlaceTownTile"), 1u);
        const auto& args = remote.sent.back().args;
        ASSERT_EQ(args.size(), 5u);
        EXPECT_EQ(args[0].toString(), "Expansion");
        EXPECT_EQ(args[1].toNumber(), plot.x);
        EXPECT_EQ(args[2].toNumber(), plot.z);
        EXPECT_FALSE(args[3].toBool());
        EXPECT_EQ(args[4].toBool(), c.roses);
        // The tracking and the sound are checked before any reply is given, so both belong to
        // sending the order and not to its success.
        EXPECT_EQ(tracker->actions, c.actions);
        EXPECT_EQ(sounds, std::vector<std::string>{"ISO_EXPANDED"});
        // Refused, so the next case buys the same plot.
        remote.answer("buyAndPlaceTownTile", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
        settle();
    }
}

TEST_F(ExpansionControllerTest, TheAnswerChargesThePriceAndFliesOffTheSunGemsOrTheRoses) {
    struct Case {
        const char* name;
        std::string_view answer;
        const char* flyText;
        int gold, roses, deeds;
    } cases[] = {
        {"gold and sun gems", ExpansionEvent::EXPANSION_CONFIRM, "-1", 700, 20, 1},
        {"roses", ExpansionEvent::EXPANSION_BOUGHT, "-2", 1000, 18, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (town) town->dispose();
        // The quest events are emptied for each case, because the count of purchases below must be
        // one and not a running total.
        questEvents.clear();
        showTown(sixteenPlots(), 2);
        controller().handleMouseMove({50, 2});
        tap({50, 2});
        answerPopup(c.answer);
        EXPECT_EQ(user().gameCurrency, 1000) << "nothing is charged before the answer";
        answerServer({51, 3});
        auto note = flyOff();
        ASSERT_TRUE(note);
        EXPECT_EQ(note->text()->text(), c.flyText);
        EXPECT_FLOAT_EQ(note->scaleX(), 0.8f);
        EXPECT_EQ(user().gameCurrency, c.gold);
        EXPECT_EQ(user().premiumCurrency, c.roses);
        EXPECT_EQ(deeds(), c.deeds);
        // Sixteen plots were owned at login, and the record in the reply adds the seventeenth.
        EXPECT_EQ(user().expansionTiles.size(), 17u);
        EXPECT_EQ(boughtEvents(), 1u);
        advance(1.1);
        EXPECT_FALSE(flyOff()) << "the note leaves after its second";
    }
}

TEST_F(ExpansionControllerTest, TheLandIsOwnedThreeSecondsInAndTapsWaitForTheLastSnowMeltParticle) {
    showTown({{3, 3}});
    tap({5, 2});
    answerPopup(ExpansionEvent::EXPANSION_CONFIRM);
    answerServer({6, 3});
    EXPECT_TRUE(controller().curExpanding());
    EXPECT_TRUE(town->expansionControllerActive());
    // The first sound came with the order, the second with the server's reply.
    EXPECT_EQ(sounds, (std::vector<std::string>{"ISO_EXPANDED", "ISO_EXPANDED"}));
    // The clock starts at the reply. At 2.9 s the land is still not owned, and at 3.1 s it is,
    // which places the change at the three-second mark.
    advance(2.9);
    EXPECT_FALSE(world().isOwned(5, 2));
    EXPECT_EQ(town->expansionTiles().size(), 1u);
    opened.clear();
    tap({2, 5});
    EXPECT_TRUE(opened.empty()) << "a tap during the expansion is ignored";
    advance(0.2);
    EXPECT_TRUE(world().isOwned(5, 2));
    EXPECT_EQ(town->expansionTiles().size(), 2u);
    ASSERT_TRUE(controller().snowMelt());
    EXPECT_GT(controller().snowMelt()->numParticles(), 0);
    advance(2.0);  // t = 5.1: the melt stops emitting, its particles still live
    EXPECT_TRUE(controller().curExpanding());
    advance(1.5);
    // This reaches 6.6 s. The particles live for 1 s after the melt stops, so the last has gone,
    // and only then is the controller free again and its effects taken off the stage.
    EXPECT_FALSE(controller().curExpanding());
    EXPECT_FALSE(controller().snowMelt());
    EXPECT_EQ(controller().effectTop()->parent(), nullptr);
    EXPECT_EQ(controller().effectBottom()->parent(), nullptr);
    tap({2, 5});
    EXPECT_EQ(opened, (std::vector<IsoCell>{IsoCell{3, 6}}));
}

TEST_F(ExpansionControllerTest, ARefusalOrAnAnswerWithoutARecordChangesNothing) {
    struct Case {
        const char* name;
        rt::Value answer;
        // A refusal is an ordinary answer and leaves no trace line. A reply that reports success
        // but carries no record is logged with NULL_TILE_ERROR. Neither one may touch the money,
        // the gems or the land.
        bool traced;
    } cases[] = {
        {"refused", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"), false},
        {"no record", FakeRemoteEndpoint::envelope("NONE"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (town) town->dispose();
        clearTrace();
        showTown(sixteenPlots(), 2);
        tap({50, 2});
        answerPopup(ExpansionEvent::EXPANSION_CONFIRM);
        remote.answer("buyAndPlaceTownTile", c.answer);
        settle();
        EXPECT_EQ(tracedLine(std::string(ExpansionController::NULL_TILE_ERROR)), c.traced);
        EXPECT_EQ(user().gameCurrency, 1000);
        EXPECT_EQ(deeds(), 2);
        EXPECT_EQ(user().expansionTiles.size(), 16u);
        EXPECT_FALSE(controller().curExpanding());
        // Waiting past the three-second mark shows that no expansion was quietly started.
        advance(3.5);
        EXPECT_FALSE(world().isOwned(50, 2));
        EXPECT_FALSE(flyOff());
        opened.clear();
        tap({50, 2});
        EXPECT_EQ(opened.size(), 1u) << "the controller is ready again";
    }
}

TEST_F(ExpansionControllerTest, APlotWaitingForTheServerIsNotOfferedOrBoughtAgain) {
    showTown({{3, 3}});
    tap({5, 2});
    auto first = popup;
    auto info = popupInfo;
    answerPopup(ExpansionEvent::EXPANSION_CONFIRM);
    opened.clear();
    // The wait is tied to the plot and not to the controller as a whole: {5, 2} lies in the
    // pending plot {6, 3} and is ignored, while {2, 5} lies in {3, 6} and still opens its popup.
    tap({5, 2});
    EXPECT_TRUE(opened.empty()) << "the pending plot opens no popup";
    tap({2, 5});
    EXPECT_EQ(opened, (std::vector<IsoCell>{IsoCell{3, 6}})) << "another plot still can be chosen";
    // That popup's answer for the pending plot (its description says the same corner) sends nothing.
    info->setX(6);
    info->setY(3);
    answerPopup(ExpansionEvent::EXPANSION_BOUGHT);
    EXPECT_EQ(remote.sentCount("buyAndPlaceTownTile"), 1u);
    // An error reply ends the wait as well, otherwise the plot could not be chosen again.
    remote.answer("buyAndPlaceTownTile", FakeRemoteEndpoint::envelope("UNKNOWN"));
    settle();
    opened.clear();
    tap({5, 2});
    EXPECT_EQ(opened, (std::vector<IsoCell>{IsoCell{6, 3}})) << "offered again after the error";
}

TEST_F(ExpansionControllerTest, HoverShowsTheHighlightOncePerPlotAndHidesOffThePlots) {
    showTown({{3, 3}});
    controller().handleMouseMove({5, 2});
    EXPECT_TRUE(controller().highlightShown());
    auto* objects = town->worldView()->getLayerView("object");
    EXPECT_EQ(controller().highlightBottom()->parent(), objects);
    EXPECT_EQ(controller().highlightTop()->parent(), objects);
    // The highlight is centred on the position of the plot's corner cell and raised by 16. Its own
    // width and height enter the sum because a display object is placed by its top left.
    rt::Point p = town->getTilePosition({6, 3});
    EXPECT_FLOAT_EQ(controller().highlightBottom()->x(), p.x - controller().highlightBottom()->width() / 2);
    EXPECT_FLOAT_EQ(controller().highlightBottom()->y(),
                    p.y - controller().highlightBottom()->height() / 2 - 16);
    // {4, 1} and {5, 2} are different cells of the same plot, so moving between them must not
    // restart the highlight or its sound.
    controller().handleMouseMove({4, 1});
    EXPECT_EQ(sounds, std::vector<std::string>{"ISO_EXPAND_OVER"}) << "the same plot plays once";
    EXPECT_LT(controller().label()->alpha(), 0.01f) << "the label starts unseen";
    ASSERT_EQ(controller().highlightTop()->numChildren(), 2) << "the label's frame and the label";
    EXPECT_EQ(controller().highlightTop()->getChildAt(0)->name(), "Hover_Text");
    // Dividing by the scale gives the label's unscaled width, which is compared with the 160 of
    // the Hover_Text art.
    EXPECT_FLOAT_EQ(controller().label()->width() / controller().label()->scaleX(), 160)
        << "sized like its frame";
    // {2, 2} lies on owned land and therefore names no plot for sale, so the highlight is detached
    // from the layer and not just made invisible.
    controller().handleMouseMove({2, 2});
    EXPECT_FALSE(controller().highlightShown());
    EXPECT_EQ(controller().highlightBottom()->parent(), nullptr);
    // Disabling stops both hovering and tapping, and enabling makes the same tap work again.
    controller().disable();
    controller().handleMouseMove({5, 2});
    tap({5, 2});
    EXPECT_FALSE(controller().highlightShown());
    EXPECT_TRUE(opened.empty());
    controller().enable();
    tap({5, 2});
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ExpansionControllerTest, TheTownForwardsATapOnBareLandAndAReloadRebuildsThePieces) {
    showTown({{3, 3}});
    rt::test::TouchDriver touch{stage};
    // This tap enters through the stage, so the town's own touch handling has to pass it on. The
    // other tests call the controller directly.
    touch.tap(screenOf({5, 2}));
    EXPECT_EQ(opened, (std::vector<IsoCell>{IsoCell{6, 3}}));
    // Holding the old highlight keeps it alive, so the rebuilt one cannot land at the same address
    // and make the comparison below meaningless.
    auto before = controller().highlightBottom();
    town->reloadTextures();
    EXPECT_NE(controller().highlightBottom(), before);
    // Five children are the four edges of a plot without neighbours and its grass, so the reload
    // has replaced the pieces and not added to them.
    EXPECT_EQ(town->expansionTiles().front()->background()->numChildren(), 5);
    // A zoom change after the town is gone reaches nothing.
    town->dispose();
    tarnwick::iso::IsoZoomController::instance().setZoom(1.5);
    town.reset();
}

TEST_F(ExpansionControllerTest, ATextureReloadDuringAnExpansionEndsItWithTheLandOwned) {
    showTown({{3, 3}});
    tap({5, 2});
    answerPopup(ExpansionEvent::EXPANSION_CONFIRM);
    answerServer({6, 3});
    // The reload comes one second in, two seconds before the land would have become owned by
    // itself.
    advance(1);
    town->reloadTextures();
    EXPECT_FALSE(controller().curExpanding());
    EXPECT_TRUE(world().isOwned(5, 2));
    // This runs past the original three-second mark. If the delayed step were still pending it
    // would add the plot again, giving three plots in place of two.
    advance(3);
    EXPECT_EQ(town->expansionTiles().size(), 2u) << "the plot is added once";
}

}  // namespace
}  // namespace qlm::iso

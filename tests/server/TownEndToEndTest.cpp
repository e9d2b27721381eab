// The town against quillmere-server on loopback: the town canvas loads the player's town from the
// server's records (laid out through the test destination), and every operation on it reaches the
// server in order, with the figures of client and server agreeing afterwards; visits to friends
// and to strangers, and answers that come too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/iso/IsoLayer.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/iso/BuildTimer.h"
#include "qlm/iso/ExpansionController.h"
#include "qlm/iso/MobileQLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/StaffingMeter.h"
#include "qlm/iso/engine/BuildController.h"
#include "qlm/iso/engine/events/ExpansionEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/ui/Flyoff.h"
#include "qlm/ui/QLMButton.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/render/Bitmap.h"
#include "support/CompiledContent.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using namespace qlm;
using tarnwick::iso::IsoTileView;

// The town objects of these tests, for the server and the client alike.
constexpr const char* OBJECTS = R"(<TileType id="object" source="TERRAIN_SWF">
  <IsoTile internalId="cottage" displayName="COTTAGE" level="1" cost="300" premium="no" appeal="20" xp="15" seconds="0" width="2" depth="2" subgroups="building"/>
  <IsoTile internalId="bakery" displayName="BAKERY" level="1" cost="200" premium="no" appeal="30" xp="20" seconds="600" width="1" depth="1" subgroups="building"/>
  <IsoTile internalId="lamp" displayName="LAMP" level="1" cost="100" premium="no" appeal="5" xp="10" seconds="0" width="1" depth="1" subgroups="decoration"/>
  <IsoTile internalId="dirtPath" displayName="DIRT" level="1" cost="10" premium="no" appeal="0" xp="1" seconds="0" width="1" depth="1" subgroups="path"/>
  <IsoTile internalId="stonePath" displayName="STONE" level="1" cost="25" premium="no" appeal="1" xp="2" seconds="0" width="1" depth="1" subgroups="path"/>
  <IsoTile internalId="daisy" displayName="DAISY" level="1" cost="0" premium="no" appeal="0" xp="0" seconds="0" width="1" depth="1" subgroups="flair"/>
  <IsoTile internalId="mill" displayName="MILL" level="1" cost="100" premium="no" appeal="25" xp="5" seconds="60" skipCost="4" width="1" depth="1" subgroups="building"/>
  <IsoTile internalId="tower" displayName="TOWER" level="1" cost="0" premium="yes" appeal="40" xp="0" seconds="0" friends="5" width="1" depth="1" subgroups="beacon"/>
  <IsoTile internalId="Expansion" displayName="LAND" level="1" cost="0" premium="no" appeal="0" xp="0" seconds="0" width="3" depth="3" subgroups="generic"/>
</TileType>)";

// A town record in the form seedTown takes. With `completed` false the record describes a building
// still under construction.
rt::Value object(const std::string& id, int x, int z, bool completed = true) {
    return rt::Value::object(
        {{"tileId", id}, {"x", x}, {"z", z}, {"flipped", false}, {"completed", completed}});
}

// The cells (x, z) of the starting land as the game calls name them: "x z".
std::string cells(int x, int z) {
    // For example, cells(5, 5) is "32 32", since land(5) is 28 - 1 + 5. The expected call lines
    // are built from this text, so it must match the spacing that received() writes.
    return std::to_string(land(x)) + " " + std::to_string(land(z));
}

// Land beyond the starting plots: none.
rt::Value home() {
    return rt::Value::array({});
}

// A HUD that only remembers the last mode set on it. The test and the canvas share one instance,
// so what the engine sets can be read back here.
class RecordingHud : public iso::TownHud {
public:
    std::string mode() const override { return _mode; }
    void setMode(const std::string& mode) override { _mode = mode; }

private:
    std::string _mode = "iso";
};

// Runs the real town canvas against the server process. A test makes its friends, calls showHome,
// acts on the engine or by taps, calls settle, and then compares three things: the calls the
// server received, the player model, and the server's own figures. The hooks set in SetUp collect
// what the game would have told its quests and popups, in order.
class TownEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // asked for here.
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        fs::path built = fs::path(binaryDir()) / "content";
        if (!fs::exists(built / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
        // The server reads its objects from this file and the client parses the same string
        // further down. Prices, build times and sizes must agree on both sides, or the comparisons
        // of purses would fail for no fault of the town.
        restartServer([&] { std::ofstream(contentFile("xml/iso_objects.xml")) << OBJECTS; });
        auto map = nlohmann::json::parse(std::ifstream(built / "asset_map.json"));
        // The asset map leads from a logical path to the compiled file's name; the document is
        // then kept under the id the game asks for.
        auto load = [&](const std::string& id, const std::string& logical) {
            auto doc = std::make_shared<pugi::xml_document>();
            ASSERT_TRUE(doc->load_file((built / map.at(logical).get<std::string>()).c_str())) << logical;
            docs[id] = doc;
        };
        persist::registerRecordAliases();
        load("ISO_CONFIG_XML", "xml/isoconfig.xml");
        load("ISO_TILES_XML", "xml/isotiles.xml");
        load("ITEMS_XML", "xml/items.xml");
        load("STRINGS", "xml/en-us/strings.xml");
        auto objects = std::make_shared<pugi::xml_document>();
        objects->load_string(OBJECTS);
        docs["ISO_OBJECTS_XML"] = objects;
        // The provider answers from docs, a member of this fixture, and gives null for an id it
        // does not hold. TearDown takes it away again, because it would otherwise outlive the map
        // it reads.
        tarnwick::loading::LoadedXml::setProvider(
            [this](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
                auto it = docs.find(id);
                return it == docs.end() ? nullptr : it->second;
            });
        data::ItemLibrary::instance().loadItemXml(*docs["ITEMS_XML"]);
        tarnwick::utils::Localization::instance().loadXML(docs["STRINGS"]->document_element());
        tarnwick::ui::StageContext::setStage(&stage);
        // No atlas means no pictures: these tests look at cells, models and calls only.
        tarnwick::iso::TileAssetProvider::setAtlasSource([](const std::string&, bool) { return nullptr; });
        auto& hooks = model::GameNeighbours::instance().hooks;
        // Events are kept by type in the order the quests hear them. For a completed placement the
        // number of calls still pending at that moment is kept too, which shows whether the
        // purchase had gone out yet.
        hooks.questDispatch = [this](rt::Event& e) {
            quest.push_back(e.type());
            // What the server had been sent when the quests heard it.
            if (e.type() == "BuildEvent:PLACE_COMPLETE")
                pendingAtPlaceComplete.push_back(services::DatabaseService::instance().pendingCalls());
        };
        hooks.showSmallPopup = [this](const std::string& title, const std::string& body, bool) {
            popups.push_back(title + ": " + body);
        };
        // Answers from the tile library the canvas itself uses, so the player model works with the
        // same prices as the town. An unknown id, or a tile that is no town object, gives nullopt.
        hooks.townObject = [](const std::string& id) -> std::optional<data::TownObjectInfo> {
            auto& library = tarnwick::iso::IsoTileLibrary::instance();
            if (!library.hasTileInfo(id)) return std::nullopt;
            auto* info = dynamic_cast<const iso::QLMIsoObjectTileInfo*>(library.getTileInfo(id).get());
            if (!info) return std::nullopt;
            data::TownObjectInfo o;
            o.id = id;
            o.typeId = info->typeId();
            o.premium = info->premium();
            o.cost = info->cost();
            o.lockedCost = info->lockedCost();
            o.level = info->level();
            o.xp = info->xp();
            o.appeal = info->appeal();
            o.secondsToBuild = info->secondsToBuild();
            o.friends = info->friends();
            o.skipCost = info->skipCost();
            o.subgroups = info->subgroups();
            return o;
        };
        model::UserManager::instance().setTicker(&ticker);
        model::UserManager::instance().init();
        link();
    }
    // The canvas goes first, while the stage and the documents it may use are still there. It is
    // null when SetUp failed or was skipped, or when the test never showed a town.
    void TearDown() override {
        if (canvas) canvas->dispose();
        canvas.reset();
        stage.removeChildren(0, -1, true);
        tarnwick::ui::StageContext::setStage(nullptr);
        tarnwick::loading::LoadedXml::setProvider(nullptr);
        GameServerFixture::TearDown();
    }

    // Signs the player in last (the link speaks for the last one signed in), loads its state into
    // the player model and shows its town.
    void showHome(rt::Value objects, rt::Value satchel = rt::Value::array({}),
                  rt::Value figures = rt::Value::object({})) {
        // Since the last sign-in decides whom the link speaks for, each other account has to be
        // signed in before this call.
        me = signIn("acct-me", "", "Mira Quill");
        control("seedTown", {me, std::move(objects), home(), std::move(satchel), std::move(figures)});
        // The friendships are made from the list makeFriend filled, so a friend made after
        // showHome would not be befriended.
        for (double f : friends) control("befriend", {me, f});
        // The model starts from the server's own answer and not from the seed, so both sides begin
        // with the same figures and the same record ids.
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me}))));
        iso::QLMStageIsoCanvas::Hooks hooks;
        hooks.grayMap = [] { return std::make_shared<tarnwick::iso::IsoWorld>(63, 63); };
        hooks.hud = hud;
        hooks.showVisitReward = [this](const persist::QLMFriend& f, bool gold, bool ink) {
            rewards.push_back(f.firstName + (gold ? " gold" : "") + (ink ? " ink" : ""));
        };
        canvas = std::make_shared<iso::QLMStageIsoCanvas>(stage, hooks);
        stage.addChild(canvas->asset());
        canvas->Init();
        // The starting land's first cell a little below the stage's top middle.
        rt::Point first = engine().getTilePosition({land(1), land(1)}),
                  origin = engine().getTilePosition({1, 1});
        // Taps have to fall on the 1280 x 800 stage, while the land lies deep inside the town. The
        // world is shifted so that the land's first cell stands 640 right and 50 down from where
        // cell 1, 1 would be with the world at 0, 0.
        engine().worldView()->setPosition(640 - (first.x - origin.x), 50 - (first.y - origin.y));
        settle();  // the home town's clock
        // What loading the town sent is forgotten here, so received() begins with the test's own
        // first action.
        control("clearReceived");
    }
    // A friend with a town, signed in before the player.
    double makeFriend(const std::string& account, rt::Value objects) {
        double id = signIn(account, "", account);
        control("seedTown", {id, std::move(objects), home(), rt::Value::array({}), rt::Value::object({})});
        friends.push_back(id);
        return id;
    }
    iso::QLMIsoEngine& engine() const { return *canvas->isoEngine(); }
    tarnwick::iso::IsoLayerView& objects() const { return *engine().worldView()->getLayerView("object"); }
    std::shared_ptr<IsoTileView> at(int x, int z) const { return objects().getTileViewByCoords(x, z); }
    // An empty cell gives an empty id, so a comparison fails with readable text where a null view
    // would crash.
    std::string idAt(int x, int z) const {
        auto v = at(x, z);
        return v ? v->model()->info()->tileId() : "";
    }
    // The tile position is relative to the world view, so the view's own offset is added to reach
    // stage coordinates.
    void tapCell(int x, int z) {
        rt::Point p = engine().getTilePosition({x, z});
        touch.tap({p.x + engine().worldView()->x(), p.y + engine().worldView()->y()});
    }
    // A call waiting for its next try counts as scheduled and not as pending, so both must be zero
    // before the figures of the two sides can be compared.
    void settle() {
        ASSERT_TRUE(pollUntil([] {
            auto& db = services::DatabaseService::instance();
            return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
        }));
    }
    // The game operations the server received since the town was shown, as "name arg arg ...".
    std::vector<std::string> received() {
        // Numbers are written as whole numbers, so a record id held as a double reads "12" and not
        // "12.000000". Other arguments, such as the flags, keep their own text, "true" or "false".
        std::vector<std::string> out;
        for (const auto& c : control("receivedCalls").listItems()) {
            std::string line = c.get("operation").toString();
            for (const auto& a : c.get("arguments").listItems())
                line +=
                    " " + (a.isNumber() ? std::to_string(static_cast<int64_t>(a.toNumber())) : a.toString());
            out.push_back(line);
        }
        return out;
    }
    // The texts of the fly-offs now on the overlay layer, in child order; other children of the
    // layer are passed over.
    std::vector<std::string> notes() const {
        std::vector<std::string> out;
        auto* overlay = engine().worldView()->getLayerView("overlay");
        for (int i = 0; i < overlay->numChildren(); ++i)
            if (auto n = std::dynamic_pointer_cast<ui::Flyoff>(overlay->getChildAt(i)))
                out.push_back(n->text()->text());
        return out;
    }
    model::User& user() { return *model::UserManager::instance().user(); }
    persist::RemoteUser server() { return figures(me); }
    // The record id of the player's object at the cell, as the server numbers it.
    std::string recordAt(int x, int z) {
        // Looks the id up in the player model by the object's own x and z, not by the other cells
        // a larger object covers. Tests read it before they move or sell the object. The "?" for
        // no match makes an expected call line differ visibly.
        for (const auto& t : user().townTiles)
            if (t.x == x && t.z == z) return std::to_string(static_cast<int64_t>(t.id));
        return "?";
    }

    // Half of this width is the 640 used in showHome to centre the land.
    rt::Stage stage{1280, 800};
    rt::test::TouchDriver touch{stage};
    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
    std::shared_ptr<RecordingHud> hud = std::make_shared<RecordingHud>();
    std::shared_ptr<iso::QLMStageIsoCanvas> canvas;
    // What the hooks heard since SetUp. showHome does not clear these lists, so a test that cares
    // about one step only clears `quest` itself.
    std::vector<std::string> quest, popups, rewards;
    std::vector<size_t> pendingAtPlaceComplete;
    std::vector<double> friends;
    double me = 0;
};

TEST_F(TownEndToEndTest, TheHomeTownIsBuiltFromTheServersRecords) {
    // One object of each kind, with the bakery unfinished and a lamp in the satchel only. The lamp
    // needs no place on the land.
    showHome(rt::Value::array({object("cottage", land(3), land(3)), object("bakery", land(5), land(1), false),
                               object("dirtPath", land(1), land(4)), object("dirtPath", land(1), land(5)),
                               object("daisy", land(4), land(5))}),
             rt::Value::array({rt::Value::object({{"itemId", "lamp"}, {"quantity", 1}})}));
    EXPECT_EQ(idAt(land(3), land(3)), "cottage");
    EXPECT_EQ(idAt(land(1), land(4)), "dirtPath");
    EXPECT_EQ(idAt(land(4), land(5)), "daisy");
    auto* cottage = dynamic_cast<iso::QLMIsoObjectTile*>(at(land(3), land(3))->model().get());
    auto* bakery = dynamic_cast<iso::QLMIsoObjectTile*>(at(land(5), land(1))->model().get());
    ASSERT_TRUE(cottage && bakery);
    EXPECT_FALSE(cottage->inBuildState);
    EXPECT_TRUE(bakery->inBuildState) << "a record without its finish date is being built";
    auto& world = *engine().worldView()->model();
    // All 36 cells from 28 to 33 on both axes must be owned. The two checks after the loop take
    // the cells diagonally and directly outside, so land shifted by one cell in either direction
    // fails.
    for (int x = land(1); x <= land(6); ++x)
        for (int z = land(1); z <= land(6); ++z) EXPECT_TRUE(world.isOwned(x, z)) << x << "," << z;
    EXPECT_FALSE(world.isOwned(land(7), land(7)));
    EXPECT_FALSE(world.isOwned(land(0), land(1))) << "plots begin at the land's first cell";
    for (const auto& v : objects().tileViews())
        EXPECT_NE(v->model()->info()->tileId(), "Expansion") << "land comes in as owned blocks";
    // Snow has to keep clear of the land and of the ring one cell wide around it: a spot passes
    // only when one of its coordinates is below 27 or above 34.
    for (const auto& s : engine().snowLayout())
        EXPECT_TRUE(s.x < land(0) || s.x > land(7) || s.z < land(0) || s.z > land(7))
            << "no snow next to owned land: " << s.x << "," << s.z;
    EXPECT_TRUE(received().empty()) << "loading sends nothing";
}

TEST_F(TownEndToEndTest, MovesFlipsStoresAndSalesReachTheServerInOrder) {
    showHome(rt::Value::array({object("cottage", land(2), land(2)), object("lamp", land(4), land(4)),
                               object("dirtPath", land(1), land(3)), object("stonePath", land(1), land(4))}));
    // The ids are read while the objects still lie where they were seeded; after the move,
    // recordAt for the old cell could no longer be relied on.
    std::string cottage = recordAt(land(2), land(2)), lamp = recordAt(land(4), land(4)),
                dirt = recordAt(land(1), land(3)), stone = recordAt(land(1), land(4));
    // Move the lamp to (5, 5).
    engine().setSelection(at(land(4), land(4)));
    engine().moveSelected();
    tapCell(land(5), land(5));
    EXPECT_EQ(idAt(land(5), land(5)), "lamp");
    EXPECT_EQ(at(land(4), land(4)), nullptr);
    // Waiting after each step fixes the order in which the calls reach the server, which the
    // comparison at the end depends on.
    settle();
    // Flip the cottage in place.
    engine().setSelection(at(land(2), land(2)));
    engine().rotateSelected();
    ASSERT_NE(at(land(2), land(2)), nullptr);
    EXPECT_TRUE(at(land(2), land(2))->model()->flipped());
    settle();
    // Store the lamp, then sell the row of two paths.
    engine().setSelection(at(land(5), land(5)));
    engine().storeSelected();
    settle();
    engine().setSelection(at(land(1), land(3)));
    // Both paths are sold by one sellSelected, yet each must go out as a sale of its own and with
    // its own note.
    engine().setMultiselection(iso::QLMIsoEngine::TileViews{at(land(1), land(3)), at(land(1), land(4))});
    int gold = user().gameCurrency;
    engine().sellSelected();
    // A sale pays a fifth of the price here: 10 gives 2 for the dirt path and 25 gives 5 for the
    // stone path. The notes are read before settle, so they do not wait for the server.
    EXPECT_EQ(notes(), (std::vector<std::string>{"+2", "+5"})) << "each path's own price rises over it";
    settle();
    // Turning an object in place sends two calls, a move to its own cell with the new flag and
    // then the flip, so the cottage appears twice in this list.
    EXPECT_EQ(received(),
              (std::vector<std::string>{"moveTownTile " + lamp + " " + cells(5, 5) + " false",
                                        "moveTownTile " + cottage + " " + cells(2, 2) + " true",
                                        "flipTownTile " + cottage + " true", "storeTownTile " + lamp,
                                        "sellTownTile " + dirt, "sellTownTile " + stone}));
    // The 7 is the sum of the two notes, 2 + 5. The server must arrive at the same purse on its
    // own.
    EXPECT_EQ(user().gameCurrency, gold + 7);
    auto s = server();
    EXPECT_EQ(s.gameCurrency, user().gameCurrency);
    EXPECT_EQ(held(s, "lamp"), 1) << "the stored lamp is in the satchel";
}

TEST_F(TownEndToEndTest, RepeatedPurchasesStopWhenThePlayerCannotPayForTheNext) {
    showHome(rt::Value::array({}), rt::Value::array({}), rt::Value::object({{"gold", 250}}));
    // The mode decides what a confirmed copy costs: here gold, while the satchel test uses
    // "inventory" and stored copies.
    engine().placementMode = "purchase";
    engine().startPlacement("lamp");
    tapCell(land(1), land(1));  // 200 is not above 250: the placement goes on
    settle();
    tapCell(land(2), land(1));  // 200 is above the 150 left: it ends after this copy
    settle();
    // This tap has to do nothing. Without the stop it would ask for a third lamp with only 50 gold
    // left.
    tapCell(land(3), land(1));
    settle();
    EXPECT_EQ(idAt(land(1), land(1)), "lamp");
    EXPECT_EQ(idAt(land(2), land(1)), "lamp");
    EXPECT_EQ(at(land(3), land(1)), nullptr);
    EXPECT_FALSE(engine().placementController()->inPlacement());
    // The two flags that end each line are the flip and, as the land purchases show, payment in
    // roses.
    EXPECT_EQ(received(),
              (std::vector<std::string>{"buyAndPlaceTownTile lamp " + cells(1, 1) + " false false",
                                        "buyAndPlaceTownTile lamp " + cells(2, 1) + " false false"}));
    ASSERT_FALSE(pendingAtPlaceComplete.empty());
    // Zero pending calls at the first event means the quests were told before the purchase was
    // handed to the database service.
    EXPECT_EQ(pendingAtPlaceComplete.front(), 0u)
        << "the quests hear the placement before the purchase goes out";
    // Two lamps at 100 each leave 50 of the 250, on both sides.
    EXPECT_EQ(user().gameCurrency, 50);
    EXPECT_EQ(server().gameCurrency, 50);
}

TEST_F(TownEndToEndTest, QuickConfirmsWithAPurchasePendingStopInTime) {
    showHome(rt::Value::array({}), rt::Value::array({}), rt::Value::object({{"gold", 250}}));
    engine().startPlacement("lamp");
    // No answer arrives between the confirms: the second copy waits behind the first call.
    tapCell(land(1), land(1));
    tapCell(land(2), land(1));
    tapCell(land(3), land(1));
    settle();
    // Three lamps would cost 300. The 50 left on the server shows that exactly two purchases were
    // carried out.
    EXPECT_EQ(at(land(3), land(1)), nullptr) << "two copies is all 250 gold pays for";
    EXPECT_EQ(server().gameCurrency, 50);
}

TEST_F(TownEndToEndTest, TheSatchelPlacesItsCopiesWithoutExperience) {
    showHome(rt::Value::array({}),
             rt::Value::array({rt::Value::object({{"itemId", "lamp"}, {"quantity", 3}})}));
    engine().placementMode = "inventory";
    engine().startPlacement("lamp");
    // Four taps for three stored copies: the last one proves that the placement has ended, since
    // its cell must stay empty.
    for (int x = 1; x <= 4; ++x) tapCell(land(x), land(2));
    EXPECT_TRUE(notes().empty()) << "no experience from the satchel";
    settle();
    EXPECT_EQ(at(land(4), land(2)), nullptr) << "the placement ends after the third copy";
    // The three calls go out together and may reach the server in any order.
    auto calls = received();
    // The lines differ only in x, 28 to 30, so sorting brings them into the order of the cells
    // whatever order they arrived in.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"placeStoredTile lamp " + cells(1, 2) + " false",
                                               "placeStoredTile lamp " + cells(2, 2) + " false",
                                               "placeStoredTile lamp " + cells(3, 2) + " false"}));
    EXPECT_EQ(held(server(), "lamp"), 0);
    // A copy out of the satchel is no purchase, so the quests must not hear of a completed
    // placement.
    EXPECT_TRUE(std::find(quest.begin(), quest.end(), "BuildEvent:PLACE_COMPLETE") == quest.end());
}

TEST_F(TownEndToEndTest, ARefusedPurchaseRemovesTheObjectAndGivesThePriceBackOnce) {
    showHome(rt::Value::array({}), rt::Value::array({}), rt::Value::object({{"gold", 500}}));
    // The refusal is set up before the tap, so the purchase that the tap sends runs into it.
    control("injectStatus", {"buyAndPlaceTownTile", "INSUFFICIENT_MONEY", 1});
    engine().startPlacement("lamp");
    tapCell(land(1), land(1));
    // With 500 gold the placement would go on to further copies, as two lamps cost only 200.
    // Ending it leaves one purchase, the refused one.
    engine().stopPlacement();
    settle();
    EXPECT_EQ(at(land(1), land(1)), nullptr);
    ASSERT_EQ(popups.size(), 1u);
    // Searching only at position 0 asks whether the message starts with this text; what follows it
    // is left open.
    EXPECT_EQ(popups[0].rfind("Error placing tile: ", 0), 0u) << popups[0];
    // The exact figure catches both mistakes: a price never given back would leave 400, and one
    // given back twice would leave 600.
    EXPECT_EQ(user().gameCurrency, 500);
    EXPECT_EQ(server().gameCurrency, 500);
}

TEST_F(TownEndToEndTest, AFlairSweptByAPlacementIsSoldBeforeThePurchase) {
    showHome(rt::Value::array({object("daisy", land(2), land(2))}), rt::Value::array({}),
             rt::Value::object({{"gold", 500}}));
    std::string daisy = recordAt(land(2), land(2));
    engine().startPlacement("cottage");
    // An object's cell is its highest one on both axes. The cottage is 2 x 2, so placed at
    // land(3), land(3) it covers steps 2 and 3 on each axis and sweeps the daisy at land(2),
    // land(2).
    tapCell(land(3), land(3));
    settle();
    // The server has to hear the sale first, because the daisy still holds a cell the cottage
    // needs.
    EXPECT_EQ(received(),
              (std::vector<std::string>{"sellTownTile " + daisy,
                                        "buyAndPlaceTownTile cottage " + cells(3, 3) + " false false"}));
    EXPECT_EQ(idAt(land(3), land(3)), "cottage");
    // A second cottage would bring the cost to 600, above the 500 held, so the placement ends
    // after one copy and the object goes straight into selection.
    EXPECT_EQ(hud->mode(), "build") << "a finished object stays selected";
    EXPECT_EQ(engine().currentSelection(), at(land(3), land(3)));
}

TEST_F(TownEndToEndTest, AVisitShowsTheFriendsTownPaysItsBonusOnceAndGoesHome) {
    // The friend's town differs from the home town in every cell checked, so each lookup tells
    // which of the two is shown.
    double ada = makeFriend("ada", rt::Value::array({object("bakery", land(4), land(4), false),
                                                     object("lamp", land(1), land(1))}));
    showHome(rt::Value::array({object("cottage", land(3), land(3))}), rt::Value::array({}),
             rt::Value::object({{"gold", 100}, {"energy", 10}}));
    persist::QLMFriend f;
    f.id = ada;
    f.firstName = "Ada";
    canvas->visitNeighbor(f);
    canvas->visitNeighbor(f);  // the same friend again: no second call
    settle();
    EXPECT_EQ(received(),
              (std::vector<std::string>{"visitFriend " + std::to_string(static_cast<int64_t>(ada))}));
    EXPECT_EQ(idAt(land(1), land(1)), "lamp");
    EXPECT_EQ(at(land(3), land(3)), nullptr) << "the player's own town is not shown";
    auto* bakery = dynamic_cast<iso::QLMIsoObjectTile*>(at(land(4), land(4))->model().get());
    ASSERT_NE(bakery, nullptr);
    // The exact list has one entry: two requests to visit the same friend gave one reward, with
    // both gold and ink.
    EXPECT_EQ(rewards, (std::vector<std::string>{"Ada gold ink"}));
    // The bonus is 50 gold, from 100 to 150, and 2 ink, from 10 to 12. The server is checked
    // separately below, as it books the bonus itself.
    EXPECT_EQ(user().gameCurrency, 150);
    EXPECT_EQ(user().energy(), 12);
    auto s = server();
    EXPECT_EQ(s.gameCurrency, 150);
    EXPECT_EQ(s.energy, 12);
    EXPECT_EQ(std::count(quest.begin(), quest.end(), "VisitNeighborEvent:VISIT_NEIGHBOR"), 1);
    // The selection is emptied before the tap, so a selection found afterwards could only come
    // from the tap in the friend's town.
    engine().setSelection(nullptr);
    tapCell(land(1), land(1));
    EXPECT_EQ(engine().currentSelection(), nullptr) << "nothing is selected in a friend's town";
    // The home town is checked without a settle: going home must show it from what the client
    // already holds.
    canvas->goHome();
    EXPECT_EQ(idAt(land(3), land(3)), "cottage");
    canvas->visitNeighbor(f);
    settle();
    // The reward popup still names the friend, but without gold or ink. The server's unchanged 150
    // shows that nothing was paid silently.
    EXPECT_EQ(rewards.back(), "Ada") << "no bonus on the second visit of the day";
    EXPECT_EQ(server().gameCurrency, 150);
}

TEST_F(TownEndToEndTest, AStrangersTownIsRefusedAndALateAnswerIsDropped) {
    double ada = makeFriend("ada", rt::Value::array({object("lamp", land(1), land(1))}));
    double bo = makeFriend("bo", rt::Value::array({object("dirtPath", land(2), land(2))}));
    // The stranger has a town but never enters `friends`, so showHome makes no friendship and the
    // server refuses the visit.
    double stranger = signIn("stranger", "", "Stranger");
    control("seedTown", {stranger, rt::Value::array({object("cottage", land(1), land(1))}), home(),
                         rt::Value::array({}), rt::Value::object({})});
    showHome(rt::Value::array({object("cottage", land(3), land(3))}));
    persist::QLMFriend s;
    s.id = stranger;
    s.firstName = "Stranger";
    canvas->visitNeighbor(s);
    settle();
    // A refused visit must leave no trace: the town, the neighbour, the HUD mode, the rewards and
    // the quests are each checked as they were at home.
    EXPECT_EQ(idAt(land(3), land(3)), "cottage") << "the home town stays";
    EXPECT_FALSE(canvas->curNeighbor().has_value());
    EXPECT_FALSE(model::UserManager::instance().neighborTown.has_value());
    EXPECT_EQ(hud->mode(), "iso");
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(std::count(quest.begin(), quest.end(), "VisitNeighborEvent:VISIT_NEIGHBOR"), 0);
    // Ada's answer arrives after the player has turned to Bo.
    persist::QLMFriend a, b;
    a.id = ada;
    a.firstName = "Ada";
    b.id = bo;
    b.firstName = "Bo";
    // Both visits go out before any answer is read, so Ada's answer arrives when Bo is already the
    // friend wanted.
    canvas->visitNeighbor(a);
    canvas->visitNeighbor(b);
    settle();
    EXPECT_EQ(idAt(land(2), land(2)), "dirtPath");
    EXPECT_EQ(at(land(1), land(1)), nullptr) << "Ada's town never shows as Bo's";
    // Only Bo's reward may show. An answer dropped for the town must not open its reward popup
    // either.
    EXPECT_EQ(rewards, (std::vector<std::string>{"Bo gold ink"}));
}

// Land bought in the town, first with gold and sun gems, then with roses: each time the server and
// the player model agree on the purse and the land, and the town owns the plot.
TEST_F(TownEndToEndTest, LandBoughtInTheTownLeavesTheServerAndThePlayerAlike) {
    // The four starting plots take the first rows; the fifth and sixth are the prices asked.
    std::string prices = "<Expansions>";
    // Plots 2 to 5 cost nothing and stand for the starting land; the first plot the player can buy
    // takes the entry after them, plot 6.
    for (int plot = 2; plot <= 5; ++plot)
        prices += "<Expansion plot='" + std::to_string(plot) +
                  "' goldCost='0' crownReq='0' gemCost='0' tiles='9' roseCost='0'/>";
    prices +=
        "<Expansion plot='6' goldCost='100' crownReq='0' gemCost='2' tiles='9' roseCost='3'/>"
        "<Expansion plot='7' goldCost='50' crownReq='0' gemCost='1' tiles='9' roseCost='4'/></Expansions>";
    // The server is restarted before showHome, so the accounts and towns are made on the one that
    // knows these prices. The client's library is loaded from the same string.
    restartServer([&] { std::ofstream(contentFile("xml/expansions.xml")) << prices; });
    pugi::xml_document list;
    list.load_string(prices.c_str());
    data::ExpansionLibrary::instance().loadExpansionXml(list);
    std::vector<tarnwick::iso::IsoCell> opened;
    std::shared_ptr<rt::EventDispatcher> popup;
    std::shared_ptr<iso::QLMIsoObjectTileInfo> entry;
    // The popup is replaced by a bare event dispatcher. The test keeps it together with the plot's
    // entry and later sends the player's answer through it, as the popup's buttons would.
    iso::ExpansionController::REQUIREMENTS_POPUP =
        [&](const std::shared_ptr<iso::QLMIsoObjectTileInfo>& info) {
            opened.push_back({info->x(), info->y()});
            entry = info;
            popup = std::make_shared<rt::EventDispatcher>();
            return popup;
        };
    showHome(rt::Value::array({}),
             rt::Value::array({rt::Value::object({{"itemId", "Deed"}, {"quantity", 3}})}),
             rt::Value::object({{"gold", 1000}}));
    // Compares everything a land purchase can touch: gold, roses, deeds in the satchel and the
    // number of plots.
    auto alike = [&] {
        auto s = server();
        EXPECT_EQ(s.gameCurrency, user().gameCurrency);
        EXPECT_EQ(s.premiumCurrency, user().premiumCurrency);
        EXPECT_EQ(held(s, "Deed"), model::UserManager::instance().getDeedCount());
        EXPECT_EQ(s.expansionTiles.size(), user().expansionTiles.size());
    };
    // One purchase from tap to finish: the tap opens the requirements, the event answers them,
    // settle waits for the server, and then the expansion plays out.
    auto buy = [&](int x, int z, std::string_view answer) {
        tapCell(x, z);
        // An empty list means that no popup was asked for, and `popup` would still be null in the
        // lines below.
        ASSERT_FALSE(opened.empty());
        iso::engine::events::ExpansionEvent event{std::string(answer), entry};
        popup->dispatchEvent(event);
        settle();
        // Eighty steps of 0.1 give the animation 8 seconds.
        for (int i = 0; i < 80; ++i) stage.juggler().advanceTime(0.1);  // the expansion plays out
    };
    int roses = user().premiumCurrency;
    // The tap falls on the middle of the plot that spans steps 7 to 9 and 1 to 3. The entry names
    // its highest cell, 9 and 3, whichever cell was tapped.
    buy(land(8), land(2), iso::engine::events::ExpansionEvent::EXPANSION_CONFIRM);
    EXPECT_EQ(opened.back(), (tarnwick::iso::IsoCell{land(9), land(3)}));
    // Plot 6 costs 100 gold and 2 gems: 1000 becomes 900, and the 3 deeds in the satchel become 1,
    // since gems are paid in deeds.
    EXPECT_EQ(user().gameCurrency, 900);
    EXPECT_EQ(model::UserManager::instance().getDeedCount(), 1);
    alike();
    // The same steps with the other answer pay in roses. Plot 7 costs 4 of them, and its price of
    // 50 gold must not be taken, so the gold stays at 900.
    buy(land(8), land(5), iso::engine::events::ExpansionEvent::EXPANSION_BOUGHT);
    EXPECT_EQ(opened.back(), (tarnwick::iso::IsoCell{land(9), land(6)}));
    EXPECT_EQ(user().premiumCurrency, roses - 4);
    EXPECT_EQ(user().gameCurrency, 900);
    alike();
    auto& world = *engine().worldView()->model();
    // The lowest and the highest corner of both plots, which a plot placed from the wrong corner
    // would miss.
    for (auto [x, z] : {std::pair{7, 1}, {9, 3}, {7, 4}, {9, 6}})
        EXPECT_TRUE(world.isOwned(land(x), land(z))) << x << "," << z;
    // The last flag tells the server how the land is paid for: false for gold and gems, true for
    // roses.
    EXPECT_EQ(received(),
              (std::vector<std::string>{"buyAndPlaceTownTile Expansion " + cells(9, 3) + " false false",
                                        "buyAndPlaceTownTile Expansion " + cells(9, 6) + " false true"}));
}

// The touch town: a selection is lifted at once; Done confirms the move where the ghost stands, and
// after a rotate the server hears the move before the flip.
TEST_F(TownEndToEndTest, OnTouchDoneSendsTheMoveAndThenTheFlip) {
    // Has to come before showHome, which builds the canvas and with it the engine. The cast below
    // makes sure that the touch engine was really built.
    iso::MobileQLMIsoEngine::useOnTouchBuilds();
    showHome(rt::Value::array({object("cottage", land(2), land(2)), object("lamp", land(4), land(4))}));
    ASSERT_NE(dynamic_cast<iso::MobileQLMIsoEngine*>(&engine()), nullptr);
    std::string cottage = recordAt(land(2), land(2)), lamp = recordAt(land(4), land(4));
    // Puts the ghost on a cell by setting its model directly, in place of a drag. It works only
    // while something is selected, since the ghost is the lifted selection.
    auto moveTo = [&](int x, int z) {
        auto* ghost = engine().placementController()->tileToPlaceView().get();
        ASSERT_NE(ghost, nullptr) << "the selection is lifted";
        ghost->model()->setX(x);
        ghost->model()->setZ(z);
    };
    // Unlike the test of moves above, there is no moveSelected here: on touch the selection alone
    // starts the placement.
    engine().setSelection(at(land(4), land(4)));
    moveTo(land(5), land(5));
    engine().doneSelected();
    settle();
    engine().setSelection(at(land(2), land(2)));
    // The rotate turns only the ghost. Nothing is sent before Done, and then the move already
    // carries the new flag and the flip follows it.
    engine().rotateSelected();
    moveTo(land(3), land(2));
    engine().doneSelected();
    settle();
    EXPECT_EQ(idAt(land(5), land(5)), "lamp");
    EXPECT_EQ(idAt(land(3), land(2)), "cottage");
    EXPECT_EQ(received(), (std::vector<std::string>{"moveTownTile " + lamp + " " + cells(5, 5) + " false",
                                                    "moveTownTile " + cottage + " " + cells(3, 2) + " true",
                                                    "flipTownTile " + cottage + " true"}));
    auto s = server();
    // The record is looked up by its id and not by its cell, so it is the same cottage that moved
    // and not a new one.
    for (const auto& t : s.townTiles)
        if (std::to_string(static_cast<int64_t>(t.id)) == cottage) {
            EXPECT_EQ(t.x, land(3));
            EXPECT_TRUE(t.flipped);
        }
}

// Construction on the server's clock: the build timers count on a manual frame clock of their own.
class ConstructionEndToEndTest : public TownEndToEndTest {
protected:
    void SetUp() override {
        // Saved before anything can fail or be skipped, because TearDown puts this value back in
        // either case.
        savedPopups = iso::BuildTimer::popups();
        TownEndToEndTest::SetUp();
        // A skip in the base's SetUp, like a failure, returns only from that function, so both are
        // asked for before going on.
        if (HasFatalFailure() || IsSkipped()) return;
        // The clock must be in place before showHome, as the build timers are made while the town
        // is built.
        tarnwick::core::FrameTicker::setCurrent(clock);
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        // The construction pictures' frames, the only art these tests draw.
        auto atlas = std::make_shared<rt::TextureAtlas>(
            rt::Texture::fromBitmap(rt::Bitmap(128, 48, 0xFF9E8A6E)),
            R"(<TextureAtlas><SubTexture name="Const1x10001" x="0" y="0" width="64" height="48"/>)"
            R"(<SubTexture name="Const1x10002" x="64" y="0" width="64" height="48"/></TextureAtlas>)");
        tarnwick::iso::TileAssetProvider::AtlasMaps.push_back("sites");
        // Takes the place of the empty source set by the base. Only the id "sites" has an atlas;
        // any other id still gives null.
        tarnwick::iso::TileAssetProvider::setAtlasSource(
            [atlas](const std::string& id, bool) { return id == "sites" ? atlas : nullptr; });
        // Lets the provider start afresh, so that it works with the new source and not with what
        // it found under the old one.
        tarnwick::iso::TileAssetProvider::instance().dispose();
    }
    void TearDown() override {
        // The town goes first, while the popups and the clock its timers use are still in place;
        // only then are those put back.
        TownEndToEndTest::TearDown();
        iso::BuildTimer::popups() = savedPopups;
        tarnwick::core::FrameTicker::setCurrent(nullptr);
    }
    // An unfinished record with its age in milliseconds, from which the time left follows: a mill
    // takes 60 seconds, so an age of 30'000 leaves 30.
    rt::Value building(const std::string& id, int x, int z, double createdAgoMs, int staffBought = 0) {
        return rt::Value::object({{"tileId", id},
                                  {"x", x},
                                  {"z", z},
                                  {"flipped", false},
                                  {"completed", false},
                                  {"createdAgoMs", createdAgoMs},
                                  {"staffBought", staffBought}});
    }
    // Null when the cell is empty or its view is of another kind, so tests assert on it before
    // use.
    std::shared_ptr<iso::QLMIsoObjectTileView> objectAt(int x, int z) const {
        return std::dynamic_pointer_cast<iso::QLMIsoObjectTileView>(at(x, z));
    }
    // Moves the clock in steps of one second, not in one jump, so the countdown runs through each
    // of its ticks.
    void seconds(int n) {
        for (int i = 0; i < n; ++i) clock->advance(1000);
    }
    void tapOn(const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        touch.tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // The missing first letter is deliberate: "ompleteTownTile" matches both completeTownTile and
    // purchaseCompleteTownTile.
    std::vector<std::string> completions() {
        std::vector<std::string> out;
        for (const auto& line : received())
            if (line.find("ompleteTownTile") != std::string::npos) out.push_back(line);
        return out;
    }

    std::shared_ptr<tarnwick::core::ManualFrameTicker> clock =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    iso::BuildTimer::Popups savedPopups;
};

TEST_F(ConstructionEndToEndTest, ABuildingStartedHalfAMinuteAgoCountsDownAndIsCompletedOnTheServer) {
    // Of a mill's 60 seconds the first has 30 left. The second was started an hour ago, so its
    // time ran out long before the town was shown.
    showHome(rt::Value::array(
        {building("mill", land(1), land(1), 30'000), building("mill", land(3), land(3), 3'600'000)}));
    settle();
    auto mill = objectAt(land(1), land(1));
    ASSERT_TRUE(mill);
    EXPECT_TRUE(mill->buildAsset()) << "the construction picture";
    ASSERT_TRUE(mill->buildTimer());
    // The server's clock is the real one: the moments between the seed and its answer count too.
    int left = mill->objectTile()->buildTimer->repeatCount();
    // Up to three seconds may pass between the seed and the answer on a slow machine; the rest of
    // the test counts from `left` and so does not depend on the exact value.
    EXPECT_TRUE(left <= 30 && left >= 27) << left;
    EXPECT_EQ(mill->buildTimer()->timeShown(), "0 m " + std::to_string(left) + " s");
    seconds(1);
    EXPECT_EQ(mill->buildTimer()->timeShown(), "0 m " + std::to_string(left - 1) + " s")
        << "one tick a second";
    auto away = objectAt(land(3), land(3));
    EXPECT_TRUE(away->buildButton()) << "time ran out while away: the button, no countdown";
    EXPECT_FALSE(away->buildTimer());

    int done = 0;
    auto sub = mill->addEventListener(iso::BuildEvent::BUILD_TIMER_DONE, [&done](rt::Event&) { ++done; });
    // One second has been used above, so this stops one tick short: with 30 left, 1 + 28 makes 29.
    // The next second is the one that must raise the event, and only once.
    seconds(left - 2);
    EXPECT_EQ(done, 0);
    seconds(1);
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(mill->buildButton());
    // The client's clock has run ahead by hand while the server's has hardly moved. Without this
    // step the mill would still be unfinished on the server when the completion arrives.
    control("advanceClock", {30'000.0});
    // Drops the events of loading and counting, so the list below holds only what the tap caused.
    quest.clear();
    tapOn(*mill->buildButton()->asset());
    settle();
    EXPECT_EQ(completions(), std::vector<std::string>{"completeTownTile " + recordAt(land(1), land(1))});
    std::vector<std::string> build;
    for (const auto& e : quest)
        if (e.rfind("BuildEvent:", 0) == 0) build.push_back(e);
    EXPECT_EQ(build,
              (std::vector<std::string>{"BuildEvent:BUILD_COMPLETE_CLICK", "BuildEvent:BUILD_COMPLETE"}));
    EXPECT_FALSE(mill->isBuildState());
    bool completedOnServer = false;
    // The server marks a finished building by its completion date, so the date's presence is the
    // proof that the call was carried out.
    for (const auto& t : server().townTiles)
        if (t.x == land(1) && t.z == land(1)) completedOnServer = t.completedDate.has_value();
    EXPECT_TRUE(completedOnServer);
}

TEST_F(ConstructionEndToEndTest, ABeaconsMeterFollowsTheKeepAliveAfterAFriendsAnswer) {
    // A tower needs 5 friends and 2 are bought already. Its build time is 0, so it is only the
    // staff that keeps it unfinished.
    showHome(rt::Value::array({building("tower", land(2), land(2), 1000, 2)}));
    settle();
    auto& db = services::DatabaseService::instance();
    // The keep-alive's answer reaches the town through these hooks: one says that there is a
    // player, the other hands the staffing figures on to the stage.
    services::DatabaseService::Hooks hooks;
    hooks.hasPlayer = [] { return true; };
    hooks.storeStaffingRequirements = &QLMStage::storeStaffingRequirements;
    db.setHooks(hooks);
    db.keepAlive();
    settle();
    auto tower = objectAt(land(2), land(2));
    ASSERT_TRUE(tower && tower->staffingMeter());
    EXPECT_EQ(tower->staffingMeter()->meterShown(), "2 / 5");
    // The listeners and the meter object are remembered to show that the next keep-alive updates
    // what is there. A rebuilt meter would fail the pointer check, and handlers added anew would
    // raise the count.
    size_t listeners = engine().buildController()->listenerCount();
    auto meter = tower->staffingMeter();

    // A friend answers on the server only, so the client cannot know of it before the next
    // keep-alive brings 3 of 5.
    control("answerHelp", {me, land(2), land(2), "friend-77"});
    db.keepAlive();
    settle();
    EXPECT_EQ(tower->staffingMeter(), meter);
    EXPECT_EQ(meter->meterShown(), "3 / 5");
    EXPECT_EQ(engine().buildController()->listenerCount(), listeners);
    // Three of five is not enough, so nothing may have been completed yet.
    EXPECT_TRUE(completions().empty());
}

TEST_F(ConstructionEndToEndTest, ABoughtCompletionIsChargedByTheServerAndARefusalBringsTheButtonBack) {
    // Both mills have about 50 of their 60 seconds left, so each shows a countdown that can be
    // skipped. Skipping costs 4 roses, and the player has 6.
    showHome(rt::Value::array(
                 {building("mill", land(1), land(1), 10'000), building("mill", land(3), land(3), 10'000)}),
             rt::Value::array({}), rt::Value::object({{"roses", 6}}));
    settle();
    // The question whether to skip is answered with yes at once, so onBuildNow goes straight on to
    // the purchase.
    iso::BuildTimer::popups().skip = [](const iso::QLMIsoObjectTileInfo&, iso::BuildTimer::Closed closed) {
        closed(true);
    };
    std::vector<int> shortBy;
    // Keeps how many roses are missing each time the player cannot pay, in place of the popup.
    iso::BuildTimer::popups().cantAfford = [&shortBy](const std::string&, bool, int n,
                                                      iso::BuildTimer::Closed) { shortBy.push_back(n); };
    auto first = objectAt(land(1), land(1));
    ASSERT_TRUE(first->buildTimer());
    first->buildTimer()->onBuildNow();
    EXPECT_EQ(user().premiumCurrency, 6) << "the roses go only with the server's answer";
    settle();
    EXPECT_EQ(completions(),
              std::vector<std::string>{"purchaseCompleteTownTile " + recordAt(land(1), land(1))});
    // The price of 4 leaves 2 of the 6 roses, and the server's purse agrees.
    EXPECT_EQ(user().premiumCurrency, 2);
    EXPECT_EQ(server().premiumCurrency, 2);
    std::vector<std::string> build;
    for (const auto& e : quest)
        if (e.rfind("BuildEvent:", 0) == 0) build.push_back(e);
    EXPECT_EQ(build, std::vector<std::string>{"BuildEvent:BUILD_COMPLETE"}) << "no click on this road";

    auto second = objectAt(land(3), land(3));
    ASSERT_TRUE(second->buildTimer());
    second->buildTimer()->onBuildNow();
    // Two roses are left and the price is 4, so 2 are missing. The client notices this itself and
    // the countdown goes on.
    EXPECT_EQ(shortBy, std::vector<int>{2});
    EXPECT_TRUE(second->buildTimer()) << "too few roses: no purchase";

    control("injectStatus", {"purchaseCompleteTownTile", "INSUFFICIENT_MONEY", 1});
    // Only the client's purse is raised, to get past its own check, so that the purchase goes out
    // and meets the refusal injected above.
    user().premiumCurrency = 10;
    second->buildTimer()->onBuildNow();
    settle();
    EXPECT_TRUE(second->buildButton()) << "a refusal brings the completion button back";
    // Nothing is taken on a refusal: the client keeps its 10 and the server its 2.
    EXPECT_EQ(user().premiumCurrency, 10);
    EXPECT_EQ(server().premiumCurrency, 2);
}

TEST_F(ConstructionEndToEndTest, ADecorationBoughtCompletesOnPlacementWithoutTheServersCompletion) {
    showHome(rt::Value::array({}), rt::Value::array({}), rt::Value::object({{"gold", 500}}));
    settle();
    engine().startPlacement("lamp");
    tapCell(land(1), land(1));
    // The 500 gold would pay for more lamps, so the placement is ended by hand after the first.
    engine().stopPlacement();
    settle();
    auto lamp = objectAt(land(1), land(1));
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(lamp->isBuildState());
    // A lamp has no build time, so the client reports it complete once on its own, and no
    // completion call follows the purchase.
    EXPECT_EQ(std::count(quest.begin(), quest.end(), "BuildEvent:BUILD_COMPLETE"), 1);
    EXPECT_TRUE(completions().empty());
}

}  // namespace
}  // namespace qlmtest

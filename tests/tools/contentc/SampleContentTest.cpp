/*
 * Checks the game's data files against fixed figures and against each other, so that a change to
 * one catalogue which breaks another shows up as a failing test. Source XML is read through load
 * and walked with elements, which hand back pugixml documents and node handles. Compiled files are
 * reached in two steps: asset_map.json turns a logical path into the path under builtContent(),
 * and that file is then parsed. Each test loads its own documents, and only the sheet test touches
 * program state, through the static members of TileAssetProvider. ASSERT guards the counts and
 * lookups that later lines index by, while EXPECT lets one run report several wrong values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "ContentcHarness.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/Bitmap.h"
#include "support/IsoTrialTown.h"

using namespace contentc_test;

// The shipped sample data: the figures the catalogues and their tests rely on.

namespace {

// A failed parse is recorded with EXPECT because gtest's fatal ASSERT cannot be used in a function
// that returns a value. The caller still gets a document, and in pugixml a lookup on a missing
// node gives a null node, so the test runs on to its own count checks instead of crashing.
pugi::xml_document load(const std::string& relative) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_file((sourceContent() / relative).c_str());
    EXPECT_TRUE(ok) << relative << ": " << ok.description();
    return doc;
}

// Keeps only element children, so an index into the result counts elements and is not shifted by
// text or other node kinds. A null parent gives an empty vector. The nodes are handles into their
// document, so the document must outlive the vector.
std::vector<pugi::xml_node> elements(const pugi::xml_node& parent) {
    std::vector<pugi::xml_node> out;
    for (auto child : parent.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

}  // namespace

TEST(SampleContent, LevelTableHas61RowsOnItsSteps) {
    auto doc = load("xml/levels.xml");
    auto rows = elements(doc.child("Levels"));
    // The loop below indexes rows by level, so this must be fatal: level 60 is the last of the 61
    // rows.
    ASSERT_EQ(rows.size(), 61u);
    struct Row {
        int level, xp;
    } expected[] = {{0, 0}, {1, 200}, {2, 500}, {9, 7520}, {10, 8810}, {11, 10300}, {60, 328310}};
    // The row's position serves as its level, and the Level attribute is compared with it, so a
    // missing or swapped row is caught even where its Xp would look plausible.
    for (const auto& e : expected) {
        EXPECT_EQ(rows[static_cast<size_t>(e.level)].attribute("Level").as_int(), e.level);
        EXPECT_EQ(rows[static_cast<size_t>(e.level)].attribute("Xp").as_int(), e.xp) << "level " << e.level;
    }
}

// A row's index is the number of expansions already owned, and its plot number is that index plus
// 2: index 0 is plot 2 and index 79 is plot 81. The test first pins single rows, then checks the
// rules that hold from a certain plot onwards.
TEST(SampleContent, ExpansionRowsGiveTheCostsOfTheNextPlot) {
    auto doc = load("xml/expansions.xml");
    auto rows = elements(doc.child("Expansions"));
    ASSERT_EQ(rows.size(), 80u);
    EXPECT_EQ(rows.front().attribute("plot").as_int(), 2);
    EXPECT_EQ(rows.back().attribute("plot").as_int(), 81);
    struct Case {
        size_t owned;
        int gems, coins, crowns, roses;
    } cases[] = {{0, 0, 0, 0, 0},        {14, 0, 0, 0, 0},       {15, 1, 0, 0, 1},
                 {16, 1, 300, 4, 2},     {17, 3, 300, 5, 3},     {34, 13, 3000, 22, 20},
                 {35, 15, 3000, 20, 21}, {47, 23, 4800, 30, 33}, {79, 30, 9600, 50, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE("owned " + std::to_string(c.owned));
        const auto& row = rows[c.owned];
        EXPECT_EQ(row.attribute("gemCost").as_int(), c.gems);
        EXPECT_EQ(row.attribute("goldCost").as_int(), c.coins);
        EXPECT_EQ(row.attribute("crownReq").as_int(), c.crowns);
        EXPECT_EQ(row.attribute("roseCost").as_int(), c.roses);
    }
    // From here the rows are checked by plot number, not by index, so the thresholds below are 2
    // higher than the matching owned count.
    for (const auto& row : rows) {
        int plot = row.attribute("plot").as_int();
        SCOPED_TRACE("plot " + std::to_string(plot));
        // The rose cost stays at 33 from plot 49 on, which is the row for 47 owned in the table
        // above.
        if (plot >= 49) {
            EXPECT_EQ(row.attribute("roseCost").as_int(), 33);
        }
        if (plot >= 69) {
            EXPECT_EQ(row.attribute("crownReq").as_int(), 50);
        }
        if (plot >= 18) {
            // The integer division raises the price by 300 on every second plot. Plots 18 and 19
            // both cost 300, plots 36 and 37 give 300 * (1 + 9) = 3000, and plot 81 gives 300 * (1
            // + 31) = 9600, matching the pinned rows for 16, 17, 34, 35 and 79 owned.
            EXPECT_EQ(row.attribute("goldCost").as_int(), 300 * (1 + (plot - 18) / 2));
        }
    }
}

TEST(SampleContent, TenLandmarksWithTheirStaffPositions) {
    auto doc = load("xml/staffing.xml");
    auto landmarks = elements(doc.child("Staffing"));
    ASSERT_EQ(landmarks.size(), 10u);
    // One entry per landmark in file order, so reordering staffing.xml fails here even if no
    // landmark changes. The fatal count above keeps the index within these ten values.
    const int positions[] = {1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (size_t i = 0; i < landmarks.size(); ++i) {
        auto list = elements(landmarks[i]);
        EXPECT_EQ(static_cast<int>(list.size()), positions[i]) << "landmark " << i;
        // Position names are built from the tile name and a number that starts at 1, so the first
        // landmark's only position must read teapotHouse_POSITION_1.
        std::string tile = landmarks[i].attribute("tile").value();
        for (size_t p = 0; p < list.size(); ++p)
            EXPECT_EQ(std::string(list[p].text().get()), tile + "_POSITION_" + std::to_string(p + 1));
    }
    EXPECT_STREQ(landmarks[0].attribute("tile").value(), "teapotHouse");
    EXPECT_STREQ(landmarks[1].attribute("tile").value(), "castleTower");
}

TEST(SampleContent, TenChaptersOfFourScenesInRisingAppeal) {
    auto doc = load("xml/scenes.xml");
    auto chapters = elements(doc.child("Scenes").child("Standard"));
    ASSERT_EQ(chapters.size(), 10u);
    // Starts below zero so that the first scene, which costs 0, passes the strict comparison. It
    // is not reset between chapters, so the first scene of a chapter must also cost more than the
    // last scene of the chapter before.
    int last = -1;
    for (size_t c = 0; c < chapters.size(); ++c) {
        // The order attribute starts at 1 while the index starts at 0.
        EXPECT_EQ(chapters[c].attribute("order").as_int(), static_cast<int>(c + 1));
        auto scenes = elements(chapters[c]);
        ASSERT_EQ(scenes.size(), 4u);
        for (const auto& scene : scenes) {
            int cost = scene.attribute("appealCost").as_int();
            EXPECT_GT(cost, last) << scene.attribute("name").value();
            last = cost;
        }
    }
    auto first = chapters[0].child("Scene");
    EXPECT_STREQ(first.attribute("name").value(), "scnrabbithole");
    EXPECT_EQ(first.attribute("appealCost").as_int(), 0);
    EXPECT_EQ(first.attribute("energy").as_int(), 10);
    EXPECT_EQ(first.attribute("findCount").as_int(), 12);
}

TEST(SampleContent, FirstSceneListsFiftyEntriesOfFiftyThreeObjects) {
    // The asset map's keys are logical paths and its values are the paths of the compiled files. A
    // key that is missing makes at() throw, which gtest reports as a failure of this test.
    auto map = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    std::string path = map.at("xml/hog/scenes/chapter1/RabbitHole_items.xml").get<std::string>();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((builtContent() / path).c_str()));
    auto entries = elements(doc.child("HiddenObjectScene"));
    ASSERT_EQ(entries.size(), 50u);
    // Entries and objects are counted apart: an entry is one line of the list, while its quantity
    // says how many copies are hidden. The 50 entries split into 17 + 17 + 16, and three extra
    // copies bring the objects to 53.
    int byDifficulty[4] = {0, 0, 0, 0}, objects = 0;
    std::set<std::string> textures;
    for (const auto& e : entries) {
        // A missing difficulty counts as 1. The clamp keeps a stray value inside the four-element
        // array, so a 7 would land in slot 3 and upset the expected 16 there instead of writing
        // out of bounds.
        byDifficulty[std::clamp(e.attribute("difficulty").as_int(1), 0, 3)]++;
        objects += e.attribute("quantity").as_int(1);
        textures.insert(e.attribute("texture").value());
    }
    EXPECT_EQ(byDifficulty[1], 17);
    EXPECT_EQ(byDifficulty[2], 17);
    EXPECT_EQ(byDifficulty[3], 16);
    EXPECT_EQ(objects, 53);
    for (const char* t : {"ho_game_die", "ho_key", "ho_lantern", "ho_cupcake", "ho_shoe"})
        EXPECT_TRUE(textures.count(t)) << t;

    // Every object copy has its own region in the scene atlas, named so the view finds the copies.
    std::string atlasPath = map.at("art/hog/scenes/chapter1/RabbitHole.xml").get<std::string>();
    pugi::xml_document atlas;
    ASSERT_TRUE(atlas.load_file((builtContent() / atlasPath).c_str()));
    std::set<std::string> regions;
    for (auto r : atlas.child("TextureAtlas").children("SubTexture"))
        regions.insert(r.attribute("name").value());
    // The first copy of an object carries the plain name, the second ends in "-copy" and the third
    // in "-copy2". The die is therefore expected three times and the key twice.
    for (const char* r : {"background", "a_foreground", "a_ho_game_die", "a_ho_game_die-copy",
                          "a_ho_game_die-copy2", "a_ho_key", "a_ho_key-copy"})
        EXPECT_TRUE(regions.count(r)) << r;
    // The view stacks regions in name order, first on top: the foreground over the objects over the
    // background, which comes last.
    EXPECT_EQ(*std::max_element(regions.begin(), regions.end(),
                                [](const std::string& a, const std::string& b) {
                                    // The comparison ignores case because plain character order
                                    // puts capitals before small letters, which would place a
                                    // capitalised name differently. With case ignored,
                                    // "a_foreground" and the "a_ho_" names all come before
                                    // "background", leaving it as the greatest.
                                    return std::lexicographical_compare(
                                        a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return std::tolower(x) < std::tolower(y); });
                                }),
              "background");

    // Its ambient animation frames are "<animation>_<frame>"; the object one names an object of the scene.
    pugi::xml_document anim;
    ASSERT_TRUE(anim.load_file(
        (builtContent() / map.at("art/hog/scenes/chapter1/RabbitHole_anim.xml").get<std::string>()).c_str()));
    std::set<std::string> animations;
    for (auto r : anim.child("TextureAtlas").children("SubTexture")) {
        std::string name = r.attribute("name").value();
        // Cuts at the last underscore because animation names contain underscores themselves: a
        // frame called clouds_bg_0001 must give clouds_bg, not clouds. A name without an
        // underscore is kept whole, since substr then gets npos as its length.
        animations.insert(name.substr(0, name.rfind('_')));
    }
    EXPECT_TRUE(animations.count("clouds_bg"));
    EXPECT_TRUE(animations.count("sunGLOW"));
    bool matchesObject = false;
    // Dropping the three characters of "ho_" leaves the bare object name, so the texture ho_key is
    // looked for as "key" anywhere inside an animation name that itself starts with "ho_". One
    // match among all the pairs is enough.
    for (const auto& a : animations)
        for (const auto& t : textures)
            if (a.starts_with("ho_") && a.find(t.substr(3)) != std::string::npos) matchesObject = true;
    EXPECT_TRUE(matchesObject) << "one animation stands in for an object of the scene";
}

// Every scene of the table can be played: the manifest names its picture atlas and items file, both
// are compiled, the items file lists at least the scene's find count, and each listed object has
// its region in the atlas.
TEST(SampleContent, EverySceneHasAPlayablePicture) {
    auto map = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    std::map<std::string, std::string> manifest;  // id -> logical path
    auto manifestDoc = load("xml/asset_manifest.xml");
    for (auto n : manifestDoc.document_element().children())
        if (n.attribute("id")) manifest[n.attribute("id").value()] = n.attribute("path").value();
    // Follows an id through the manifest to its logical path, through the asset map to the
    // compiled file, and parses that. A break at any of the three steps gives nullopt, so the
    // caller can test the result like a flag. The membership test must come before map[...], which
    // would insert a null entry for an unknown key. The document is built inside the optional
    // because pugixml documents cannot be copied.
    auto compiled = [&](const std::string& id) -> std::optional<pugi::xml_document> {
        auto m = manifest.find(id);
        if (m == manifest.end() || !map.contains(m->second)) return std::nullopt;
        std::optional<pugi::xml_document> doc(std::in_place);
        if (!doc->load_file((builtContent() / map[m->second].get<std::string>()).c_str()))
            return std::nullopt;
        return doc;
    };
    auto scenes = load("xml/scenes.xml");
    int count = 0;
    // Walks every group below Scenes, not only the Standard one, so scenes of other groups must be
    // playable too.
    for (auto group : scenes.child("Scenes").children())
        for (auto chapter : group.children("SceneChapter"))
            for (auto scene : chapter.children("Scene")) {
                std::string id = scene.attribute("name").value();
                SCOPED_TRACE(id);
                ++count;
                // The scene table spells names in small letters and the manifest ids in capitals:
                // scnrabbithole becomes SCNRABBITHOLE, giving the ids SCNRABBITHOLE_SCENE,
                // SCNRABBITHOLE_SCENE_XML and SCNRABBITHOLE_SCENE_ITEMS_XML. The lambda takes an
                // unsigned char because toupper is undefined for negative values. The trace was
                // set before this line, so failures show the table's spelling.
                std::transform(id.begin(), id.end(), id.begin(),
                               [](unsigned char c) { return std::toupper(c); });
                ASSERT_TRUE(manifest.count(id + "_SCENE")) << "no picture in the manifest";
                ASSERT_TRUE(map.contains(manifest[id + "_SCENE"])) << "picture not compiled";
                auto atlas = compiled(id + "_SCENE_XML");
                auto items = compiled(id + "_SCENE_ITEMS_XML");
                // Both optionals are dereferenced below, so this has to stop the test.
                ASSERT_TRUE(atlas && items) << "atlas or items file missing";
                std::set<std::string> regions;
                for (auto r : atlas->child("TextureAtlas").children("SubTexture"))
                    regions.insert(r.attribute("name").value());
                // Two separate measures are held against the find count: objects adds up copies,
                // while easyGroups counts entries of difficulty 1 whatever their quantity. For the
                // first scene that is 53 objects and 17 easy entries against a find count of 12.
                int objects = 0, easyGroups = 0;
                for (const auto& e : elements(items->child("HiddenObjectScene"))) {
                    objects += e.attribute("quantity").as_int(1);
                    if (e.attribute("difficulty").as_int(1) == 1) ++easyGroups;
                    // Only the plain "a_" region, the one of the first copy, is required here; the
                    // names of further copies are checked for the first scene alone.
                    EXPECT_TRUE(regions.count(std::string("a_") + e.attribute("texture").value()))
                        << e.attribute("texture").value();
                }
                EXPECT_GE(objects, scene.attribute("findCount").as_int())
                    << "fewer objects than the find count";
                EXPECT_GE(easyGroups, scene.attribute("findCount").as_int())
                    << "a player at mastery level 0 could not finish";
            }
    // The ten standard chapters of four scenes already make 40. The floor also fails the test if
    // the loops above match no scenes and so check nothing.
    EXPECT_GE(count, 40);
}

// The misclick feedback's particles, textures and sounds load with the scene group; the scenes the
// tutorial may open from the map hold its six scripted objects, each once.
TEST(SampleContent, SceneFeedbackAssetsAndTheTutorialsMapScene) {
    auto manifestDoc = load("xml/asset_manifest.xml");
    std::map<std::string, std::string> tags;
    for (auto n : manifestDoc.document_element().children())
        if (n.attribute("id")) tags[n.attribute("id").value()] = n.attribute("tag").value();
    // A tag value lists the asset's groups, separated by commas.
    auto groups = [&](const std::string& id) {
        // Splitting into a set makes the later test match whole group names, so "hog" is not found
        // merely as part of a longer name. An id that the manifest lacks gives an empty set and
        // fails the expectation. Spaces around a comma are not trimmed and would become part of
        // the name.
        std::set<std::string> out;
        std::stringstream list(tags[id]);
        for (std::string group; std::getline(list, group, ',');) out.insert(group);
        return out;
    };
    for (const char* id : {"MISSCLICK_DUST_XML", "DUST_IMG", "MISSCLICK_SNOW_XML", "SNOW_IMG", "HOG_GUI",
                           "HOG_MISCLICK_SFX_0", "HOG_MISCLICK_SFX_1", "HOG_MISCLICK_SFX_2"})
        EXPECT_TRUE(groups(id).count("hog")) << id << ": " << tags[id];
    auto lib = nlohmann::json::parse(readAll(sourceContent() / "libraries" / "HogGui.json"));
    EXPECT_TRUE(lib.at("images").contains("misclickSprite"));

    auto map = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    // The first scene, where the map leads the newcomer back, and the second.
    for (const char* file : {"RabbitHole", "TeaParty"}) {
        SCOPED_TRACE(file);
        pugi::xml_document items;
        ASSERT_TRUE(items.load_file(
            (builtContent() /
             map.at("xml/hog/scenes/chapter1/" + std::string(file) + "_items.xml").get<std::string>())
                .c_str()));
        // Quantities are summed per texture, so an object listed in two entries of one copy each
        // counts as 2 and fails. An object that is not listed reads as 0 and fails as well.
        std::map<std::string, int> quantity;
        for (const auto& e : elements(items.child("HiddenObjectScene")))
            quantity[e.attribute("texture").value()] += e.attribute("quantity").as_int(1);
        for (const char* t : {"ho_tie", "ho_swan", "ho_penguin", "ho_tag", "ho_glasses", "ho_rubber_duck"})
            EXPECT_EQ(quantity[t], 1) << t;
    }
}

// The tutorial's town part can be played by a newcomer: the scene its map event points at needs no
// appeal, the shop's group is asked for before the shop is, and the building it has placed opens the
// next scene, whose popup the script waits for.
TEST(SampleContent, TheTutorialsTownPartIsOpenToANewcomer) {
    auto script = load("xml/tutorial.xml");
    std::vector<std::string> order;
    std::map<std::string, pugi::xml_node> events;
    for (auto e : script.child("tutorial").children("event")) {
        // The ids are kept in script order in one container and the nodes by id in the other,
        // because the last check needs to know what comes before the shop. If an id occurs twice,
        // the later event replaces the earlier one in the map.
        order.push_back(e.child_value("id"));
        events[order.back()] = e;
    }
    ASSERT_TRUE(events.count("chooseRealm") && events.count("chooseCottage"));
    // The arrow's target is used directly as a scene name in the scene table, so renaming the
    // scene in one file only fails the lookup below.
    const std::string mapScene = events["chooseRealm"].child("showArrow").child_value("target");

    std::map<std::string, int> cost;
    // Kept in table order for the upper_bound below, which needs sorted values. That order holds
    // because the chapter test demands rising costs over these same scenes.
    std::vector<int> costs;
    auto scenesDoc = load("xml/scenes.xml");
    for (auto chapter : elements(scenesDoc.child("Scenes").child("Standard")))
        for (auto scene : elements(chapter)) {
            cost[scene.attribute("name").value()] = scene.attribute("appealCost").as_int();
            costs.push_back(scene.attribute("appealCost").as_int());
        }
    ASSERT_TRUE(cost.count(mapScene)) << mapScene;
    EXPECT_EQ(cost[mapScene], 0) << "a newcomer cannot open " << mapScene;

    const std::string building = events["chooseCottage"].child("showParticle").child_value("target");
    // Stays at -1 if no tile has the building's id, which then fails the comparison with the next
    // scene's cost, since that cost is above zero.
    int appeal = -1;
    auto objects = load("xml/iso_objects.xml");
    for (auto tile : objects.document_element().children("IsoTile"))
        if (building == tile.attribute("internalId").value()) {
            appeal = tile.attribute("appeal").as_int();
            EXPECT_EQ(tile.attribute("friends").as_int(), 0) << "the first building needs no staff";
        }
    // A scene pays 300 gold and a crown for each mastery level, and half of that in experience: the
    // newcomer's first level comes with the second scene (the script waits for its popup there), and
    // the next one not before the building is done.
    auto levelsDoc = load("xml/levels.xml");
    const auto levels = elements(levelsDoc.child("Levels"));
    ASSERT_GE(levels.size(), 3u);
    // With the level table at 0, 200 and 500, the first step of 200 lies above 160 and not above
    // 300, so both bounds hold. The check on the second level then reads 500 > 320 + buildingXp,
    // so the building may bring at most 179 experience.
    const int first = levels[1].attribute("Xp").as_int(), second = levels[2].attribute("Xp").as_int();
    EXPECT_GT(first, levels[0].attribute("Xp").as_int() + 160) << "the first scene would bring a level";
    EXPECT_LE(first, levels[0].attribute("Xp").as_int() + 300) << "the second scene would bring no level";
    int buildingXp = 0;
    for (auto tile : objects.document_element().children("IsoTile"))
        if (building == tile.attribute("internalId").value()) buildingXp = tile.attribute("xp").as_int();
    EXPECT_GT(second, levels[0].attribute("Xp").as_int() + 2 * 160 + buildingXp)
        << "a second level in the tutorial";

    // Finds the first cost above zero, the cheapest scene that a newcomer cannot open yet. If the
    // costs began 0, 5, 9 it would point at 5, and the building would have to give at least 5
    // appeal.
    const auto next = std::upper_bound(costs.begin(), costs.end(), 0);
    ASSERT_NE(next, costs.end());
    EXPECT_GE(appeal, *next) << building << " opens no scene";

    // The shop's library belongs to a group that a newcomer's login leaves out.
    std::string shopGroup;
    auto manifest = load("xml/asset_manifest.xml");
    for (auto n : manifest.document_element().children())
        if (std::string(n.attribute("id").value()) == "SHOP_UI") shopGroup = n.attribute("tag").value();
    // Compares the whole tag value, so the shop's library must belong to this one group alone;
    // adding a second group to it fails here.
    ASSERT_EQ(shopGroup, "permanent_notNeededForTut");
    const auto shop = std::find(order.begin(), order.end(), "chooseCottage");
    bool asked = false;
    // Stops before the shop's own event, so a request made by that event itself does not count.
    // The iterator shop is a real position because chooseCottage was asserted to exist above.
    for (auto it = order.begin(); it != shop; ++it)
        if (events[*it].child_value("requireAssets") == shopGroup) asked = true;
    EXPECT_TRUE(asked) << "the shop opens before its library is asked for";
}

TEST(SampleContent, ConfigurationAsShipped) {
    auto doc = load("xml/config.xml");
    auto root = doc.child("Config");
    EXPECT_EQ(root.child("NUM_CHAPTERS").attribute("value").as_int(), 10);
    EXPECT_EQ(root.child("NUM_PREMIUM_CHAPTERS").attribute("value").as_int(), 0);
    EXPECT_EQ(root.child("NUM_DIFFERENCE_CHAPTERS").attribute("value").as_int(), 0);
    auto sheets = root.child("ISO_SHEETS");
    const std::string big = "commonAssets,commonAssets2";
    // The lists are compared as plain text, so the order of the sheets and the absence of spaces
    // matter too. The same lists are split at bare commas when the drawing of the profiles is
    // checked further down.
    EXPECT_EQ(std::string(sheets.child("pc").attribute("value").value()), big);
    EXPECT_EQ(std::string(sheets.child("tablet_high").attribute("value").value()), big);
    EXPECT_EQ(std::string(sheets.child("tablet_low").attribute("value").value()),
              "commonAssets,commonAssets2,staticIsos");
    // Only the presence of the phone entry is fixed; which sheets it names is left open here.
    EXPECT_TRUE(sheets.child("phone")) << "devices of the phone profile need a sheet list";
    EXPECT_STRNE(root.child("STATIC_CONTENT_URL").attribute("value").value(), "");
}

TEST(SampleContent, ManifestCarriesEveryLoadingGroup) {
    auto doc = load("xml/asset_manifest.xml");
    std::set<std::string> tags;
    for (auto entry : elements(doc.document_element())) {
        std::string list = entry.attribute("tag").value();
        size_t start = 0;
        // Takes one name per pass: "iso,hog" gives "iso" up to the comma at index 3, then start
        // becomes 4, no further comma is found, "hog" is stored and the loop ends. An entry with
        // no tag is skipped.
        while (!list.empty() && start <= list.size()) {
            size_t comma = list.find(',', start);
            tags.insert(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    for (const char* tag : {"init", "permanent", "permanent_notNeededForTut", "iso", "hog"})
        EXPECT_TRUE(tags.count(tag)) << tag;
}

TEST(SampleContent, BothLocalesHoldTheSameKeys) {
    std::set<std::string> keys[2];
    const char* files[2] = {"xml/en-us/strings.xml", "xml/pt-br/strings.xml"};
    for (int i = 0; i < 2; ++i) {
        auto doc = load(files[i]);
        for (auto s : doc.child("Strings").children("String")) keys[i].insert(s.attribute("id").value());
    }
    // Equality covers both directions, a key missing from either file, and so the check below
    // needs to look at one set only. An id that is repeated within a file is not noticed, since a
    // set stores it once.
    EXPECT_EQ(keys[0], keys[1]);
    for (const char* key : {"OK", "CONTINUE", "OOPS", "NUM_OF_TOTAL", "BTN_BUY", "ERROR_UNKNOWN",
                            "CHAPTER_1_TITLE", "LOADING_ASSET_ERROR_MESSAGE", "CONNECTION_RECONNECTING"})
        EXPECT_TRUE(keys[0].count(key)) << key;
}

// Every key the code looks up by a literal ("getString(\"KEY\"") is in both strings files.
TEST(SampleContent, EveryKeyTheCodeLooksUpIsInBothLocales) {
    std::map<std::string, std::string> used;  // key -> a file that uses it
    // Captures the literal right after the opening bracket. The \s* also accepts a line break, so
    // calls wrapped by the formatter are found. Literals that are empty or contain a backslash do
    // not match, and neither do calls that pass a variable.
    const std::regex lookup(R"re(getString\(\s*"([^"\\]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QLM_SOURCE_DIR) / "src")) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), lookup), end; m != end; ++m)
            used.emplace((*m)[1].str(), fs::relative(entry.path(), QLM_SOURCE_DIR).string());
    }
    // The scan itself must see the lookups: the error popup's title is one of them.
    ASSERT_TRUE(used.count("OOPS"));
    for (const char* file : {"xml/en-us/strings.xml", "xml/pt-br/strings.xml"}) {
        auto doc = load(file);
        std::set<std::string> keys;
        for (auto s : doc.child("Strings").children("String")) keys.insert(s.attribute("id").value());
        for (const auto& [key, where] : used)
            EXPECT_TRUE(keys.count(key)) << file << " lacks \"" << key << "\", used in " << where;
    }
}

TEST(SampleContent, TownConfigurationAndEveryLandmarkAsABeacon) {
    auto config = load("xml/isoconfig.xml");
    auto root = config.child("isoconfig");
    EXPECT_STREQ(root.child("bgcolor").attribute("color").value(), "#176668");
    // Compared as text, so the space after the comma is part of what is expected.
    EXPECT_STREQ(root.child("zoom").attribute("levels").value(), "0.5, 1");
    EXPECT_EQ(root.child("tilesize").attribute("width").as_int(), 100);
    EXPECT_EQ(root.child("tilesize").attribute("height").as_int(), 50);
    EXPECT_EQ(root.child("townsize").attribute("depth").as_int(), 63);

    auto staffing = load("xml/staffing.xml");
    auto objects = load("xml/iso_objects.xml");
    std::map<std::string, pugi::xml_node> byId;
    // Indexes the catalogue by id so that each landmark of the staffing file can be matched with
    // its tile. Should an id appear twice, the later tile wins.
    for (auto tile : objects.child("TileType").children("IsoTile"))
        byId[tile.attribute("internalId").value()] = tile;
    for (const char* id : {"Windmill", "Expansion"}) EXPECT_TRUE(byId.count(id)) << id;
    for (auto landmark : staffing.child("Staffing").children("Landmark")) {
        std::string tile = landmark.attribute("tile").value();
        // Fatal because byId[tile] below would otherwise add a null node for an unknown landmark
        // and report misleading differences.
        ASSERT_TRUE(byId.count(tile)) << tile << " has no object description";
        EXPECT_STREQ(byId[tile].attribute("subgroups").value(), "beacon");
        // Ties two files together: the friends a landmark needs must equal the number of positions
        // listed for it. The teapotHouse has one position, so its tile must say 1; adding a
        // position means changing both files.
        EXPECT_EQ(byId[tile].attribute("friends").as_int(), static_cast<int>(elements(landmark).size()))
            << tile;
    }
}

TEST(SampleContent, TownSheetsNameTheirArtAsTheTileViewsReadIt) {
    auto map = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    // The names of both sheets go into one set, so a picture may move from one sheet to the other
    // without failing here.
    std::set<std::string> names;
    for (const char* sheet : {"commonAssets", "commonAssets2"}) {
        pugi::xml_document atlas;
        std::string path = map.at(std::string("art/iso/") + sheet + ".xml").get<std::string>();
        ASSERT_TRUE(atlas.load_file((builtContent() / path).c_str())) << sheet;
        for (auto region : atlas.child("TextureAtlas").children("SubTexture"))
            names.insert(region.attribute("name").value());
    }
    // Terrain, decor and placement tiles, the fallback, plain and layered objects.
    for (const char* name :
         {"DarkGray0001", "Grass0001", "PlacementValid0001", "PlacementInvalid0001", "Windmill0001",
          "bakery0001", "teapotHouse_SW_0001", "teapotHouse_SW_0101", "GrassBorder0001"})
        EXPECT_TRUE(names.count(name)) << name;
    // A road piece: sixteen frames, one per way of joining its neighbours.
    for (int frame = 1; frame <= 16; ++frame) {
        char name[32];
        // Frame numbers are padded to four digits, running from DirtPath0001 to DirtPath0016. The
        // check after the loop makes sure that no seventeenth frame exists, so the set is exactly
        // as long as expected.
        std::snprintf(name, sizeof name, "DirtPath%04d", frame);
        EXPECT_TRUE(names.count(name)) << name;
    }
    EXPECT_FALSE(names.count("DirtPath0017"));
}

// On every device profile, every object of the catalogue finds its art, and finds it on the common
// sheet: the town draws its objects in depth order, where one object from another sheet amid the
// common sheet's splits the renderer's batch in two.
TEST(SampleContent, EveryProfileDrawsEveryObjectFromTheCommonSheet) {
    using tarnwick::iso::TileAssetProvider;
    auto config = load("xml/config.xml");
    auto objects = load("xml/iso_objects.xml");
    // Keeps each compiled sheet once for the whole test. The check below compares shared pointers,
    // not contents, so "commonAssets" has to give the same object to the provider and to the
    // comparison; loading it afresh would make every tile look as if it came from another sheet.
    std::map<std::string, std::shared_ptr<rt::TextureAtlas>> sheets;
    auto sheet = [&sheets](const std::string& id) {
        auto& atlas = sheets[id];
        if (!atlas) atlas = qlmtest::iso::compiledSheet(builtContent(), id);
        return atlas;
    };
    auto profiles = elements(config.child("Config").child("ISO_SHEETS"));
    ASSERT_FALSE(profiles.empty()) << "the configuration lists no device profile";
    for (auto profile : profiles) {
        SCOPED_TRACE(profile.name());
        // The order matters: the reset comes before the new list, and both the list and the atlas
        // source are in place before the provider is fetched and asked. AtlasMaps is static and
        // this loop only appends to it, so clearing the previous profile's sheets is left to the
        // reset.
        tarnwick::core::SingletonRegistry::resetAll();
        std::stringstream list(profile.attribute("value").value());
        for (std::string id; std::getline(list, id, ',');) TileAssetProvider::AtlasMaps.push_back(id);
        // The source refers to locals of this test, so it must not be called once the test has
        // returned.
        TileAssetProvider::setAtlasSource([&sheet](const std::string& id, bool) { return sheet(id); });
        auto& provider = TileAssetProvider::instance();
        for (auto tile : objects.child("TileType").children("IsoTile")) {
            std::string id = tile.attribute("internalId").value();
            if (id == "Expansion") continue;  // land for sale, drawn from the purchase's own pictures
            auto atlas = provider.getAsset(id);
            ASSERT_NE(atlas, nullptr) << id;
            EXPECT_TRUE(atlas == sheet("commonAssets")) << id << " is drawn from another sheet";
            // Finding a sheet is not enough: it must also hold at least one picture under the
            // object's id.
            EXPECT_FALSE(atlas->getTextureNames(id).empty()) << id << " has no art";
        }
    }
    tarnwick::core::SingletonRegistry::resetAll();
}

// Every footprint the construction pictures serve has a timed building with a skip cost in the
// catalogue, and each construction picture is a clip of several frames in the common sheet.
TEST(SampleContent, TimedBuildingsOfEachFootprintAndConstructionClips) {
    auto objects = load("xml/iso_objects.xml");
    std::set<std::pair<int, int>> timed;  // width, depth
    for (auto tile : objects.child("TileType").children("IsoTile")) {
        std::string groups = tile.attribute("subgroups").value();
        // rfind with position 0 tests for a prefix, so the subgroup list must begin with
        // "building" and may go on after it. Tiles with no seconds attribute read as 0 and are
        // left out, since only timed buildings need a skip cost.
        if (groups.rfind("building", 0) != 0 || tile.attribute("seconds").as_int() <= 0) continue;
        EXPECT_GT(tile.attribute("skipCost").as_int(), 0) << tile.attribute("internalId").value();
        timed.insert({tile.attribute("width").as_int(), tile.attribute("depth").as_int()});
    }
    // Width and depth are kept in order, so 2 x 3 and 3 x 2 are different footprints and each
    // needs a building of its own.
    for (auto footprint : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 2}, std::pair{5, 5}})
        EXPECT_TRUE(timed.count(footprint))
            << "no timed building of " << footprint.first << " x " << footprint.second;

    auto map = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    pugi::xml_document atlas;
    std::string path = map.at("art/iso/commonAssets.xml").get<std::string>();
    ASSERT_TRUE(atlas.load_file((builtContent() / path).c_str()));
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> frames;  // clip -> frames' rects
    for (auto region : atlas.child("TextureAtlas").children("SubTexture")) {
        std::string name = region.attribute("name").value();
        // A clip name such as Const1x1 has 8 characters and its frame number 4, which makes 12.
        // Const1x10001 is thus frame 0001 of Const1x1, and the first 8 characters below serve as
        // the clip's key.
        if (name.rfind("Const", 0) != 0 || name.size() != 12) continue;
        frames[name.substr(0, 8)].push_back(
            {region.attribute("frameWidth").value(), region.attribute("frameHeight").value()});
    }
    for (const char* clip : {"Const1x1", "Const1x2", "Const1x3", "Const2x2", "Const2x3", "Const3x3"}) {
        SCOPED_TRACE(clip);
        // A clip without frames appears as an empty list and stops the test here, before front()
        // is called on it.
        ASSERT_GE(frames[clip].size(), 4u);
        // The frames share one canvas, so that the clip stays in place as it plays.
        for (const auto& f : frames[clip]) EXPECT_EQ(f, frames[clip].front());
    }
}

// A scene's hit test takes a tap on any pixel of an object's picture that is not fully clear, so
// each picture carries what the player sees as the object, its outline filled: no clear pixel of it
// is shut in by the object (a ring's middle, the space between a pair of lenses), and the middle of
// the glasses, between their lenses, is the glasses'.
TEST(SampleContent, EveryScenePicturesObjectsAreHitWithinTheirOutline) {
    auto map = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    int scenes = 0, objects = 0;
    bool glasses = false;
    for (const auto& [logical, served] : map.items()) {
        // Keeps only the scene picture atlases: the path must start with the scenes folder and end
        // in ".xml", and the animation atlases are left out by their "_anim".
        if (logical.rfind("art/hog/scenes/", 0) != 0 || logical.size() < 4 ||
            logical.compare(logical.size() - 4, 4, ".xml") != 0 || logical.find("_anim") != std::string::npos)
            continue;
        SCOPED_TRACE(logical);
        pugi::xml_document atlas;
        ASSERT_TRUE(atlas.load_file((builtContent() / served.get<std::string>()).c_str()));
        // The picture lies beside its atlas under the same logical name, so only the last four
        // characters are exchanged: RabbitHole.xml leads to RabbitHole.png.
        std::string png = logical.substr(0, logical.size() - 4) + ".png";
        ASSERT_TRUE(map.contains(png));
        std::string bytes = readAll(builtContent() / map.at(png).get<std::string>());
        rt::Bitmap pixels =
            rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ++scenes;
        for (auto region : atlas.child("TextureAtlas").children("SubTexture")) {
            std::string name = region.attribute("name").value();
            // Keeps the object regions, copies included, and drops the backgrounds and
            // foregrounds, which may have holes.
            if (name.find("ho_") == std::string::npos || name.find("foreground") != std::string::npos)
                continue;
            ++objects;
            int x0 = region.attribute("x").as_int(), y0 = region.attribute("y").as_int();
            int w = region.attribute("width").as_int(), h = region.attribute("height").as_int();
            // Takes coordinates inside the region and shifts them to the sheet. It does no range
            // check of its own, so callers must stay within w and h or they would read a
            // neighbouring picture's pixels.
            auto clear = [&](int x, int y) { return pixels.getAlpha(x0 + x, y0 + y) == 0; };
            // The clear pixels that the outside reaches from the picture's edge.
            std::vector<uint8_t> outside(static_cast<size_t>(w) * h);
            // The fill keeps its own stack instead of recursing, because a large clear area could
            // otherwise nest as many calls as it has pixels.
            std::vector<std::pair<int, int>> todo;
            // Accepts a pixel only if it is inside the region, clear and not seen before. The
            // range test comes first, as it protects both the pixel read and the index into
            // outside. A pixel is marked when it is pushed, not when it is popped, so it enters
            // the stack at most once and the fill must end.
            auto reach = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= w || y >= h || !clear(x, y)) return;
                if (outside[static_cast<size_t>(y) * w + x]) return;
                outside[static_cast<size_t>(y) * w + x] = 1;
                todo.emplace_back(x, y);
            };
            // Starts the fill from all four edges, since the outside may be cut into separate
            // parts by an object that touches the border. Corners are offered twice and the second
            // offer is ignored.
            for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
            for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
            while (!todo.empty()) {
                // Copies the pair before removing it, because the calls to reach may grow the
                // vector and would leave a reference dangling.
                auto [x, y] = todo.back();
                todo.pop_back();
                // Steps go sideways, up and down but not diagonally, so a gap that is open only at
                // a corner does not let the outside in. In a 3 x 3 picture with a clear centre and
                // solid rim, no edge pixel starts the fill and the centre counts as shut; clearing
                // one corner pixel does not change that.
                reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
            }
            int shut = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) shut += clear(x, y) && !outside[static_cast<size_t>(y) * w + x];
            EXPECT_EQ(shut, 0) << name << ": clear pixels shut inside the object";
            if (name == "a_ho_glasses") {
                glasses = true;
                EXPECT_FALSE(clear(w / 2, h / 2)) << "the middle of the glasses is not theirs";
            }
        }
    }
    // These floors keep the test from passing without having looked at anything, for instance if
    // the path filter above stopped matching.
    EXPECT_GE(scenes, 40) << "fixture: the compiled scenes were not found";
    EXPECT_GT(objects, 1000);
    EXPECT_TRUE(glasses) << "fixture: no scene shows the glasses";
}

// What the start-up and the loading screens read before and right after the login: the screens of
// the start-up find their assets in "init", the cover its parts in the loader library, and both
// locales carry the tips and an excerpt for every scene.
TEST(SampleContent, TheStartUpAndTheLoadingScreensFindTheirContent) {
    auto manifestDoc = load("xml/asset_manifest.xml");
    std::map<std::string, std::set<std::string>> groups;
    for (auto n : elements(manifestDoc.document_element())) {
        std::stringstream list(n.attribute("tag").value());
        for (std::string group; std::getline(list, group, ',');)
            groups[n.attribute("id").value()].insert(group);
    }
    for (const char* id :
         {"HO_PEACEFUL", "WHITE_RABBIT_3", "FIRST_POPUP_SNOW_PARTICLE_XML", "FIRST_POPUP_SNOW_2_PARTICLE_XML",
          "SNOW_IMG", "CIRCLE_PARTICLE_IMG", "HOG_SCENE_XML", "LOADING_SCREEN"})
        EXPECT_TRUE(groups[id].count("init")) << id;
    // Asks only that the entry exists with at least one group, whichever it is. The loop above
    // adds empty sets for ids it fails to find, but this id is not among them, so count still
    // tells the truth.
    EXPECT_TRUE(groups.count("INK_METER_XML"));

    // Copied by value because the parsed document is a temporary and is gone after this statement.
    auto movies =
        nlohmann::json::parse(readAll(sourceContent() / "libraries" / "LoadingScreen.json")).at("movies");
    // Maps a symbol's layers to the symbols they show, so that a cover part can be followed one
    // level down: the LoadingBar layer gives a symbol name, and layers called with that name gives
    // the bar's own parts. An unknown symbol makes at() throw and fails the test.
    auto layers = [&](const std::string& symbol) {
        std::map<std::string, std::string> out;  // layer name -> the symbol it shows
        for (const auto& l : movies.at(symbol).at("layers")) out[l.at("name")] = l.value("ref", "");
        return out;
    };
    ASSERT_TRUE(movies.contains("LoadingScreen") && movies.contains("LoadingBackground"));
    auto cover = layers("LoadingScreen");
    for (const char* part : {"Background", "LoadingBar", "Newspaper", "LoadingHOG", "Enter_btn", "Enter_txt"})
        EXPECT_TRUE(cover.count(part)) << part;
    auto bar = layers(cover["LoadingBar"]);
    EXPECT_TRUE(bar.count("LoaderBar") && bar.count("LoaderText"));
    auto panel = layers(cover["LoadingHOG"]);
    for (const char* part : {"Header_txt", "Body_txt", "TipHeader_txt", "TipBody_txt"})
        EXPECT_TRUE(panel.count(part)) << part;
    auto hogGui = nlohmann::json::parse(readAll(sourceContent() / "libraries" / "HogGui.json"));
    EXPECT_TRUE(hogGui.at("images").contains("blackPlaceholder"));

    std::vector<std::string> sceneIds;
    auto scenes = load("xml/scenes.xml");
    // The XPath query finds Scene elements at any depth, so scenes of every group need an excerpt,
    // not only those of the standard chapters.
    for (auto s : scenes.select_nodes("//Scene")) sceneIds.push_back(s.node().attribute("name").value());
    ASSERT_GE(sceneIds.size(), 40u);
    for (const char* file : {"xml/en-us/strings.xml", "xml/pt-br/strings.xml"}) {
        SCOPED_TRACE(file);
        auto doc = load(file);
        std::map<std::string, std::string> text;
        for (auto s : doc.child("Strings").children("String"))
            text[s.attribute("id").value()] = s.text().get();
        // Tips are numbered from 1 without padding, loading_hog1 to loading_hog21 and the same for
        // loading_iso, which makes 42 texts per locale. Looking up a missing key gives an empty
        // string, so absent and blank texts fail alike.
        for (int n = 1; n <= 21; ++n)
            for (std::string prefix : {"loading_hog", "loading_iso"})
                EXPECT_FALSE(text[prefix + std::to_string(n)].empty()) << prefix << n;
        // Takes a copy of the id because it is changed in place and the list is used again for the
        // second locale. The scene scnrabbithole needs the key HOG_EXCERPT_SCNRABBITHOLE.
        for (std::string id : sceneIds) {
            std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
            EXPECT_FALSE(text["HOG_EXCERPT_" + id].empty()) << id;
        }
        for (const char* key :
             {"JOURNEY_PROMPT_ENTER", "LOADING_SCREEN_TIP_HEADER", "LOADING_TIP_CACHE_MISS",
              "LOADING_SCREEN_CACHE_MISS_HEADER", "LOGIN_FAILED_ERROR", "FACEBOOK_LOGIN_ERROR",
              "FACEBOOK_LOGIN_ERROR_MESSAGE", "LOADING_ASSET_ERROR_MESSAGE", "DOWNLOAD_ERROR"})
            EXPECT_FALSE(text[key].empty()) << key;
    }
}

/*
 * Loads sample XML files with pugixml, hands them to the item, scene, expansion and staffing
 * libraries, and asks each library for what the file holds. Items, packs, scenes and landmarks are
 * looked up row by row; expansions are compared by count alone. The parsed documents belong to the
 * fixture and outlive the lookups.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "ContentcHarness.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "support/FreshState.h"

// The shipped data files read into the game's catalogues: every row of each file is found there
// under its id, so a file and the catalogue that reads it cannot drift apart unnoticed.

namespace {

using namespace contentc_test;
namespace data = qlm::data;

class SampleCatalogues : public qlmtest::FreshState {
protected:
    pugi::xml_document& load(const std::string& relative) {
        auto& doc = _docs[relative];
        pugi::xml_parse_result ok = doc.load_file((sourceContent() / relative).c_str());
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; the
        // caller gets the document even after a failed load.
        EXPECT_TRUE(ok) << relative << ": " << ok.description();
        return doc;
    }

private:
    // pugixml nodes point into their document, so it must live as long as they are used. Map
    // entries do not move when others are added, which keeps returned references valid.
    std::map<std::string, pugi::xml_document> _docs;
};

TEST_F(SampleCatalogues, EveryRowIsFoundUnderItsId) {
    auto& items = data::ItemLibrary::instance();
    auto& itemDoc = load("xml/items.xml");
    auto& packDoc = load("xml/packs.xml");
    items.loadItemXml(itemDoc);
    items.loadPackXml(packDoc);
    int rows = 0;
    for (auto n : itemDoc.child("Items").children("Item")) {
        ++rows;
        EXPECT_NE(items.getItemByName(n.attribute("internalId").value()), nullptr)
            << n.attribute("internalId").value();
    }
    // Without this a renamed root element would pass, as the loop would check nothing.
    EXPECT_GT(rows, 0);
    for (auto n : packDoc.child("Packs").children("Pack"))
        EXPECT_NE(items.getPackByName(n.attribute("packageId").value()), nullptr)
            << n.attribute("packageId").value();

    auto& scenes = data::SceneLibrary::instance();
    auto& sceneDoc = load("xml/scenes.xml");
    scenes.loadSceneXml(sceneDoc);
    rows = 0;
    for (auto group : sceneDoc.child("Scenes").children())
        for (auto chapter : group.children("SceneChapter"))
            for (auto n : chapter.children("Scene")) {
                ++rows;
                const data::Scene* scene = scenes.getSceneById(n.attribute("name").value());
                ASSERT_NE(scene, nullptr) << n.attribute("name").value();
                EXPECT_EQ(scene->internalID, n.attribute("name").value());
            }
    // Fixed totals, like 80 and 10 below, have to be changed together with the sample files.
    EXPECT_EQ(rows, 40);

    auto& expansions = data::ExpansionLibrary::instance();
    expansions.loadExpansionXml(load("xml/expansions.xml"));
    EXPECT_EQ(expansions.rowCount(), 80u);

    auto& staffing = data::StaffingLibrary::instance();
    auto& staffDoc = load("xml/staffing.xml");
    staffing.setStaffingXml(staffDoc);
    int index = 0;
    for (auto n : staffDoc.child("Staffing").children("Landmark")) {
        std::string tile = n.attribute("tile").value();
        // Landmark indices follow document order from 0, so the first landmark must answer 0 and
        // the next 1.
        EXPECT_EQ(staffing.getIndexForTileId(tile), index++) << tile;
        EXPECT_EQ(std::distance(staffing.getPositionsForTileId(tile).children("Position").begin(),
                                staffing.getPositionsForTileId(tile).children("Position").end()),
                  std::distance(n.children("Position").begin(), n.children("Position").end()))
            << tile;
    }
    EXPECT_EQ(index, 10);
}

}  // namespace

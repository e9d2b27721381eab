/*
 * Loads small XML configurations into the single shared IsoConfig and checks the values it then
 * reports, the error for a bad default zoom and the refusal of a second instance. Since the tests
 * share that instance, the empty and zero values expected from an empty element hold only if it
 * starts each test unloaded.
 */
#include "com/tarnwick/iso/IsoConfig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "support/FreshState.h"

namespace {

using tarnwick::iso::IsoConfig;

class IsoConfigTest : public qlmtest::FreshState {
protected:
    // ASSERT_TRUE leaves only this function on failure, so the calling test carries on. The
    // document dies on return, so the configuration can't rely on its nodes afterwards.
    void load(const char* text) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text)) << "the test's XML does not parse";
        IsoConfig::instance().loadConfig(doc.document_element());
    }
};

TEST_F(IsoConfigTest, ShippedFileGivesTheShippedValues) {
    load(qlmtest::iso::SHIPPED_CONFIG);
    auto& c = IsoConfig::instance();
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(c.bgColor(), "#176668");
    EXPECT_EQ(c.zoomLevels(), (std::vector<double>{0.5, 1}));
    EXPECT_EQ(c.defaultZoom(), 1);
    EXPECT_EQ(c.tileWidth(), 100);
    EXPECT_EQ(c.tileHeight(), 50);
    EXPECT_EQ(c.townWidth(), 63);
    EXPECT_EQ(c.townDepth(), 63);
}

// A refused load is not rolled back: the zoom is stored and checked before the sizes are read. So
// the default becomes 0.75, while the tile width stays 100 from the first load and never turns 7.
TEST_F(IsoConfigTest, DefaultOutsideTheLevelsRaisesAndKeepsTheSizes) {
    load(R"(<isoconfig><tilesize width="100" height="50"/></isoconfig>)");
    pugi::xml_document doc;
    doc.load_string(R"(<isoconfig><zoom levels="0.5, 1" default="0.75"/><tilesize width="7" height="7"/>
                       </isoconfig>)");
    try {
        IsoConfig::instance().loadConfig(doc.document_element());
        FAIL() << "a default of 0.75 must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "[IsoConfig : Error] Default zoom level not found in specified zoom levels.");
    }
    EXPECT_EQ(IsoConfig::instance().defaultZoom(), 0.75);
    EXPECT_EQ(IsoConfig::instance().tileWidth(), 100);
}

TEST_F(IsoConfigTest, EmptyElementSetsOnlyLoaded) {
    load("<isoconfig/>");
    auto& c = IsoConfig::instance();
    EXPECT_TRUE(c.loaded());
    EXPECT_TRUE(c.bgColor().empty());
    EXPECT_TRUE(c.zoomLevels().empty());
    // NaN marks a default zoom that was never set; it compares unequal even to itself, so
    // EXPECT_EQ could not test it.
    EXPECT_TRUE(std::isnan(c.defaultZoom()));
    EXPECT_EQ(c.tileWidth(), 0);
    EXPECT_EQ(c.townDepth(), 0);
}

TEST_F(IsoConfigTest, SecondConstructionIsRefused) {
    // Makes sure the shared instance exists, so that the local object below is the second one.
    IsoConfig::instance();
    try {
        IsoConfig second;
        FAIL() << "a second configuration must be refused";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "[IsoConfig : Error] Can not instantiate singleton IsoConfig.");
    }
}

}  // namespace

/*
 * Covers the register of loadable assets and the parser that fills it from the manifest file. An
 * entry can be found by id, path, tag or type, and these indexes treat a repeated registration
 * differently: id and path keep the last one, tags keep them all. Bad input throws, and entries
 * registered before it stay.
 */
#include "com/tarnwick/loading/AssetManifest.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "support/FreshState.h"

namespace tarnwick::loading {
namespace {

using Tags = std::optional<std::vector<std::string>>;

std::vector<std::string> ids(const std::vector<AssetManifest::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e->id());
    return out;
}

class AssetManifestTest : public qlmtest::FreshState {};

// The arguments must be checked before the first index is written, or a refused asset would still
// turn up by tag or path. Type words are case-sensitive, so "xml" is refused. The tag and the
// keep-bitmap flag are passed so that a trace left in those indexes would show.
TEST_F(AssetManifestTest, RegistrationErrorsRegisterNothing) {
    struct Case {
        const char* id;
        const char* type;
        const char* message;
    } cases[] = {
        {"", "Xml", "[AssetInfo : Error] No ID specified for asset with path: xml/a.xml"},
        {"A", "xml",
         "[AssetInfo : Error] Invalid asset type: xml. Please choose from Swf,Xml,Sound,Image,ATF,Anim,Json"},
        {"A", "",
         "[AssetInfo : Error] Invalid asset type: . Please choose from Swf,Xml,Sound,Image,ATF,Anim,Json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AssetManifest m;
        try {
            m.addAssetInfo(c.id, "xml/a.xml", c.type, Tags({"init"}), true);
            ADD_FAILURE() << "registered";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(m.entries().empty());
        EXPECT_TRUE(m.tagged("init").empty());
        EXPECT_FALSE(m.keepsBitmap(c.id));
        EXPECT_EQ(m.findByPath("xml/a.xml"), nullptr);
    }
}

TEST_F(AssetManifestTest, IndexesByIdPathAndTag) {
    AssetManifest m;
    m.addAssetInfo("LEVEL_XML", "xml/levels.xml", "Xml", Tags({"init", "permanent"}));
    m.addAssetInfo("ISO_HUD", "anim/IsoHud.zip", "Anim", Tags({"permanent"}), true);
    m.addAssetInfo("LEVEL_XML", "xml/levels2.xml", "Xml", Tags({"permanent"}));
    m.addAssetInfo("OTHER", "anim/IsoHud.zip", "Anim");
    EXPECT_EQ(m.find("LEVEL_XML")->path(), "xml/levels2.xml") << "a later registration replaces the entry";
    // Tag lists are only added to, so LEVEL_XML appears twice under "permanent", and "init" still
    // lists it although the later registration did not name that tag.
    EXPECT_EQ(ids(m.tagged("permanent")), (std::vector<std::string>{"LEVEL_XML", "ISO_HUD", "LEVEL_XML"}));
    EXPECT_EQ(ids(m.tagged("init")), std::vector<std::string>{"LEVEL_XML"});
    EXPECT_TRUE(m.tagged("nope").empty());
    EXPECT_EQ(m.findByPath("anim/IsoHud.zip")->id(), "OTHER") << "the last registration of a path wins";
    EXPECT_EQ(ids(m.getAssetsOfType("Anim")), (std::vector<std::string>{"ISO_HUD", "OTHER"}));
    EXPECT_TRUE(m.keepsBitmap("ISO_HUD"));
    EXPECT_TRUE(m.isAssetInManifest("OTHER"));
    m.clear();
    EXPECT_FALSE(m.isAssetInManifest("OTHER"));
    EXPECT_TRUE(m.tagged("permanent").empty());
}

// Four of the five elements that name an asset are kept: the image for tablet_high is dropped, and
// those without a target fit any device. Tags are split at the comma without trimming, so
// "permanent, iso" yields " iso" with its blank. For keepBitmap the word "yes" does not count as
// true.
TEST_F(AssetManifestTest, ManifestFileEntriesForThisDevice) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Assets>
        <Xml id="CONFIG" path="xml/config.xml" tag="init"/>
        <!-- a comment is no entry -->
        <Anim id="ISO_HUD" path="anim/IsoHud.zip" tag="permanent, iso" keepBitmap="true"/>
        <Image id="commonAssets" path="art/hi/common.png" tag="iso" target="tablet_high"/>
        <Image id="commonAssets" path="art/lo/common.png" tag="iso" target="tablet_low"/>
        <Sound id="ISO_MUSIC" path="sound/iso.mp3" bundle="true" keepBitmap="yes"/>
    </Assets>)"));
    // The target is read while parsing, so it has to be set first. Both images share one id, and
    // without the filter they would both be registered.
    conf::PellSettings::target = "tablet_low";
    AssetManifest m;
    AssetXmlParser::parseManifest(doc, m);
    EXPECT_EQ(m.entries().size(), 4u);
    EXPECT_EQ(m.find("commonAssets")->path(), "art/lo/common.png");
    EXPECT_EQ(ids(m.tagged("iso")), std::vector<std::string>{"commonAssets"});
    EXPECT_EQ(ids(m.tagged(" iso")), std::vector<std::string>{"ISO_HUD"}) << "a blank beside a comma is kept";
    EXPECT_TRUE(m.keepsBitmap("ISO_HUD"));
    EXPECT_FALSE(m.keepsBitmap("ISO_MUSIC"));
    EXPECT_TRUE(m.find("ISO_MUSIC")->bundle());
    EXPECT_FALSE(m.find("CONFIG")->bundle());
}

// Entries are registered one by one as they are read and nothing is rolled back, so a caller that
// catches the exception holds a partly filled manifest.
TEST_F(AssetManifestTest, UnknownTypeWordInTheFileThrows) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Assets><Xml id='A' path='a.xml'/><Texture id='B' path='b.png'/></Assets>"));
    AssetManifest m;
    EXPECT_THROW(AssetXmlParser::parseManifest(doc, m), std::invalid_argument);
    EXPECT_TRUE(m.isAssetInManifest("A")) << "entries before the bad one stay registered";
}

}  // namespace
}  // namespace tarnwick::loading

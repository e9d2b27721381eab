/*
 * Drives the shared Localization instance through its life: no strings yet, a table built from the
 * loader's document, then one replaced by hand. The fixture stands in for the loader by installing
 * a LoadedXml provider that hands out whatever document the test has parsed so far. Tests
 * therefore decide when strings "arrive" by calling loaded() between two accesses.
 */
#include "com/tarnwick/utils/Localization.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/loading/LoadedXml.h"
#include "support/FreshState.h"

namespace tarnwick::utils {
namespace {

class LocalizationTest : public qlmtest::FreshState {
protected:
    // The loader's strings: none until loaded() is called.
    void SetUp() override {
        FreshState::SetUp();
        // The lambda reads _strings at call time, so a document set after SetUp() is what the next
        // lookup receives.
        loading::LoadedXml::setProvider([this](const std::string& id) -> loading::LoadedXml::Document {
            ++_asked;
            return id == "LOCALIZED_STRINGS" ? _strings : nullptr;
        });
    }
    void loaded(const char* text) {
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(text)) << "fixture strings must parse";
        _strings = doc;
    }
    // Counts provider calls for whatever id is asked, so a failed lookup counts too.
    int _asked = 0;
    std::shared_ptr<pugi::xml_document> _strings;
};

TEST_F(LocalizationTest, EmptyUntilTheStringsLoadThenBuiltOnTheNextAccess) {
    EXPECT_EQ(Localization::instance().getString("OOPS"), "");
    EXPECT_EQ(Localization::instance().locDepot(), nullptr);
    loaded("<Strings context='en-us'><String id='OOPS'>Oops!</String></Strings>");
    EXPECT_EQ(Localization::instance().getString("OOPS"), "Oops!");
    // A snapshot is compared, not a fixed number, because the accesses before the strings arrived
    // also reached the provider.
    int asked = _asked;
    Localization::instance().getString("OOPS");
    EXPECT_EQ(_asked, asked) << "once built, the table is not looked up again";
}

TEST_F(LocalizationTest, AnEmptyDocumentDoesNotCount) {
    // The pointer is non-null here, but the document has no root element.
    _strings = std::make_shared<pugi::xml_document>();
    EXPECT_EQ(Localization::instance().locDepot(), nullptr);
}

TEST_F(LocalizationTest, NamedParametersAndDefaultFills) {
    loaded("<Strings context='en-us'><String id='FROM'>From {name} ({value})</String></Strings>");
    auto& loc = Localization::instance();
    EXPECT_EQ(loc.getString("FROM", {{"name", "Kit"}, {"value", 3.0}}), "From Kit (3)");
    loc.setDefaultFill("name", "Sam");
    EXPECT_EQ(loc.getString("FROM"), "From Sam ()");
    // The caller's name wins over the default, while {value} has neither and becomes empty.
    EXPECT_EQ(loc.getString("FROM", {{"name", "Kit"}}), "From Kit ()");
    EXPECT_EQ(loc.getString("MISSING"), "MISSING");
}

TEST_F(LocalizationTest, LoadXmlReplacesTheTable) {
    loaded("<Strings context='en-us'><String id='A'>one</String></Strings>");
    EXPECT_EQ(Localization::instance().getString("A"), "one");
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string("<Strings context='pt-br'><String id='A'>um</String></Strings>"));
    // The provider still returns the old document, so "um" can come only from the one passed in.
    Localization::instance().loadXML(other);
    EXPECT_EQ(Localization::instance().getString("A"), "um");
}

}  // namespace
}  // namespace tarnwick::utils

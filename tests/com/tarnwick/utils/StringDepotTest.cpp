/*
 * Builds depots from a parsed Strings document and checks the path from key to text: look up the
 * id, fill the placeholders from the caller's values, then from the defaults. Two outcomes along
 * that path are logged in different ways: a key without text returns the key with a warning, and a
 * filled text that comes out empty is returned empty with an error. The last test fetches the
 * document through a LoadedXml provider, by context name.
 */
#include "com/tarnwick/utils/StringDepot.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/loading/LoadedXml.h"
#include "support/FreshState.h"

namespace tarnwick::utils {
namespace {

using core::Props;

// Besides plain texts, the document holds an id without text, a repeated id and a CDATA section
// whose "<" must survive parsing.
constexpr const char* STRINGS = R"(<Strings context="game">
  <String id="NUM_OF_TOTAL">{num}/{total}</String>
  <String id="HELLO">Hello {name}</String>
  <String id="ONLY_FILL">{name}</String>
  <String id="EMPTY"></String>
  <String id="TWICE">first</String>
  <String id="TWICE">second</String>
  <String id="CDATA"><![CDATA[a < b]]></String>
</Strings>)";

class StringDepotTest : public qlmtest::FreshState {
protected:
    // The document is destroyed when this returns, so a depot must not depend on it afterwards.
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    StringDepot depot() {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(STRINGS)) << "fixture document must parse";
        return StringDepot(doc);
    }
};

TEST_F(StringDepotTest, LooksUpAndFills) {
    StringDepot d = depot();
    EXPECT_EQ(d.context(), "game");
    EXPECT_EQ(d.fill("NUM_OF_TOTAL", {{"num", 2.0}, {"total", 5.0}}), "2/5");
    EXPECT_EQ(d.fill("TWICE"), "second") << "a later id replaces an earlier one";
    EXPECT_EQ(d.fill("CDATA"), "a < b");
    EXPECT_EQ(d.fill("HELLO"), "Hello ") << "placeholders are filled even without params";
    EXPECT_TRUE(traced().empty());
}

TEST_F(StringDepotTest, MissingOrEmptyTextGivesTheKeyWithAWarning) {
    StringDepot d = depot();
    for (const char* key : {"NOPE", "EMPTY", ""}) {
        SCOPED_TRACE(key);
        // Cleared per key, so that each must produce exactly one line of its own.
        clearTrace();
        EXPECT_EQ(d.fill(key), key);
        EXPECT_EQ(traced(), (std::vector<std::string>{"[StringDepot : Warn] Null string for key '" +
                                                      std::string(key) + "'."}));
    }
}

TEST_F(StringDepotTest, DefaultFillsServeWhereTheCallerGivesNone) {
    StringDepot d = depot();
    d.setDefaultFill("name", "Ann");
    EXPECT_EQ(d.fill("HELLO"), "Hello Ann");
    EXPECT_EQ(d.fill("HELLO", {{"name", "Bob"}}), "Hello Bob");

    // A monostate value counts as not given, so the default replaces it. That needs a named Props,
    // since the test reads the entry back after the call.
    Props params{{"other", 1.0}, {"name", std::monostate{}}};
    EXPECT_EQ(d.fill("HELLO", params), "Hello Ann");
    EXPECT_EQ(core::propToText(params["name"]), "Ann") << "the default is added to the caller's params";
}

TEST_F(StringDepotTest, EmptyResultIsLoggedAndReturned) {
    StringDepot d = depot();
    // The id exists and its text is just {name}, which has neither a value nor a default here. The
    // log shows the template and the caller's params, with 1.0 written as 1.
    EXPECT_EQ(d.fill("ONLY_FILL", {{"x", 1.0}}), "");
    EXPECT_EQ(
        traced(),
        (std::vector<std::string>{"[StringDepot : Error] Null result from filling '{name}' with {x: 1}"}));
}

TEST_F(StringDepotTest, LoadByContextNeedsAStringsAsset) {
    auto doc = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(doc->load_string("<Strings context='FacebookService'><String id='A'>a</String></Strings>"));
    // A document that is present but has another root element must be treated, and logged, like an
    // absent one.
    auto wrong = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(wrong->load_string("<Other/>"));
    loading::LoadedXml::setProvider([&](const std::string& id) -> loading::LoadedXml::Document {
        // The asset id is "STRINGS_" followed by the context.
        if (id == "STRINGS_FacebookService") return doc;
        if (id == "STRINGS_Wrong") return wrong;
        return nullptr;
    });
    auto depot = StringDepot::load("FacebookService");
    ASSERT_TRUE(depot);
    EXPECT_EQ(depot->fill("A"), "a");
    for (const char* context : {"Wrong", "Missing"}) {
        SCOPED_TRACE(context);
        clearTrace();
        EXPECT_EQ(StringDepot::load(context), nullptr);
        EXPECT_EQ(traced(),
                  (std::vector<std::string>{"[StringDepot : Error] Could not find strings XML for context '" +
                                            std::string(context) + "'."}));
    }
}

}  // namespace
}  // namespace tarnwick::utils

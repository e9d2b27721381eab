/*
 * Parses short XML strings and checks the tree, the error text and the text written back. Each
 * test builds its own document, so none depends on another. Bad input has to come out of parse as
 * an XmlError.
 */
#include "runtime/io/XmlDocument.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(XmlDocument, ReadsElementsAttributesTextInOrderWithoutComments) {
    auto doc = XmlDocument::parse(
        "<?xml version=\"1.0\"?>\n<config a=\"1\"><!-- note --><item id=\"x\">one &amp; two</item>"
        "<item id=\"y\"/><other/></config>");
    auto root = doc.root();
    EXPECT_STREQ(root.name(), "config");
    EXPECT_EQ(root.attribute("a").as_int(), 1);
    std::vector<std::string> names;
    for (auto child : root.children()) names.emplace_back(child.name());
    EXPECT_EQ(names, (std::vector<std::string>{"item", "item", "other"})) << "comments must be skipped";
    EXPECT_STREQ(root.child("item").text().get(), "one & two");
    EXPECT_STREQ(root.find_child_by_attribute("item", "id", "y").name(), "item");
}

TEST(XmlDocument, DeclaredEntitiesAreNeverExpanded) {
    // Entity b names a eight times and a is ten characters long, so expanding it would give 80
    // characters. Both references must instead stay in the text as written.
    const char* text =
        "<!DOCTYPE r [<!ENTITY a \"AAAAAAAAAA\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>\n<r><x>&b;</x><y>&ext;</y></r>";
    auto doc = XmlDocument::parse(text, "evil.xml");
    EXPECT_STREQ(doc.root().name(), "r");
    EXPECT_EQ(std::string(doc.root().child("x").text().get()), "&b;");
    EXPECT_EQ(std::string(doc.root().child("y").text().get()), "&ext;");
}

TEST(XmlDocument, ErrorsGiveTheLineOfTheFault) {
    struct Row {
        const char* name;
        const char* text;
        const char* where;
    };
    const Row rows[] = {
        {"mismatched close on line 3", "<a>\n<b>\n</c>\n</a>", "line 3"},
        {"unclosed", "<a>\n<b></b>\n", "line 2"},
        {"bad attribute on line 2", "<a>\n<b x=1/></a>", "line 2"},
        {"empty", "", "No document element"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            XmlDocument::parse(row.text, "levels.xml");
            ADD_FAILURE() << "bad XML was accepted";
        } catch (const XmlError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(what.rfind("[XmlDocument] levels.xml: ", 0), 0u) << what;
            EXPECT_NE(what.find(row.where), std::string::npos) << what;
        }
    }
}

TEST(XmlDocument, DeepNestingIsRefused) {
    std::string deep;
    // Every tag is closed again, which leaves the depth as the only reason to refuse the text.
    for (size_t i = 0; i < XmlDocument::MAX_DEPTH + 5; ++i) deep += "<a>";
    for (size_t i = 0; i < XmlDocument::MAX_DEPTH + 5; ++i) deep += "</a>";
    EXPECT_THROW(XmlDocument::parse(deep), XmlError);
}

TEST(XmlDocument, RoundTripsThroughText) {
    // The text holds an escaped less-than sign. Writing it back unescaped would make the second
    // parse read a tag there.
    auto doc = XmlDocument::parse("<save v=\"2\"><q id=\"1\">a&lt;b</q></save>");
    auto again = XmlDocument::parse(doc.toString());
    EXPECT_STREQ(again.root().child("q").text().get(), "a<b");
    EXPECT_EQ(XmlDocument::toString(again.root().child("q"), ""), "<q id=\"1\">a&lt;b</q>");
}

}  // namespace
}  // namespace rt

/*
 * Tests Json in two layers: text to and from nlohmann::json, and from there to and from the
 * runtime's Value. Failures must arrive as JsonError, with the source's name and position for bad
 * text. The limits on depth, text length and number of values are each pushed past their bound.
 */
#include "runtime/io/Json.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Json, ParsesAndWritesBack) {
    auto value = Json::parse(R"({"art/a.png":"art/a.v3.png","n":[1,2.5,true,null]})");
    EXPECT_EQ(value["art/a.png"], "art/a.v3.png");
    EXPECT_EQ(Json::stringify(value), R"({"art/a.png":"art/a.v3.png","n":[1,2.5,true,null]})");
}

TEST(Json, ErrorsNameTheSourceLineAndColumn) {
    struct Row {
        const char* name;
        const char* text;
        const char* where;
    };
    const Row rows[] = {
        {"bad token on line 3", "{\n  \"a\": 1,\n  \"b\": nope\n}", "line 3, column"},
        {"unterminated", "{\"a\": [1, 2", "line 1"},
        {"empty", "", "line 1, column 1"},
        {"trailing garbage", "{}\n}", "line 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Json::parse(row.text, "map.json");
            ADD_FAILURE() << "bad JSON was accepted";
        } catch (const JsonError& e) {
            std::string what = e.what();
            // rfind with position 0 matches only at the start, so the message must begin with the
            // prefix and the given source name.
            EXPECT_EQ(what.rfind("[Json] map.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(row.where), std::string::npos) << what;
        }
    }
}

TEST(Json, DeepNestingAndOversizedTextAreRefused) {
    // The brackets balance, so depth is the only ground for refusing this text.
    std::string deep(Json::MAX_DEPTH + 10, '[');
    deep += std::string(Json::MAX_DEPTH + 10, ']');
    EXPECT_THROW(Json::parse(deep), JsonError);
    std::string ok(50, '[');
    ok += std::string(50, ']');
    EXPECT_NO_THROW(Json::parse(ok));
    // The text is 7 bytes long against a limit of 3.
    EXPECT_THROW(Json::parse("[1,2,3]", "x", 3), JsonError);
}

TEST(Json, InvalidUtf8IsReplacedWhenWritten) {
    // The literal is split because a hex escape takes every hex digit after it, and "b" is one.
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on it by default.
    nlohmann::json value = std::string(
        "a\xff"
        "b");
    EXPECT_NO_THROW(Json::stringify(value));
}

TEST(Json, ConvertsToValuesAsTheBrowserWould) {
    Value v = Json::parseValue(
        R"({"i":7,"big":4294967296,"neg":-2,"d":0.5,"s":"x","b":false,"n":null,"a":[1,"two"]})");
    ASSERT_TRUE(v.isObject());
    EXPECT_TRUE(v.get("i").isInt());
    EXPECT_EQ(v.get("i").asInt(), 7);
    // 4294967296 is 2 to the power of 32, one past the largest unsigned 32-bit number; wrapped, it
    // would read as 0.
    EXPECT_TRUE(v.get("big").isDouble()) << "numbers past 32 bits must not wrap";
    EXPECT_EQ(v.get("big").asNumber(), 4294967296.0);
    EXPECT_EQ(v.get("neg").asInt(), -2);
    EXPECT_EQ(v.get("d").asNumber(), 0.5);
    EXPECT_EQ(v.get("s").asString(), "x");
    EXPECT_FALSE(v.get("b").asBool());
    EXPECT_TRUE(v.get("n").isNull());
    EXPECT_EQ(v.get("a").at(1).asString(), "two");
    // Members come out sorted by name, not in source order, and a number held as a double keeps a
    // decimal part, hence 4294967296.0.
    EXPECT_EQ(Json::stringifyValue(v),
              R"({"a":[1,"two"],"b":false,"big":4294967296.0,"d":0.5,"i":7,"n":null,"neg":-2,"s":"x"})");
}

TEST(Json, ConvertsValuesBackAsTheBrowserWould) {
    struct Row {
        const char* name;
        Value value;
        const char* json;
    };
    Value withAssoc = Value::array({Value(1)});
    // Gives the array a named member beside its elements; JSON arrays have no place for it, so
    // only [1] is written.
    withAssoc.set("extra", Value(2));
    const std::vector<Row> rows{
        {"undefined members are left out", Value::object({{"a", Value()}, {"b", Value(nullptr)}}),
         R"({"b":null})"},
        {"undefined and NaN in arrays are null",
         Value::array({Value(), Value(std::nan("")), Value(1.0 / 0.0)}), "[null,null,null]"},
        {"arrays give their dense part", withAssoc, "[1]"},
        {"dates are ISO text", Value(Date{1393833907000.0}), R"("2014-03-03T08:05:07.000Z")"},
        {"xml is its text", Value(Xml{"<a/>", false}), R"("<a/>")"},
        {"bytes are numbers", Value::byteArray({1, 255}), "[1,255]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Json::stringifyValue(row.value), row.json);
    }
}

TEST(Json, ACyclicValueIsRefusedNotOverflowed) {
    Value outer = Value::object();
    // A Value shares its object instead of copying it, so this makes the object a member of
    // itself.
    outer.set("self", outer);
    EXPECT_THROW(Json::fromValue(outer), JsonError);
    outer.set("self", Value());  // break the cycle so the test does not leak
}

TEST(Json, AValueThatWouldWriteTooMuchIsRefused) {
    struct Row {
        const char* name;
        Value value;
    };
    // Each level holds the one below twice: 22 levels stand for four million leaves.
    Value shared = Value::array({1});
    // Sharing keeps this small in memory, but written out every level doubles: 2 to the power of
    // 22 is 4194304 leaves. The bound therefore has to count each appearance, not each distinct
    // object.
    for (int i = 0; i < 22; ++i) shared = Value::array({shared, Value::object({{"again", shared}})});
    // Each byte is written as a number of its own, so five copies make 1.25 times MAX_VALUES while
    // a single copy stays at a quarter.
    Value bytes = Value::byteArray(Bytes(Json::MAX_VALUES / 4, 7));
    const Row rows[] = {
        {"SharedLevels", shared},
        {"SharedByteArray", Value::array({bytes, bytes, bytes, bytes, bytes})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(Json::fromValue(row.value), JsonError);
    }
    EXPECT_EQ(Json::fromValue(Value::array({bytes})).size(), 1u) << "one copy is within bounds";
}

}  // namespace
}  // namespace rt

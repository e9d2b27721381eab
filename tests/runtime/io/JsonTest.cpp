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
            EXPECT_EQ(what.rfind("[Json] map.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(row.where), std::string::npos) << what;
        }
    }
}

TEST(Json, DeepNestingAndOversizedTextAreRefused) {
    std::string deep(Json::MAX_DEPTH + 10, '[');
    deep += std::string(Json::MAX_DEPTH + 10, ']');
    EXPECT_THROW(Json::parse(deep), JsonError);
    std::string ok(50, '[');
    ok += std::string(50, ']');
    EXPECT_NO_THROW(Json::parse(ok));
    EXPECT_THROW(Json::parse("[1,2,3]", "x", 3), JsonError);
}

TEST(Json, InvalidUtf8IsReplacedWhenWritten) {
    nlohmann::json value = std::string(
        "a\xff"
        "b");
    EXPECT_NO_THROW(Json::stringify(value));
}

}  // namespace
}  // namespace rt

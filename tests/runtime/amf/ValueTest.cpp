#include "runtime/amf/Value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt {
namespace {

TEST(Value, LenientConversionsFollowScriptRules) {
    struct Row {
        const char* name;
        Value v;
        bool b;
        double n;  // NaN written as NAN
        int32_t i;
        uint32_t u;
        std::string s;
    };
    const Row rows[] = {
        {"undefined", Value(), false, NAN, 0, 0, "undefined"},
        {"null", Value(nullptr), false, 0, 0, 0, "null"},
        {"true", Value(true), true, 1, 1, 1, "true"},
        {"negative int", Value(-5), true, -5, -5, 4294967291u, "-5"},
        {"fraction", Value(2.75), true, 2.75, 2, 2, "2.75"},
        {"uint above int32", Value(uint32_t(3000000000u)), true, 3e9, -1294967296, 3000000000u, "3000000000"},
        {"64-bit id", Value(int64_t(1234567890123)), true, 1234567890123.0, 1912276171, 1912276171u,
         "1234567890123"},
        {"numeric text", Value(" 42 "), true, 42, 42, 42, " 42 "},
        {"other text", Value("4x"), true, NAN, 0, 0, "4x"},
        {"empty text", Value(""), false, 0, 0, 0, ""},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.v.toBool(), r.b);
        if (std::isnan(r.n))
            EXPECT_TRUE(std::isnan(r.v.toNumber()));
        else
            EXPECT_EQ(r.v.toNumber(), r.n);
        EXPECT_EQ(r.v.toInt(), r.i);
        EXPECT_EQ(r.v.toUint(), r.u);
        EXPECT_EQ(r.v.toString(), r.s);
    }
}

TEST(Value, StrictAccessorsThrowWithTheClassTag) {
    try {
        Value(3).asString();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[Value] expected string, got int");
    }
    EXPECT_THROW(Value("x").asObject(), std::logic_error);
    EXPECT_THROW(Value(1).set("a", 1), std::logic_error);
}

TEST(Value, MembersKeepOrderAndMissingOnesAreUndefined) {
    Value o = Value::object({{"b", 1}, {"a", 2}});
    o.set("c", 3);
    o.set("b", 4);
    EXPECT_EQ(o.toDebugString(), "{b: 4, a: 2, c: 3}");
    EXPECT_TRUE(o.get("missing").isUndefined());
    EXPECT_TRUE(o.get("missing").get("deeper").isUndefined());
    EXPECT_TRUE(o.remove("a"));
    EXPECT_FALSE(o.has("a"));
    EXPECT_TRUE(Value::array({1}).at(5).isUndefined());
}

TEST(Value, CompositesAreSharedHandles) {
    Value a = Value::object();
    Value b = a;
    b.set("x", 1);
    EXPECT_EQ(a.get("x"), Value(1));
    EXPECT_TRUE(a.sameRef(b));
    EXPECT_FALSE(a.sameRef(Value::object({{"x", 1}})));
    EXPECT_EQ(a, Value::object({{"x", 1}}));
}

TEST(Value, WeakHandleReadsAsNullOnceTheTargetIsGone) {
    Value w;
    {
        Value strong = Value::array({1});
        w = strong.weak();
        EXPECT_TRUE(w.isArray());
        EXPECT_EQ(w.at(0), Value(1));
    }
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(w.isArray());
    EXPECT_THROW(w.asArray(), std::logic_error);
}

TEST(Value, EqualityComparesNumbersByValueAndObjectsByShape) {
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_EQ(Value(NAN), Value(NAN));
    EXPECT_NE(Value(nullptr), Value());
    EXPECT_NE(Value::object("A"), Value::object("B"));
    Value sealed = Value::object("A");
    sealed.asObject().sealedCount = 0;
    sealed.asObject().dynamic = false;
    EXPECT_NE(sealed, Value::object("A"));
    Value cyc1 = Value::object(), cyc2 = Value::object();
    cyc1.set("me", cyc1.weak());
    cyc2.set("me", cyc2.weak());
    EXPECT_EQ(cyc1, cyc2);
}

TEST(Value, ListsIncludeArrayCollections) {
    Value ac = Value::object("flex.messaging.io.ArrayCollection");
    ac.asObject().externalizable = true;
    ac.set("source", Value::array({"a", "b"}));
    EXPECT_TRUE(ac.isList());
    EXPECT_EQ(ac.listItems().size(), 2u);
    EXPECT_EQ(ac.at(1), Value("b"));
    EXPECT_FALSE(Value::object().isList());
}

}  // namespace
}  // namespace rt

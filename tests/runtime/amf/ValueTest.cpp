#include "runtime/amf/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/amf/AmfCodec.h"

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

TEST(MemberName, ComparesConvertsAndSharesItsText) {
    MemberName a("level"), b(std::string("level")), other("levels");
    EXPECT_TRUE(a.sameText(b));  // one shared copy of the text
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_LT(a, other);
    EXPECT_EQ(a, "level");
    EXPECT_EQ(a, std::string("level"));
    EXPECT_EQ(a, std::string_view("level"));
    EXPECT_EQ(std::string(a), "level");
    EXPECT_EQ(a + ": 1", "level: 1");
    EXPECT_TRUE(MemberName().empty());
    EXPECT_EQ(MemberName(), "");
    // Text with NUL bytes and long text keep every byte, through copies and moves.
    for (std::string text : {std::string("a\0b", 3), std::string(1000, 'x')}) {
        SCOPED_TRACE(text.size());
        MemberName n(text), copy = n;
        MemberName moved = std::move(copy);
        EXPECT_EQ(n.size(), text.size());
        EXPECT_EQ(moved, text);
        EXPECT_EQ(n, moved);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): what a move leaves
        // A copy keeps its text when the name it was copied from is gone.
        auto kept = std::make_unique<MemberName>(text);
        MemberName later = *kept;
        kept.reset();
        EXPECT_EQ(later, text);
    }
}

// Members of an object kept in its own room and, past it, on the heap behave as a vector's would.
TEST(MemberList, BehavesAsAVectorInItsRoomAndPastIt) {
    auto names = [](const MemberList& list) {
        std::string s;
        for (auto& [name, value] : list) s += name + "=" + value.toString() + " ";
        return s;
    };
    for (size_t members : {size_t(0), size_t(2), size_t(4), size_t(16), size_t(40)}) {
        SCOPED_TRACE(members);
        Value object = Value::objectWithRoom("qlm.Thing", members);
        auto& list = object.asObject().members;
        for (int i = 0; i < 8; ++i) list.emplace_back("m" + std::to_string(i), i);
        list.push_back(list[0]);  // an element of the list itself, as it grows
        EXPECT_EQ(names(list), "m0=0 m1=1 m2=2 m3=3 m4=4 m5=5 m6=6 m7=7 m0=0 ");
        list.erase(list.begin() + 1, list.begin() + 3);
        list.erase(list.end() - 1);
        list.erase(list.end() - 3, list.end());
        list.insert(list.begin(), Member("first", 9));
        EXPECT_EQ(names(list), "first=9 m0=0 m3=3 m4=4 ");
        EXPECT_THROW(list.at(5), std::out_of_range);

        MemberList copy = list;
        Value other = Value::objectWithRoom("qlm.Thing", members);
        other.asObject().members = std::move(copy);
        EXPECT_EQ(names(other.asObject().members), names(list));
        EXPECT_TRUE(copy.empty());
        copy.emplace_back("again", 1);  // a list moved from is usable again
        EXPECT_EQ(names(copy), "again=1 ");

        list = std::vector<Member>{{"a", 1}, {"b", 2}};
        EXPECT_EQ(names(list), "a=1 b=2 ");
        std::vector<Member> asVector = list;
        EXPECT_EQ(MemberList(asVector), list);
        list = std::move(other.asObject().members);
        EXPECT_EQ(names(list), "first=9 m0=0 m3=3 m4=4 ");
        EXPECT_TRUE(other.asObject().members.empty());
        other.asObject().members.emplace_back("x", 1);
        EXPECT_EQ(other.get("x"), Value(1));
        EXPECT_EQ(object.get("m4"), Value(4));
    }
}

TEST(Value, DebugStringPrintsASharedCompositeOnceThenByReference) {
    Value leaf = Value::object({{"x", 1}});
    Value cyclic = Value::object("Node");
    cyclic.set("self", cyclic.weak());
    Value sharedKey = Value::array({1});
    Value dict = Value::dictionary();
    dict.asDictionary().entries.push_back({sharedKey, sharedKey});
    struct Row {
        const char* name;
        Value value;
        const char* text;
    };
    const Row rows[] = {
        {"Unshared", Value::array({Value::object({{"x", 1}}), Value::object({{"x", 1}})}),
         "[{x: 1}, {x: 1}]"},
        {"SharedTwice", Value::array({leaf, leaf}), "[&1{x: 1}, *1]"},
        {"SharedInAVector", Value::vector(VectorType::Object, {leaf, Value::array({leaf})}),
         "Vector<>[&1{x: 1}, [*1]]"},
        {"Cycle", cyclic, "&1Node{self: *1}"},
        {"SharedKeyAndValue", dict, "Dictionary{&1[1]: *1}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.toDebugString(), row.text);
    }
    cyclic.remove("self");
}

// Each level holds the one below it twice: printed in full the text doubles with every level.
TEST(Value, DebugStringOfASharedGraphGrowsWithItsSize) {
    Value level = Value::array({1});
    for (int i = 0; i < 22; ++i) level = Value::array({level, level});
    Bytes encoded = AmfCodec::encode(level);
    ASSERT_LT(encoded.size(), 200u) << "fixture: the encoding must share the levels";
    for (const Value& v : {level, AmfCodec::decode(encoded)}) {
        std::string text = v.toDebugString();
        EXPECT_LT(text.size(), 1000u);
        EXPECT_EQ(text.substr(0, 12), "[&1[&2[&3[&4");
        EXPECT_NE(text.find("[&22[1], *22]"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 5), ", *1]");
    }
}

TEST(Value, DebugStringIsCapped) {
    Value big = Value::array();
    for (int i = 0; i < 200000; ++i) big.push(Value("some text"));
    std::string text = big.toDebugString();
    EXPECT_LE(text.size(), Value::MAX_DEBUG_LENGTH + 16);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    std::string longText(Value::MAX_DEBUG_LENGTH * 2, 'x');
    EXPECT_LE(Value(longText).toDebugString().size(), Value::MAX_DEBUG_LENGTH + 16);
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
    // Its texts too (an answer that cannot be read is printed into the log).
    EXPECT_EQ(w.toString(), "null");
    EXPECT_EQ(Value::array({w, 2}).toDebugString(), "[null, 2]");
}

// Composites come from blocks that each thread keeps once freed, up to a bound. A composite may be
// freed on another thread than the one that made it, a weak handle may outlive it there, and a
// thread's kept blocks go when it ends (the sanitizer build's leak check would see them).
TEST(Value, CompositesMadeOnOneThreadMayBeFreedOnAnother) {
    constexpr int COUNT = 20000;  // more than a thread keeps, so that blocks also go back to the heap
    auto make = [](int base) {
        std::vector<Value> made;
        for (int i = 0; i < COUNT; ++i)
            made.push_back(i % 2 ? Value::object({{"i", base + i}, {"s", std::string(40, 'x')}})
                                 : Value::array({base + i, "a"}));
        return made;
    };
    auto intact = [](const std::vector<Value>& values, int base) {
        for (int i = 0; i < COUNT; ++i) {
            const Value& v = values[size_t(i)];
            if (!(i % 2 ? v.get("i") == Value(base + i) && v.get("s").asString().size() == 40
                        : v.at(0) == Value(base + i) && v.at(1) == Value("a")))
                return false;
        }
        return true;
    };
    std::vector<Value> fromMain = make(0);
    Value weak = fromMain[1].weak();
    std::vector<Value> fromThread;
    std::thread([&] {
        fromThread = make(COUNT);
        fromMain.clear();
        EXPECT_TRUE(weak.isNull());
    }).join();
    EXPECT_TRUE(intact(fromThread, COUNT));
    fromThread.clear();  // made on a thread that has ended
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Value> again = make(round);
        EXPECT_TRUE(intact(again, round));
    }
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

// A collection's source may be another collection; what arrives from outside may make one hold
// itself, or nest them without end. Such a value is no list, and reading it ends.
TEST(Value, CollectionsThatHoldThemselvesOrNestTooDeepAreNoLists) {
    auto wrapped = [](Value inner, size_t wrappers) {
        for (size_t i = 0; i < wrappers; ++i) {
            Value ac = Value::object("flex.messaging.io.ArrayCollection");
            ac.asObject().externalizable = true;
            ac.set("source", inner);
            inner = ac;
        }
        return inner;
    };
    // An externalizable collection, its class name inline, then its source.
    const std::string collection = std::string("\x0A\x07\x43") + "flex.messaging.io.ArrayCollection";
    auto decoded = [](const std::string& bytes) {
        return AmfCodec::decode(Bytes(bytes.begin(), bytes.end()), AmfFormat::Amf3);
    };
    struct Row {
        const char* name;
        Value v;
        size_t items;  // when a list
        bool list;
    } rows[] = {
        {"a collection whose source is itself", decoded(collection + std::string("\x0A\x00", 2)), 0, false},
        {"two collections, each the other's source", decoded(collection + std::string("\x0A\x01\x0A\x00", 4)),
         0, false},
        {"four collections around a list", wrapped(Value::array({1, 2}), 4), 2, true},
        {"five collections", wrapped(Value::array({1, 2}), 5), 0, false},
        {"a collection around a vector", wrapped(Value::vector(VectorType::Int, {1, 2, 3}), 1), 3, true},
        {"a collection around an object", wrapped(Value::object({{"0", 1}}), 1), 0, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.v.isList(), r.list);
        EXPECT_EQ(r.v.listItems().size(), r.items);
        EXPECT_EQ(r.v.at(0).isUndefined(), !r.list);
    }
}

}  // namespace
}  // namespace rt

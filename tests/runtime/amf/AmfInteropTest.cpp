// What our codec writes, an independent codec (amf0-ts and amf3-ts from npm, run by Node.js) reads as
// the same values, and the other way round. Values cross as tagged JSON, bytes as files.
//
// Where that codec departs from the format the cases stay clear of it: it writes and reads the values
// of sealed members of typed AMF3 objects with their names inline (the format keeps the names in the
// traits; our exact-byte tests check that form); it drops null and undefined elements of dense AMF3
// arrays; it loses the identity of a typed object that refers to itself; it cannot write negative
// elements of int vectors or uint elements from 2^31 up; its object vectors and dictionaries do not
// follow the format. AMF0 typed objects are compared.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "runtime/amf/AmfCodec.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/RemotingMessage.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The environment variable wins when it is set and not empty; otherwise the path compiled in
// through the macro of the same name is used, so a built test binary can be pointed at another
// source tree without a rebuild.
fs::path interopDir() {
    const char* env = std::getenv("QLM_SOURCE_DIR");
    return fs::path(env && *env ? env : QLM_SOURCE_DIR) / "tests" / "interop";
}

// Scalars return from the first switch and get no id. Every other value is numbered on its first
// visit and written out in full; later visits give only a ref. For an array holding the same
// object s twice, the array is id 0, the first s is written with id 1, and the second becomes a
// ref to 1. The caller's `ids` has to last for the whole graph, or sharing between its branches is
// lost.
json tagged(const Value& v, std::map<const void*, int>& ids) {
    switch (v.kind()) {
        case ValueKind::Undefined:
            return {{"t", "undefined"}};
        case ValueKind::Null:
            return {{"t", "null"}};
        case ValueKind::Bool:
            return {{"t", "bool"}, {"v", v.asBool()}};
        // Int and Double share one tag, so the JSON does not say which it was; number() chooses
        // again from the value alone.
        case ValueKind::Int:
        case ValueKind::Double: {
            double d = v.asNumber();
            if (std::isfinite(d)) return {{"t", "number"}, {"v", d}};
            // JSON has no NaN or infinities, and dump() would turn them into null, so they cross
            // as strings.
            return {{"t", "number"}, {"v", std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity"}};
        }
        case ValueKind::String:
            return {{"t", "string"}, {"v", v.asString()}};
        case ValueKind::Date:
            return {{"t", "date"}, {"v", v.asDate().ms}};
        default:
            break;
    }
    // The switch above goes by kind; this asks the value itself, so that nothing that counts as
    // null is given an id.
    if (v.isNull()) return {{"t", "null"}};
    if (auto it = ids.find(v.identity()); it != ids.end()) return {{"t", "ref"}, {"id", it->second}};
    // The id is the map's size before the insertion, which numbers values 0, 1, 2 in visiting
    // order. Registering before the children are visited is what ends the recursion on a cycle: a
    // child that points back finds the id and becomes a ref.
    int id = int(ids.size());
    ids[v.identity()] = id;
    json j = {{"id", id}};
    switch (v.kind()) {
        case ValueKind::Array: {
            j["t"] = "array";
            // Created even when there are no elements, because untagged() reads these keys with
            // at(), which throws on a missing one.
            j["dense"] = json::array();
            for (auto& e : v.asArray().dense) j["dense"].push_back(tagged(e, ids));
            j["assoc"] = json::array();
            // Pairs go as two-element arrays rather than as object keys, which keeps their order
            // and any duplicate names.
            for (auto& [k, e] : v.asArray().assoc) j["assoc"].push_back({k, tagged(e, ids)});
            return j;
        }
        case ValueKind::Object: {
            j["t"] = "object";
            j["class"] = v.asObject().className;
            j["members"] = json::array();
            for (auto& [k, e] : v.asObject().members) j["members"].push_back({k, tagged(e, ids)});
            return j;
        }
        case ValueKind::ByteArray:
            j["t"] = "bytes";
            // Bytes become a JSON array of numbers. A JSON string would not do, since dump()
            // throws on bytes that are not valid UTF-8.
            j["v"] = v.asByteArray();
            return j;
        case ValueKind::Vector: {
            auto& vec = v.asVector();
            j["fixed"] = vec.fixed;
            j["v"] = json::array();
            // Object vectors hold full values that may be shared, so their elements take the
            // recursive path with the same ids. The numeric vectors below hold bare numbers, since
            // the tag already gives the element type.
            if (vec.type == VectorType::Object) {
                j["t"] = "set";
                for (auto& e : vec.items) j["v"].push_back(tagged(e, ids));
                return j;
            }
            j["t"] = vec.type == VectorType::Int    ? "vint"
                     : vec.type == VectorType::Uint ? "vuint"
                                                    : "vdouble";
            for (auto& e : vec.items) j["v"].push_back(e.toNumber());
            return j;
        }
        case ValueKind::Dictionary: {
            j["t"] = "map";
            j["entries"] = json::array();
            for (auto& [k, e] : v.asDictionary().entries)
                j["entries"].push_back({tagged(k, ids), tagged(e, ids)});
            return j;
        }
        default:
            throw std::logic_error("no tagged form for " + std::string(valueKindName(v.kind())));
    }
}

// Each call numbers from 0, so an id means something only within the JSON of one call.
json tagged(const Value& v) {
    std::map<const void*, int> ids;
    return tagged(v, ids);
}

// Counterpart of the number tag. std::stod accepts "nan", "inf" and "-inf", which is why the JSON
// spellings are mapped to those; a string other than "NaN" or "Infinity" gives minus infinity.
Value number(const json& j) {
    if (j.is_string())
        return Value(std::stod(j.get<std::string>() == "NaN"        ? "nan"
                               : j.get<std::string>() == "Infinity" ? "inf"
                                                                    : "-inf"));
    double d = j.get<double>();
    // Whole numbers with a magnitude below 2^31 become Int and the rest stay Double: 2147483647 is
    // an Int, 2147483648 and 0.5 are Doubles, and so is -2147483648, as the bound is strict. The
    // range test must precede the cast, which is undefined for values that do not fit. Negative
    // zero stays Double because an int cannot hold its sign.
    if (std::trunc(d) == d && std::fabs(d) < 2147483648.0 && !(d == 0 && std::signbit(d)))
        return Value(int32_t(d));
    return Value(d);
}

// Rebuilds the graph in two steps: a composite is first created and registered in `ids`, then
// filled by recursion. `open` holds the ids of the values being filled at the moment, that is, the
// ancestors of the current node.
Value untagged(const json& j, std::map<int, Value>& ids, std::set<int>& open) {
    std::string t = j.at("t");
    if (t == "undefined") return Value();
    if (t == "null") return Value(nullptr);
    if (t == "bool") return Value(j.at("v").get<bool>());
    if (t == "number") return number(j.at("v"));
    if (t == "string") return Value(j.at("v").get<std::string>());
    if (t == "date") return Value(Date{j.at("v").get<double>()});
    if (t == "ref") {
        int id = j.at("id");
        // A ref to an open id points back at an ancestor and closes a cycle, so it is stored
        // through weak(). A ref to a finished id is plain sharing and takes the stored value. An
        // id not met before makes at() throw.
        return open.count(id) ? ids.at(id).weak() : ids.at(id);
    }
    int id = j.at("id");
    Value v;
    if (t == "array") {
        v = Value::array();
    } else if (t == "object") {
        v = Value::object(j.at("class").get<std::string>());
        bool typed = !v.asObject().className.empty();
        // Only objects without a class name are dynamic; a typed one has all its members sealed,
        // and they are counted once they have been read.
        v.asObject().dynamic = !typed;
    } else if (t == "bytes") {
        v = Value::byteArray(j.at("v").get<Bytes>());
    } else if (t == "set") {
        v = Value::vector(VectorType::Object, {}, {}, j.value("fixed", false));
    } else if (t == "vint" || t == "vuint" || t == "vdouble") {
        // Numeric vectors are complete on creation, like byte arrays: they hold no references, so
        // they need no second step.
        std::vector<Value> items;
        for (auto& e : j.at("v")) items.push_back(number(e));
        v = Value::vector(t == "vint"    ? VectorType::Int
                          : t == "vuint" ? VectorType::Uint
                                         : VectorType::Double,
                          std::move(items), {}, j.value("fixed", false));
    } else if (t == "map") {
        v = Value::dictionary();
    } else {
        throw std::runtime_error("unknown tag " + t);
    }
    // Has to come before the filling below, so that the contents can refer to the value that holds
    // them.
    ids[id] = v;
    open.insert(id);
    if (t == "array") {
        // Associative members are read before dense ones, the order AMF3 has on the wire. The
        // order matters because a ref resolves only to a value read earlier.
        for (auto& m : j.at("assoc"))
            v.asArray().assoc.emplace_back(m.at(0).get<std::string>(), untagged(m.at(1), ids, open));
        for (auto& e : j.at("dense")) v.asArray().dense.push_back(untagged(e, ids, open));
    } else if (t == "object") {
        for (auto& m : j.at("members"))
            v.asObject().members.emplace_back(m.at(0).get<std::string>(), untagged(m.at(1), ids, open));
        // Must follow the loop, since the count is taken from the members just added.
        if (v.asObject().dynamic == false) v.asObject().sealedCount = v.asObject().members.size();
    } else if (t == "set") {
        for (auto& e : j.at("v")) v.asVector().items.push_back(untagged(e, ids, open));
    } else if (t == "map") {
        for (auto& e : j.at("entries")) {
            // The key is read in a statement of its own because the value may hold a ref to it,
            // and C++ does not fix the order in which the arguments of one call are evaluated.
            Value key = untagged(e.at(0), ids, open);
            v.asDictionary().entries.emplace_back(key, untagged(e.at(1), ids, open));
        }
    }
    // From here on the value is finished, and later refs to it count as sharing, not as a cycle.
    open.erase(id);
    return v;
}

Value untagged(const json& j) {
    std::map<int, Value> ids;
    std::set<int> open;
    return untagged(j, ids, open);
}

// Gives each test a scratch directory and run(), which passes data to the Node.js script and back
// through files there.
class AmfInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so missing packages show up
        // as one clear failure and not as a series of script errors.
        ASSERT_TRUE(fs::is_directory(interopDir() / "node_modules" / "amf3-ts") &&
                    fs::is_directory(interopDir() / "node_modules" / "amf0-ts"))
            << "The interoperability tests need the npm packages of tests/interop/package.json in "
            << (interopDir() / "node_modules") << ": run scripts/setup.";
        // The process id keeps test processes running at the same time apart. Tests within one
        // process run in turn and can reuse the name, since TearDown removes the directory.
        _tmp = fs::path(::testing::TempDir()) / ("amf-interop-" + std::to_string(::getpid()));
        fs::create_directories(_tmp);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw on file system errors, so a failed cleanup does
        // not fail the test. TearDown also runs when SetUp stopped early and `_tmp` is still
        // empty.
        fs::remove_all(_tmp, ec);
    }

    // Runs the bridge script on `input`; gives its output.
    std::string run(const std::string& mode, const std::string& input,
                    const std::vector<std::string>& classes = {}) {
        fs::path in = _tmp / "in", out = _tmp / "out", err = _tmp / "err";
        // The temporary stream is closed at the end of this statement, so the whole input is on
        // disk before node starts.
        std::ofstream(in, std::ios::binary) << input;
        // Removes the output of the previous run; otherwise a script that failed before writing
        // would seem to have returned the old result.
        fs::remove(out);
        // Paths and class names are put in single quotes for the shell, so they must not contain a
        // single quote themselves.
        std::string cmd = "node '" + (interopDir() / "amf-interop.js").string() + "' " + mode + " '" +
                          in.string() + "' '" + out.string() + "'";
        for (auto& c : classes) cmd += " '" + c + "'";
        cmd += " 2>'" + err.string() + "'";
        int rc = std::system(cmd.c_str());
        std::ifstream e(err);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string errText((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
        // ASSERT_EQ needs a function returning void, so a failure is only recorded here and run()
        // goes on, returning an empty string if there is no output file. That is why callers test
        // for emptiness before parsing.
        EXPECT_EQ(rc, 0) << "node " << mode << " failed: " << errText;
        std::ifstream o(out, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(o)), std::istreambuf_iterator<char>());
    }

    static std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }
    static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

    fs::path _tmp;
};

Value typed(std::string cls, std::vector<Member> members) {
    Value v = Value::object(std::move(cls));
    v.asObject().members = std::move(members);
    // Read after the members have been moved in; all of them count as sealed.
    v.asObject().sealedCount = v.asObject().members.size();
    v.asObject().dynamic = false;
    return v;
}

struct Case {
    const char* name;
    Value value;
};

// Values for the AMF3 round trips. AMF3 integers have 29 bits, from -2^28 to 2^28 - 1, and
// anything outside goes as a double. 128 and 16384 are the first values to need two and three
// bytes. `shared` occurs twice in one array to bring out object references, as the repeated "same"
// does for strings.
std::vector<Case> amf3Cases() {
    Value shared = Value::object({{"n", 1}});
    Value mixed = Value::array({1, "b"});
    mixed.set("key", "value");
    return {
        {"undefined", Value()},
        {"null", Value(nullptr)},
        {"booleans", Value::array({true, false})},
        {"integers at the 29-bit edges",
         Value::array({0, 1, -1, 127, 128, 16384, (1 << 28) - 1, -(1 << 28)})},
        {"integers beyond 29 bits", Value::array({1 << 28, -(1 << 28) - 1, 2147483647})},
        {"doubles", Value::array({0.5, -1e300, 1234567890123.0, std::numeric_limits<double>::quiet_NaN()})},
        {"strings", Value::array({"", "plain", "utf-8 \xC3\xA9\xE2\x9C\x93", std::string(300, 'z')})},
        {"date", Value(Date{1700000000123.0})},
        {"dense array", Value::array({1, "two", Value::array({3})})},
        {"null member", Value::object({{"n", Value(nullptr)}})},
        {"array with associative part", mixed},
        {"anonymous object", Value::object({{"a", 1}, {"b", Value::object({{"c", "d"}})}})},
        {"repeated strings and objects", Value::array({"same", "same", shared, shared})},
        {"repeated traits",
         Value::array({Value::object({{"x", 1}, {"y", 2}}), Value::object({{"x", 3}, {"y", 4}})})},
        {"nested graph with shared parts",
         [] {
             // One tile is reached by three paths and one town by two, so references have to
             // resolve at different depths.
             Value tile = Value::object({{"id", 3}});
             Value town = Value::object({{"tiles", Value::array({tile, tile})}, {"name", "t"}});
             return Value::object({{"town", town}, {"again", town}, {"first", tile}});
         }()},
        {"byte array", Value::byteArray({0, 1, 127, 128, 255})},
        {"vectors", Value::array({Value::vector(VectorType::Int, {1, 2000000000}, {}, true),
                                  Value::vector(VectorType::Uint, {Value(uint32_t(2000000000u)), 0}),
                                  Value::vector(VectorType::Double, {1.5, -0.25})})},
    };
}

// Given to the script as trailing arguments by the two codec tests; the cycle and packet runs pass
// none.
const std::vector<std::string> CLASSES = {"qlm.RemoteUser", "qlm.Tile",
                                          "flex.messaging.messages.RemotingMessage",
                                          "flex.messaging.messages.AcknowledgeMessage"};

// Both directions are compared with the original value, never with each other, so a failure tells
// which side of the exchange went wrong.
TEST_F(AmfInteropTest, Amf3BothWays) {
    for (auto& c : amf3Cases()) {
        SCOPED_TRACE(c.name);
        // Ours → theirs.
        std::string seen = run("decode3", text(AmfCodec::encode(c.value)), CLASSES);
        // Stops the test here, as json::parse would throw on empty input.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(untagged(json::parse(seen)).toDebugString(), c.value.toDebugString());
        // Theirs → ours.
        std::string written = run("encode3", tagged(c.value).dump(), CLASSES);
        EXPECT_EQ(AmfCodec::decode(bytes(written)).toDebugString(), c.value.toDebugString());
    }
}

TEST_F(AmfInteropTest, CyclicGraphWrittenByThemDecodesWithItsCycle) {
    json members = json::array();
    // Spelled with json::array because nlohmann reads a braced list of pairs that each begin with
    // a string as an object, whereas members have to be an array of pairs.
    members.push_back(json::array({"name", {{"t", "string"}, {"v", "root"}}}));
    members.push_back(json::array({"self", {{"t", "ref"}, {"id", 0}}}));
    // The object declares id 0 and its member "self" refers to 0, the smallest possible cycle.
    json j = {{"t", "object"}, {"id", 0}, {"class", ""}, {"members", members}};
    Value v = AmfCodec::decode(bytes(run("encode3", j.dump())));
    // Checks identity, not equality: a decoder that made a second object with the same content
    // would fail here.
    EXPECT_TRUE(v.get("self").sameRef(v));
    EXPECT_EQ(v.get("name"), Value("root"));
}

TEST_F(AmfInteropTest, Amf0BothWays) {
    Value shared = Value::object({{"n", 1}});
    Value mixed = Value::array({1, "b"});
    mixed.set("key", "value");
    Value repeated = Value::object({{"a", shared}, {"b", shared}});
    // The 70000-character string exceeds the 65535 bytes that AMF0's two-byte length can express,
    // so it needs the long string form. The array with a named key cannot be a strict array and
    // goes as an ECMA array.
    const Case cases[] = {
        {"number", Value(2.5)},
        {"booleans", Value::object({{"t", true}, {"f", false}})},
        {"string", Value("text \xC3\xA9")},
        {"long string", Value(std::string(70000, 'l'))},
        {"null and undefined", Value::object({{"n", Value(nullptr)}, {"u", Value()}})},
        {"date", Value(Date{1700000000000.0})},
        {"anonymous object", Value::object({{"a", 1}, {"s", "x"}})},
        {"typed object", typed("qlm.RemoteUser", {{"id", 5}, {"name", "Bo"}})},
        {"repeated object", repeated},
        {"ECMA array", mixed},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seen = run("decode0", text(AmfCodec::encode(c.value, AmfFormat::Amf0)), CLASSES);
        ASSERT_FALSE(seen.empty());
        Value back = untagged(json::parse(seen));
        // AMF0 has no traits: compare what both sides keep.
        EXPECT_EQ(back.toDebugString(), c.value.toDebugString());
        std::string written = run("encode0", tagged(c.value).dump(), CLASSES);
        EXPECT_EQ(AmfCodec::decode(bytes(written), AmfFormat::Amf0).toDebugString(), c.value.toDebugString());
    }
}

// The message objects go anonymous here (see the note at the top); the frame, the strict array of the
// request and the switch to AMF3 are what is checked.
Value anonymous(const Value& typedObject) {
    // Only the outermost object loses its class; member values are passed on as they are, in their
    // order.
    Value v = Value::object();
    for (auto& [k, e] : typedObject.asObject().members) v.set(k, e);
    return v;
}

TEST_F(AmfInteropTest, WholePacketsBothWays) {
    RemotingMessage call;
    call.destination = "platformService";
    call.operation = "login";
    call.messageId = "6D3F0A6E-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    call.body = Value::array({"user@example.com", 25, Value::object({{"x", 1}, {"y", 2}})});
    call.setHeader("DSEndpoint", "platform2-amf");
    call.setHeader("DSId", "nil");
    Value message = anonymous(call.toValue());
    AmfPacket request;
    request.headers.push_back({"Credentials", true, Value::object({{"userid", "u"}, {"password", "p"}})});
    // The message is wrapped in an array, the form in which a request carries its arguments.
    request.bodies.push_back({"null", "/1", Value::array({message})});
    json seen = json::parse(run("packet-decode", text(request.encode())));
    EXPECT_EQ(seen["version"], 3);
    // Fatal, because the lines below index element 0.
    ASSERT_EQ(seen["headers"].size(), 1u);
    EXPECT_EQ(seen["headers"][0]["name"], "Credentials");
    EXPECT_EQ(seen["headers"][0]["mustUnderstand"], true);
    ASSERT_EQ(seen["bodies"].size(), 1u);
    EXPECT_EQ(seen["bodies"][0]["target"], "null");
    EXPECT_EQ(seen["bodies"][0]["response"], "/1");
    EXPECT_EQ(untagged(seen["bodies"][0]["value"]).toDebugString(), Value::array({message}).toDebugString());

    AcknowledgeMessage ack;
    // An acknowledgement names the call it answers by that call's message id; the last check of
    // this test expects it to survive the trip.
    ack.correlationId = call.messageId;
    ack.messageId = "00000000-0000-4000-8000-000000000001";
    ack.timestamp = 1700000000000.0;
    ack.body =
        Value::object({{"errors", Value::array()}, {"data", Value::object({{"id", 7}, {"name", "Cy"}})}});
    Value answerValue = anonymous(ack.toValue());
    // The answer is built as the script's JSON, so their encoder writes the frame and ours only
    // reads it. The explicit json::array keeps the single body inside a list.
    json answer = {
        {"version", 3},
        {"headers", json::array()},
        {"bodies",
         json::array({{{"target", "/1/onResult"}, {"response", "null"}, {"value", tagged(answerValue)}}})}};
    AmfPacket back = AmfPacket::decode(bytes(run("packet-encode", answer.dump())));
    ASSERT_EQ(back.bodies.size(), 1u);
    EXPECT_EQ(back.bodies[0].targetUri, "/1/onResult");
    EXPECT_EQ(back.bodies[0].value.toDebugString(), answerValue.toDebugString());
    // Also shows that fromValue() fills the message from its members alone, as the class name was
    // dropped by anonymous().
    EXPECT_EQ(AcknowledgeMessage::fromValue(back.bodies[0].value).correlationId, call.messageId);
}

}  // namespace
}  // namespace rt

/*
 * Pins down how values are turned into AMF3 and AMF0 bytes and back. Values are encoded, decoded
 * and compared, and where the exact layout matters the bytes are written out by hand. Much of it
 * concerns the reference tables: strings, composites and traits are numbered in the order they are
 * met, and writer and reader must count alike or later references reach the wrong target. The rest
 * covers malformed input, which must end in an AmfError with a telling message, values a writer
 * must refuse, and tables that must not carry over from one codec to the next.
 */
#include "runtime/amf/AmfCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "runtime/amf/Amf0Reader.h"
#include "runtime/amf/Amf0Writer.h"
#include "runtime/amf/Amf3Reader.h"
#include "runtime/amf/Amf3Writer.h"
#include "runtime/amf/AmfError.h"
#include "runtime/amf/DecodeLimits.h"

namespace rt {
namespace {

// Takes ints so that plain literals can be listed without a cast; each is cut down to its low
// eight bits.
Bytes hex(std::initializer_list<int> bytes) {
    Bytes b;
    for (int x : bytes) b.push_back(uint8_t(x));
    return b;
}

// Puts the text in as raw bytes with no length of its own. The head must already end with the
// length in the form its format needs, for AMF3 size << 1 | 1, so 0x05 stands before "ab".
Bytes withText(Bytes head, std::string_view text, Bytes tail = {}) {
    head.insert(head.end(), text.begin(), text.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Makes the given members the sealed part, the names that go into the traits. A member set
// afterwards lies beyond sealedCount and can be written only if the object is dynamic.
Value typed(std::string className, std::vector<Member> sealed, bool dynamic = false) {
    Value v = Value::object(std::move(className));
    auto& o = v.asObject();
    o.members = std::move(sealed);
    o.sealedCount = o.members.size();
    o.dynamic = dynamic;
    return v;
}

// One value of every kind the two formats carry, with the reference tables in play.
struct RoundTripCase {
    const char* name;
    Value value;
};

// The two 29-bit limits and the value just past them check the switch from integer to double. The
// string of 70,000 characters is longer than the 65,535 bytes a 16-bit length can give, so AMF0
// has to use its long string form.
std::vector<RoundTripCase> roundTripCases() {
    Value shared = Value::object({{"id", 7}});
    Value player = typed("qlm.RemoteUser", {{"id", 1234567890123.0}, {"name", "Ada"}, {"level", 12}});
    // Added after the sealed members, so this one travels as a dynamic member. The flag on the
    // next line is needed for that, since a sealed object with extra members is refused.
    player.set("extra", true);
    player.asObject().dynamic = true;
    Value assoc = Value::array({1, "two"});
    assoc.set("key", 3.5);
    Value dict = Value::dictionary(true);
    dict.asDictionary().entries.emplace_back(Value("k"), Value(1));
    // An object as a key, which a table with text keys could not hold.
    dict.asDictionary().entries.emplace_back(Value::object({{"o", 1}}), Value("object key"));
    return {
        {"undefined", Value()},
        {"null", Value(nullptr)},
        {"false", Value(false)},
        {"true", Value(true)},
        {"zero", Value(0)},
        {"small int", Value(127)},
        {"negative int", Value(-1)},
        {"29-bit max", Value(Amf3Writer::INT_MAX_29)},
        {"29-bit min", Value(Amf3Writer::INT_MIN_29)},
        {"int beyond 29 bits", Value(int32_t(1) << 28)},
        {"double", Value(3.25)},
        {"64-bit id as double", Value(9007199254740991.0)},
        {"NaN", Value(std::numeric_limits<double>::quiet_NaN())},
        {"empty string", Value("")},
        {"utf-8 string", Value("Qu\xC3\xAFllmere \xE2\x9C\x93")},
        {"long string", Value(std::string(70000, 'x'))},
        {"date", Value(Date{1700000000123.0})},
        {"xml document", Value(Xml{"<a b=\"1\"/>", true})},
        {"dense array", Value::array({1, 2.5, "three", Value(nullptr)})},
        {"array with associative part", assoc},
        {"anonymous object",
         Value::object({{"a", 1}, {"b", "x"}, {"nested", Value::object({{"c", false}})}})},
        {"typed object, sealed and dynamic", player},
        {"repeated strings and objects", Value::array({"same", "same", shared, shared, "", ""})},
        {"repeated traits",
         Value::array({typed("T", {{"x", 1}, {"y", 2}}), typed("T", {{"x", 3}, {"y", 4}})})},
        {"byte array", Value::byteArray({0, 1, 2, 255})},
        {"xml", Value(Xml{"<x>e4x</x>", false})},
        {"vector of int", Value::vector(VectorType::Int, {1, -2, 3}, {}, true)},
        {"vector of uint", Value::vector(VectorType::Uint, {Value(uint32_t(4000000000u)), 5})},
        {"vector of double", Value::vector(VectorType::Double, {1.5, -0.25})},
        {"vector of object", Value::vector(VectorType::Object, {Value::object({{"a", 1}}), "s"}, "com.X")},
        {"dictionary", dict},
        {"array collection",
         [] {
             // A collection is written as its class name followed by a single value, its source,
             // instead of as named members. The proxy below does the same with its "object"
             // member.
             Value ac = Value::object("flex.messaging.io.ArrayCollection");
             ac.asObject().externalizable = true;
             ac.asObject().dynamic = false;
             ac.set("source", Value::array({1, 2}));
             return ac;
         }()},
        {"object proxy",
         [] {
             Value op = Value::object("flex.messaging.io.ObjectProxy");
             op.asObject().externalizable = true;
             op.asObject().dynamic = false;
             op.set("object", Value::object({{"k", "v"}}));
             return op;
         }()},
    };
}

TEST(AmfCodec, EveryKindRoundTripsInBothFormats) {
    for (auto& c : roundTripCases()) {
        for (auto format : {AmfFormat::Amf3, AmfFormat::Amf0}) {
            SCOPED_TRACE(std::string(c.name) + (format == AmfFormat::Amf3 ? " (AMF3)" : " (AMF0)"));
            Bytes bytes = AmfCodec::encode(c.value, format);
            Value back = AmfCodec::decode(bytes, format);
            if (format == AmfFormat::Amf3) {
                // Stricter than the AMF0 check, yet it lets an integer equal the double it comes
                // back as, and it has to treat two NaN values as equal for the NaN row to pass.
                EXPECT_EQ(back, c.value);
            } else {
                // AMF0 has no traits: objects come back dynamic, without a sealed part.
                EXPECT_EQ(back.toDebugString(), c.value.toDebugString());
            }
            // Equality does not tell an integer from a double, so the kind is checked separately:
            // 2^28 is an integer when written and a double when read.
            if (format == AmfFormat::Amf3 && c.value.isInt()) {
                int32_t i = c.value.asInt();
                bool fits = i >= Amf3Writer::INT_MIN_29 && i <= Amf3Writer::INT_MAX_29;
                EXPECT_EQ(back.kind(), fits ? ValueKind::Int : ValueKind::Double);
            }
        }
    }
}

// A U29 holds seven bits in each of its first three bytes, with the high bit meaning that more
// follow, and eight bits in a fourth. So 128 is 0x81 0x00. For 2^21 the four bytes hold 0, 0x40, 0
// and 0, which with the continuation bits read 0x80 0xC0 0x80 0x00. Negative numbers use the same
// 29 bits in two's complement, which makes -1 all ones.
TEST(AmfCodec, Amf3IntegersUseTheShortestU29AndDoublesOutsideTheRange) {
    struct Row {
        int32_t value;
        Bytes bytes;
    };
    const Row rows[] = {
        {0, hex({0x04, 0x00})},
        {127, hex({0x04, 0x7F})},
        {128, hex({0x04, 0x81, 0x00})},
        {16383, hex({0x04, 0xFF, 0x7F})},
        {16384, hex({0x04, 0x81, 0x80, 0x00})},
        {(1 << 21) - 1, hex({0x04, 0xFF, 0xFF, 0x7F})},
        {1 << 21, hex({0x04, 0x80, 0xC0, 0x80, 0x00})},
        {(1 << 28) - 1, hex({0x04, 0xBF, 0xFF, 0xFF, 0xFF})},
        {-1, hex({0x04, 0xFF, 0xFF, 0xFF, 0xFF})},
        {-(1 << 28), hex({0x04, 0xC0, 0x80, 0x80, 0x00})},
        {1 << 28, hex({0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0})},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(AmfCodec::encode(Value(r.value)), r.bytes);
        // Compared as numbers because the last row comes back as a double.
        EXPECT_EQ(AmfCodec::decode(r.bytes).toNumber(), r.value);
    }
}

TEST(AmfCodec, Amf3WritesReferencesAsTheFormatPrescribes) {
    // Strings: the second "ab" is string reference 0; the empty string is never a reference.
    EXPECT_EQ(AmfCodec::encode(Value::array({"ab", "ab", "", ""})),
              withText(hex({0x09, 0x09, 0x01, 0x06, 0x05}), "ab", hex({0x06, 0x00, 0x06, 0x01, 0x06, 0x01})));
    // Objects: the array is composite 0, the object composite 1, repeated as reference 1.
    Value o = Value::object();
    // 0x0B announces inline traits of a dynamic class with no sealed members, followed by an empty
    // class name and the empty name that ends the dynamic part. The repeat is 0x02, index 1
    // shifted left by one.
    EXPECT_EQ(AmfCodec::encode(Value::array({o, o})),
              hex({0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x01, 0x0A, 0x02}));
    // Traits: the second object of class "T" refers to traits 0.
    Bytes two = AmfCodec::encode(Value::array({typed("T", {{"x", 1}}), typed("T", {{"x", 2}})}));
    // 0x13 announces inline traits with one sealed member (1 << 4 | 3), then come the class name
    // and the member name. The second object has 0x01 in that place: two low bits of 01 mean a
    // traits reference, here to index 0.
    EXPECT_EQ(two, withText(hex({0x09, 0x05, 0x01, 0x0A, 0x13, 0x03}), "T",
                            hex({0x03, 'x', 0x04, 0x01, 0x0A, 0x01, 0x04, 0x02})));
    // Dates take a composite slot even when written inline, so later references stay in step.
    Value d(Date{0});
    // The array is composite 0, the date 1 and the object 2. A writer that did not count the date
    // would send reference 1 for the repeated object, and the reader would return the date.
    Bytes withDate = AmfCodec::encode(Value::array({d, o, o}));
    Value back = AmfCodec::decode(withDate);
    EXPECT_TRUE(back.at(1).sameRef(back.at(2)));
}

TEST(AmfCodec, ReferenceTablesKeepEveryEntryAsTheyGrow) {
    // Thousands of strings, composites and traits, each sent twice: the second time as a reference.
    Value list = Value::array();
    std::vector<Value> objects;
    for (int i = 0; i < 3000; ++i) {
        // The dots vary the length from text to text, and the number keeps the texts distinct.
        std::string text = "text " + std::to_string(i) + std::string(size_t(i % 20), '.');
        // There are 50 class names for 3,000 objects, so from the 51st object on the traits are
        // already known and go out as references while new strings and composites are still being
        // added.
        Value o = typed("T" + std::to_string(i % 50), {{"n", i}, {"s", text}});
        objects.push_back(o);
        list.push(text);
        list.push(o);
    }
    // The second pass runs backwards, so the references count down through the tables and reach
    // the newest entries first, after the tables have stopped growing.
    for (int i = 2999; i >= 0; --i) {
        list.push(objects[size_t(i)].get("s"));
        list.push(objects[size_t(i)]);
    }
    Value back = AmfCodec::decode(AmfCodec::encode(list));
    ASSERT_EQ(back, list);
    // Object i is at 2i + 1 in the first pass and at 11999 - 2i in the second: object 0 at 1 and
    // 11999, object 2999 at 5999 and 6001. Being equal would not be enough; both places must hold
    // the same object.
    for (size_t i = 0; i < 3000; ++i) EXPECT_TRUE(back.at(2 * i + 1).sameRef(back.at(4 * 3000 - 2 * i - 1)));
}

TEST(AmfCodec, OneWriterRefersBackToWhatItWroteInEarlierWrites) {
    // Each composite is held by one handle while the first write goes; the second write of the same
    // writer meets it again, and refers to it.
    struct Case {
        const char* name;
        std::function<Value(Amf3Writer&)> writeFirst;  // gives the value to write second
        Bytes second;
    };
    const Case cases[] = {
        {"the same value",
         [](Amf3Writer& w) {
             // The object is composite 0, so the second write is the object marker and reference
             // 0.
             Value o = Value::object();
             w.write(o);
             return o;
         },
         hex({0x0A, 0x00})},
        {"a member taken after the first write",
         [](Amf3Writer& w) {
             Value list = Value::array();
             // The list holds the only handle to this object during the first write. It is
             // composite 1 after the list, so its reference byte is 1 << 1 = 0x02.
             list.push(Value::object());
             w.write(list);
             return list.at(0);
         },
         hex({0x0A, 0x02})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        Amf3Writer w(out);
        Value second = c.writeFirst(w);
        // The writer appends to the same buffer, so the bytes of the second write are those after
        // this point.
        size_t firstSize = out.size();
        w.write(second);
        EXPECT_EQ(Bytes(out.begin() + ptrdiff_t(firstSize), out.end()), c.second);
    }
}

// The array header, the integer and the object marker are already out when the empty member name
// is found, and they stay: there is no roll-back. The leading 0xAA shows that the writer appends
// to what the buffer held before.
TEST(AmfCodec, AFailedWriteLeavesWhatWasWrittenBeforeTheFault) {
    Bytes out = hex({0xAA});
    Amf3Writer w(out);
    EXPECT_THROW(w.write(Value::array({1, Value::object({{"", 2}})})), std::invalid_argument);
    EXPECT_EQ(out, hex({0xAA, 0x09, 0x05, 0x01, 0x04, 0x01, 0x0A}));
    // The writer goes on from there.
    w.write(Value(true));
    // The value true is the single byte 0x03, added right behind the abandoned object marker.
    EXPECT_EQ(out, hex({0xAA, 0x09, 0x05, 0x01, 0x04, 0x01, 0x0A, 0x03}));
}

TEST(AmfCodec, DecodedReferencesShareIdentity) {
    Value shared = Value::object({{"n", 1}});
    for (auto format : {AmfFormat::Amf3, AmfFormat::Amf0}) {
        Value back = AmfCodec::decode(AmfCodec::encode(Value::array({shared, shared}), format), format);
        EXPECT_TRUE(back.at(0).sameRef(back.at(1)));
        // A change made through one entry must show through the other, which two equal copies
        // would not do.
        back.at(0).set("n", 2);
        EXPECT_EQ(back.at(1).get("n"), Value(2));
    }
}

// Other writers refer back to dates, XML and byte arrays too, and to an array still being read.
TEST(AmfCodec, Amf3ReferencesBackToEachKindOfTheTableGiveTheirTarget) {
    // Dates, XML, byte arrays and arrays take their numbers from one table, in order of
    // appearance. Each reference repeats the marker of its kind and then gives index << 1, so date
    // 1 is 0x08 0x02 and the array itself, index 0, is 0x09 0x00.
    Bytes in = withText(hex({0x09, 0x0F, 0x01,                                            // array of 7: #0
                             0x08, 0x01, 0x40, 0x8F, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00,  // date 1000: #1
                             0x0B, 0x09}),                                                // XML "<x/>": #2
                        "<x/>",
                        hex({0x0C, 0x07, 0x01, 0x02, 0x03,  // byte array: #3
                             0x08, 0x02, 0x0B, 0x04, 0x0C, 0x06, 0x09, 0x00}));
    Value back = AmfCodec::decode(in, AmfFormat::Amf3);
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back.at(3), Value(Date{1000}));
    EXPECT_EQ(back.at(4), Value(Xml{"<x/>", false}));
    EXPECT_TRUE(back.at(5).sameRef(back.at(2)));
    EXPECT_EQ(back.at(5).asByteArray(), Bytes({1, 2, 3}));
    // The array was still open when it was referred to: a weak handle, so the cycle keeps nothing alive.
    EXPECT_TRUE(back.at(6).sameRef(back));
    // Holding this handle must not keep the array alive. Once back is cleared the array has no
    // strong handle left, and the weak one reads as null.
    Value weakSelf = back.at(6);
    back = Value();
    EXPECT_TRUE(weakSelf.isNull());
}

// The equality check shows that the names read the same; sameText goes further and asks whether
// they share one stored text. Sealed names are shared through the traits, dynamic names across two
// objects of the same member name.
TEST(AmfCodec, DecodedObjectsOfOneTraitsShareTheirMemberNames) {
    Value list =
        Value::array({typed("qlm.Tile", {{"x", 1}, {"z", 2}}), typed("qlm.Tile", {{"x", 3}, {"z", 4}}),
                      Value::object({{"dyn", 5}}), Value::object({{"dyn", 6}})});
    Value back = AmfCodec::decode(AmfCodec::encode(list, AmfFormat::Amf3), AmfFormat::Amf3);
    ASSERT_EQ(back, list);
    for (size_t m = 0; m < 2; ++m)
        EXPECT_TRUE(back.at(0).asObject().members[m].first.sameText(back.at(1).asObject().members[m].first));
    EXPECT_TRUE(back.at(2).asObject().members[0].first.sameText(back.at(3).asObject().members[0].first));
}

TEST(AmfCodec, CyclicGraphsRoundTripAndAreFreedWithTheirRoot) {
    for (auto format : {AmfFormat::Amf3, AmfFormat::Amf0}) {
        // Declared outside the block so that it outlives every handle to the decoded graph.
        Value watch;
        {
            Value root = Value::object({{"name", "root"}});
            Value child = Value::object({{"name", "child"}});
            // Links back up to the root are weak on the sending side too. A strong one would form
            // a cycle that reference counting could not free.
            child.set("parent", root.weak());
            root.set("child", child);
            root.set("self", root.weak());
            Value back = AmfCodec::decode(AmfCodec::encode(root, format), format);
            EXPECT_TRUE(back.get("self").sameRef(back));
            EXPECT_TRUE(back.get("child").get("parent").sameRef(back));
            EXPECT_EQ(back, root);
            watch = back.weak();
        }
        // No strong cycle is left behind (the sanitizer's leak check would also catch one).
        EXPECT_TRUE(watch.isNull());
    }
}

TEST(AmfCodec, ReadsTheSmallMessageFormsWithTheirFlagBytes) {
    // DSK: body + messageId in the first flag byte, a second flag byte with clientId bytes, an unknown
    // bit in the async flags (read and dropped), then correlationId, then the ack flags.
    Bytes b = hex({0x0A, 0x07, 0x07, 'D', 'S', 'K'});
    // 0x91 is 0x80 (another flag byte follows), 0x10 (messageId) and 0x01 (body). The fields come
    // in the order of their bits, so a reader that met an unknown bit and did not consume its
    // value would take that value for the next field or flag byte.
    Bytes tail = hex({0x91, 0x01,            // flags: body | messageId, more; clientIdBytes
                      0x04, 0x2A,            // body: 42
                      0x06, 0x05, 'm', '1',  // messageId "m1"
                      0x0C, 0x21, 0,   1,   2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,  // clientId bytes
                      0x05,                  // async flags: correlationId | bit 2
                      0x06, 0x05, 'c', '1',  // correlationId "c1"
                      0x02,                  // the unknown field
                      0x00});                // ack flags
    b.insert(b.end(), tail.begin(), tail.end());
    Value v = AmfCodec::decode(b);
    ASSERT_TRUE(v.isA("DSK"));
    EXPECT_EQ(v.get("body"), Value(42));
    EXPECT_EQ(v.get("messageId"), Value("m1"));
    // The sixteen raw bytes become the usual text form of a UUID, with capital hex digits.
    EXPECT_EQ(v.get("clientId"), Value("00010203-0405-0607-0809-0A0B0C0D0E0F"));
    EXPECT_EQ(v.get("correlationId"), Value("c1"));

    // The opposite direction: a command message built by hand rather than decoded must also
    // survive the trip. Its operation comes after the flag bytes it shares with the other forms.
    Value dsc = Value::object("DSC");
    dsc.asObject().externalizable = true;
    dsc.asObject().dynamic = false;
    dsc.set("messageId", "x");
    dsc.set("operation", 5);
    EXPECT_EQ(AmfCodec::decode(AmfCodec::encode(dsc)), dsc);
}

struct BadInputCase {
    const char* name;
    Bytes bytes;
    AmfFormat format;
    // A part of the expected error text, looked for anywhere in the message.
    const char* message;
};

TEST(AmfCodec, MalformedInputGivesAClearError) {
    // Two hundred nested arrays of one element each, with a null in the innermost. The input is
    // well formed apart from its depth, so the depth limit is what must stop it. The AMF0 version
    // below uses strict arrays with a 32-bit count of 1.
    Bytes deep;
    for (int i = 0; i < 200; ++i) deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    Bytes deep0;
    for (int i = 0; i < 200; ++i) deep0.insert(deep0.end(), {0x0A, 0, 0, 0, 1});
    deep0.push_back(0x05);
    // 3000 references to one 60000-byte string multiply into more than the output budget.
    Bytes amplify = hex({0x09});
    {
        Bytes count;
        // The array header for 3,000 elements is 6001, which needs two U29 bytes: 6001 >> 7 is 46
        // and the rest is 113, giving 0xAE 0x71. The length header of the string is 120001 and
        // needs three.
        uint32_t n = 3000 << 1 | 1;
        amplify.insert(amplify.end(), {uint8_t(0x80 | (n >> 7)), uint8_t(n & 0x7F), 0x01, 0x06});
        uint32_t len = 60000 << 1 | 1;
        amplify.insert(amplify.end(), {uint8_t(0x80 | (len >> 14)), uint8_t(0x80 | ((len >> 7) & 0x7F)),
                                       uint8_t(len & 0x7F)});
        amplify.insert(amplify.end(), 60000, 'a');
        // Starts at 1 because the string itself is the first element. About 66,000 bytes of input
        // stand for 3,000 * 60,000 = 180 million bytes of text, which is why the size of the input
        // alone cannot bound the output.
        for (int i = 1; i < 3000; ++i) amplify.insert(amplify.end(), {0x06, 0x00});
    }
    // The rows with a count beyond the input must be refused on the count itself. The array row
    // claims 268,435,455 elements with a single byte left, and the vector row claims four doubles,
    // 32 bytes, where one byte is left.
    const BadInputCase cases[] = {
        {"empty input", {}, AmfFormat::Amf3, "truncated"},
        {"unknown AMF3 marker", hex({0x12}), AmfFormat::Amf3, "unknown marker 0x12"},
        {"truncated double", hex({0x05, 0x40, 0x00}), AmfFormat::Amf3, "truncated"},
        {"string longer than input", hex({0x06, 0x21, 'a'}), AmfFormat::Amf3, "truncated"},
        {"string reference out of range", hex({0x06, 0x02}), AmfFormat::Amf3,
         "string reference 1 out of range"},
        {"object reference out of range", hex({0x0A, 0x00}), AmfFormat::Amf3,
         "object reference 0 out of range"},
        {"traits reference out of range", hex({0x0A, 0x05}), AmfFormat::Amf3,
         "traits reference 1 out of range"},
        {"array count beyond input", hex({0x09, 0xBF, 0xFF, 0xFF, 0xFF, 0x01}), AmfFormat::Amf3,
         "larger than the input"},
        {"vector count beyond input", hex({0x0F, 0x09, 0x00, 0x00}), AmfFormat::Amf3,
         "larger than the input"},
        {"unknown externalizable", withText(hex({0x0A, 0x07, 0x07}), "Foo"), AmfFormat::Amf3,
         "externalizable class \"Foo\""},
        {"nesting too deep (AMF3)", deep, AmfFormat::Amf3, "nesting deeper"},
        {"nesting too deep (AMF0)", deep0, AmfFormat::Amf0, "nesting deeper"},
        {"reference amplification", amplify, AmfFormat::Amf3, "over the limit"},
        {"stray bytes", hex({0x01, 0x01}), AmfFormat::Amf3, "stray bytes"},
        {"AMF0 reference out of range", hex({0x07, 0x00, 0x00}), AmfFormat::Amf0, "reference 0 out of range"},
        {"AMF0 object cut off before its end marker",
         withText(hex({0x03, 0x00, 0x01}), "a", hex({0x05, 0x00, 0x00, 0x05})), AmfFormat::Amf0, "truncated"},
        {"AMF0 strict array count beyond input", hex({0x0A, 0xFF, 0xFF, 0xFF, 0xFF}), AmfFormat::Amf0,
         "larger than the input"},
        {"AMF0 movie clip", hex({0x04}), AmfFormat::Amf0, "unsupported marker"},
        {"AMF0 truncated AMF3 switch", hex({0x11}), AmfFormat::Amf0, "truncated"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand because the message is checked too. An exception of another type is not
        // caught here and fails the test.
        try {
            AmfCodec::decode(c.bytes, c.format);
            ADD_FAILURE() << "decoded without error";
        } catch (const AmfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AmfCodec, AmfZeroEcmaArrayKeepsIndexedEntriesDense) {
    Value a = Value::array({"a", "b"});
    a.set("name", "n");
    Bytes bytes = AmfCodec::encode(a, AmfFormat::Amf0);
    // 0x08 marks an ECMA array, the AMF0 form that can hold the named entry beside the indexed
    // ones. The indexed entries travel under names as well, and the reader has to put them back
    // into the dense part, so the size is 2 and not 3.
    EXPECT_EQ(bytes[0], 0x08);
    Value back = AmfCodec::decode(bytes, AmfFormat::Amf0);
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(back.get("name"), Value("n"));
}

TEST(AmfCodec, AmfZeroSwitchesToAmf3ForWhatItCannotCarry) {
    Bytes bytes = AmfCodec::encode(Value::object({{"blob", Value::byteArray({1, 2})}}), AmfFormat::Amf0);
    Value back = AmfCodec::decode(bytes, AmfFormat::Amf0);
    EXPECT_EQ(back.get("blob"), Value::byteArray({1, 2}));
    // 0x11 is the AMF0 marker that switches to AMF3 for the value that follows; AMF0 has no byte
    // array of its own.
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), 0x11), bytes.end());
}

TEST(AmfCodec, WriterRefusesASealedObjectWithMembersOutsideItsTraits) {
    Value v = typed("S", {{"a", 1}});
    // Appended directly to the members, so sealedCount stays at 1 and the object is not dynamic.
    // The traits have no place for "b", and leaving it out silently would lose data.
    v.asObject().members.emplace_back("b", 2);
    EXPECT_THROW(AmfCodec::encode(v), std::logic_error);
}

// What the reader makes of a small message form or a collection, the writer writes back so that it
// decodes to the same members in the same order.
TEST(AmfCodec, ExternalizableFormsRoundTripAsDecoded) {
    // A byte array value: marker 0x0C, then 0x21 for a length of 16 (16 << 1 | 1), then the bytes
    // of the id.
    Bytes uuid = hex({0x0C, 0x21, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // 0x07 announces inline externalizable traits, and the second 0x07 is a length of three, so
    // cls must have exactly three characters.
    auto form = [](const char* cls, Bytes fields) {
        Bytes b = withText(hex({0x0A, 0x07, 0x07}), cls);
        b.insert(b.end(), fields.begin(), fields.end());
        return b;
    };
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes b;
        for (auto& p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    struct Row {
        const char* name;
        Bytes bytes;
        // The names of the decoded members in order. An id sent as bytes is listed where its text
        // field would stand, which puts clientId before messageId though its bytes arrive later. A
        // flagged field holding undefined gives no member, but a collection keeps its undefined
        // source.
        std::vector<std::string> members;
    };
    const Row rows[] = {
        {"flagged field holding undefined", form("DSA", hex({0x01, 0x00, 0x00})), {}},
        {"id from the bytes slot, before a later text field",
         form("DSA", join({hex({0x91, 0x01, 0x04, 0x2A, 0x06, 0x05, 'm', '1'}), uuid, hex({0x00})})),
         {"body", "clientId", "messageId"}},
        {"id in both slots: the bytes win",
         form("DSK", join({hex({0x00, 0x03, 0x06, 0x05, 'c', '1'}), uuid, hex({0x00})})),
         {"correlationId"}},
        {"undefined in the bytes slot keeps the text",
         form("DSK", hex({0x00, 0x03, 0x06, 0x05, 'c', '1', 0x00, 0x00})),
         {"correlationId"}},
        {"command operation after the base fields",
         form("DSC", hex({0x10, 0x06, 0x03, 'x', 0x00, 0x01, 0x04, 0x05})),
         {"messageId", "operation"}},
        {"collection with an undefined source",
         withText(hex({0x0A, 0x07, 0x43}), "flex.messaging.io.ArrayCollection", hex({0x00})),
         {"source"}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        Value v = AmfCodec::decode(r.bytes);
        std::vector<std::string> names;
        for (auto& m : v.asObject().members) names.push_back(m.first);
        EXPECT_EQ(names, r.members);
        // Compared as values, not as bytes: the writer may choose other slots than the input did,
        // as long as the result decodes to the same members.
        EXPECT_EQ(AmfCodec::decode(AmfCodec::encode(v)), v);
    }
    // Refers to the second row by position, so this has to follow when rows are added above it or
    // reordered.
    Value dsa = AmfCodec::decode(rows[1].bytes);
    EXPECT_EQ(dsa.get("clientId"), Value("00010203-0405-0607-0809-0A0B0C0D0E0F"));
}

TEST(AmfCodec, TraitsWhoseNamesHoldNulBytesStayApart) {
    // Joined with NUL bytes, both member lists would read "a\0b\0".
    Value one = typed("T", {{std::string("a\0b", 3), 1}});
    // If these traits were taken for those of the first object, this one would be written with a
    // reference to a list of one name, and the reader would expect one value where two follow. The
    // third object does share these traits.
    Value two = typed("T", {{"a", 2}, {"b", 3}});
    Value both = Value::array({one, two, typed("T", {{"a", 4}, {"b", 5}})});
    Value back = AmfCodec::decode(AmfCodec::encode(both));
    EXPECT_EQ(back, both);
}

// An empty name ends an AMF0 object only when the end marker 0x09 follows it. Here the first
// member is 0x00 0x00 followed by the string marker 0x02, so the reader must look at the marker
// before it stops. The value of "k" is the double 1.0, 0x3F 0xF0 and six zero bytes.
TEST(AmfCodec, AmfZeroCarriesMembersWithTheEmptyName) {
    // {"": "x", "k": 1} as an anonymous object, a typed object and an ECMA array.
    Bytes members = withText(hex({0x00, 0x00, 0x02, 0x00, 0x01}), "x",
                             hex({0x00, 0x01, 'k', 0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x09}));
    // Puts the same members behind each kind of header, so the rows differ in nothing but how the
    // object begins.
    auto with = [&](Bytes head) {
        head.insert(head.end(), members.begin(), members.end());
        return head;
    };
    struct Row {
        const char* name;
        Bytes bytes;
        Value expected;
    };
    Value ecma = Value::array();
    ecma.set("", "x");
    ecma.set("k", 1);
    const Row rows[] = {
        {"anonymous object", with(hex({0x03})), Value::object({{"", "x"}, {"k", 1}})},
        {"typed object", with(withText(hex({0x10, 0x00, 0x01}), "T")),
         [] {
             Value v = Value::object("T");
             v.set("", "x");
             v.set("k", 1);
             return v;
         }()},
        {"ECMA array", with(hex({0x08, 0, 0, 0, 2})), ecma},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        Value v = AmfCodec::decode(r.bytes, AmfFormat::Amf0);
        EXPECT_EQ(v.toDebugString(), r.expected.toDebugString());
        // The bytes must come back exactly, which also fixes the order of the members and the
        // count in the header of the ECMA array.
        EXPECT_EQ(AmfCodec::encode(v, AmfFormat::Amf0), r.bytes);
    }
}

// In AMF3 the empty name is what ends the dynamic members and the associative part of an array.
// Written as a real name it would cut the list short there, and the bytes after it would be read
// as something else.
TEST(AmfCodec, AmfThreeWriterRefusesTheEmptyNameItCannotCarry) {
    Value assoc = Value::array({1});
    assoc.set("", 2);
    // The sealed member is valid by itself, so the refusal has to come from the dynamic part that
    // follows it.
    Value typedDynamic = typed("T", {{"a", 1}}, true);
    typedDynamic.set("", 2);
    const RoundTripCase rows[] = {
        {"dynamic member", Value::object({{"a", 1}, {"", 2}})},
        {"dynamic member after sealed ones", typedDynamic},
        {"associative array entry", assoc},
        {"nested", Value::array({Value::object({{"", 1}})})},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            AmfCodec::encode(r.value);
            ADD_FAILURE() << "written";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("empty name"), std::string::npos) << e.what();
        }
    }
    // A sealed member may have the empty name: the traits carry it.
    Value sealed = typed("T", {{"", 1}});
    EXPECT_EQ(AmfCodec::decode(AmfCodec::encode(sealed)), sealed);
}

TEST(AmfCodec, WritersRefuseNestingTheReaderWouldRefuse) {
    // The innermost object counts as level 1 and the loop wraps it depth - 1 times, so nested(1)
    // is a single object.
    auto nested = [](int depth) {
        Value v = Value::object({{"leaf", 1}});
        for (int i = 1; i < depth; ++i) v = Value::object({{"child", v}});
        return v;
    };
    for (auto format : {AmfFormat::Amf3, AmfFormat::Amf0}) {
        SCOPED_TRACE(format == AmfFormat::Amf3 ? "AMF3" : "AMF0");
        // The limit itself must still pass through writer and reader, and one level more must fail
        // in the writer. If the two counted differently, a writer could produce bytes that its own
        // reader rejects.
        Value deepest = nested(DEFAULT_MAX_DEPTH);
        EXPECT_EQ(AmfCodec::decode(AmfCodec::encode(deepest, format), format).toDebugString(),
                  deepest.toDebugString());
        try {
            AmfCodec::encode(nested(DEFAULT_MAX_DEPTH + 1), format);
            ADD_FAILURE() << "written";
        } catch (const std::length_error& e) {
            EXPECT_NE(std::string(e.what()).find("more than the reader accepts"), std::string::npos)
                << e.what();
        }
    }
}

// Codecs hand their tables on to the next codec of the thread; what the last one wrote or read must
// never show through.
TEST(AmfCodec, EachCodecStartsWithEmptyReferenceTables) {
    // Contains the strings, the class and an equal date that small uses too, so a table left over
    // from busy would turn parts of small into references and change its bytes.
    Value busy = Value::array();
    for (int i = 0; i < 300; ++i)
        busy.push(typed("qlm.Item", {{"name", "item_" + std::to_string(i)}, {"when", Value(Date{1.0 * i})}}));
    busy.push(Value::array({"same", "same"}));
    Value small = Value::array({"item_7", typed("qlm.Item", {{"name", "item_7"}, {"when", Value(Date{7})}})});
    // Serves as the expected output for the writer checks below, where the same value is encoded
    // again after other work.
    Bytes alone = AmfCodec::encode(small);

    struct Later {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    const Later laterInputs[] = {
        {"string reference", hex({0x06, 0x00}), "string reference 0 out of range"},
        {"object reference", hex({0x0A, 0x00}), "object reference 0 out of range"},
        {"traits reference", hex({0x0A, 0x01}), "traits reference 0 out of range"},
    };
    Bytes busyBytes = AmfCodec::encode(busy);
    // Half of the bytes end in the middle of the list, so the decode throws with its tables partly
    // filled.
    Bytes cut(busyBytes.begin(), busyBytes.begin() + busyBytes.size() / 2);
    for (bool failedBefore : {false, true}) {
        for (auto& later : laterInputs) {
            SCOPED_TRACE(std::string(later.name) + (failedBefore ? ", after a decode that failed" : ""));
            // Repeated before each later input, because the decode of that input becomes the
            // thread's last codec itself and would otherwise be what the next one follows.
            if (failedBefore)
                EXPECT_THROW(AmfCodec::decode(cut), AmfError);
            else
                EXPECT_EQ(AmfCodec::decode(busyBytes), busy);
            try {
                // Each input is a lone reference to index 0, the lowest there is, so a single
                // leftover entry would be enough to resolve it.
                AmfCodec::decode(later.bytes);
                ADD_FAILURE() << "a reference into the last reader's tables was resolved";
            } catch (const AmfError& e) {
                EXPECT_NE(std::string(e.what()).find(later.message), std::string::npos) << e.what();
            }
        }
    }
    // The writer: the strings, composites and traits the last writer wrote go out in full again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("writer round " + std::to_string(round));
        // The result is dropped; the call is made so that the next writer on this thread follows
        // one with well-filled tables.
        AmfCodec::encode(busy);
        EXPECT_EQ(AmfCodec::encode(small), alone);
        EXPECT_EQ(AmfCodec::decode(alone), small);
    }
    // Codecs alive at the same time on one thread keep tables of their own.
    Bytes first, second;
    // Both writers exist before either writes. If they shared tables, the second would find the
    // strings and traits of the first and send references that its own output never defines.
    Amf3Writer a(first);
    Amf3Writer b(second);
    a.write(small);
    b.write(small);
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
}

}  // namespace
}  // namespace rt

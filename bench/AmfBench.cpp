// Encoding and decoding of a login-sized answer: a player record with a town of 500 tiles, 100 items
// and 50 friends, as an AMF0 packet holding an AMF3 acknowledge message. For reference, nlohmann-json
// writes and parses the same answer as JSON text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "runtime/io/Json.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"

namespace {

using rt::Value;

// The count is read from the object after the move, since `members` no longer holds the list by
// then. With sealedCount equal to the member count and dynamic off, every field belongs to the
// class's fixed traits.
Value record(const char* cls, std::vector<rt::Member> members) {
    Value v = Value::object(cls);
    v.asObject().members = std::move(members);
    v.asObject().sealedCount = v.asObject().members.size();
    v.asObject().dynamic = false;
    return v;
}

// ArrayCollection is externalizable in AMF3: the class writes its own body instead of a list of
// traits, and that body is the wrapped array, kept here under "source".
Value collection(Value array) {
    Value ac = Value::object("flex.messaging.io.ArrayCollection");
    ac.asObject().externalizable = true;
    ac.asObject().dynamic = false;
    ac.set("source", std::move(array));
    return ac;
}

// Builds the answer from the leaves up. Every value comes from a constant or a loop index, so each
// call gives the same content and the benchmarks below measure the same data.
rt::AmfPacket loginAnswer() {
    Value tiles = Value::array();
    // Tiles fill a grid 25 wide and 20 deep: tile 499 lands at x 24, z 19. The ids are doubles
    // because they exceed 32 bits.
    for (int i = 0; i < 500; ++i)
        tiles.push(record("qlm.TownTile", {{"id", 9000000000.0 + i},
                                           {"itemId", 100 + i % 40},
                                           {"x", i % 25},
                                           {"z", i / 25},
                                           {"flipped", i % 3 == 0},
                                           {"builtDate", Value(rt::Date{1.7e12 + i})},
                                           {"state", "BUILT"}}));
    Value items = Value::array();
    // Names repeat after 30 items, so item 35 is "item_5" again; AMF3 can send a repeated string
    // as a reference.
    for (int i = 0; i < 100; ++i)
        items.push(record("qlm.UserItem", {{"id", 8000000000.0 + i},
                                           {"itemId", i},
                                           {"count", i % 7},
                                           {"name", "item_" + std::to_string(i % 30)}}));
    Value friends = Value::array();
    // The social id is text because a double cannot hold it exactly: above 2^53 neighbouring ids
    // would round to the same number.
    for (int i = 0; i < 50; ++i)
        friends.push(
            record("qlm.BasicUser", {{"id", 7000000000.0 + i},
                                     {"socialId", std::to_string(100000000000000000LL + i)},
                                     {"name", "Friend " + std::to_string(i)},
                                     {"level", 1 + i % 40},
                                     {"photoUrl", "https://example.com/p/" + std::to_string(i) + ".png"}}));
    Value user = record("qlm.RemoteUser",
                        {{"id", 1234567890123.0},
                         {"name", "Ada"},
                         {"level", 27},
                         {"experience", 123456},
                         {"gold", 98765},
                         {"roses", 120},
                         {"energy", 42},
                         {"created", Value(rt::Date{1.6e12})},
                         {"town", record("qlm.Town", {{"tiles", collection(tiles)}, {"expansion", 4}})},
                         {"items", collection(items)},
                         {"friends", collection(friends)}});
    Value error = record("qlm.ErrorCodeCase", {{"_errorCode", "NONE"},
                                               {"_errorMsg", ""},
                                               {"_errorSpecifics", Value::array()},
                                               {"_version", "1.4.2"}});
    rt::AcknowledgeMessage ack;
    ack.correlationId = "6D3F0A6E-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    ack.messageId = "00000000-0000-4000-8000-000000000001";
    ack.timestamp = 1.7e12;
    ack.body = Value::object({{"error", error}, {"data", user}});
    rt::AmfPacket p;
    // A reply is addressed to the call's response name, here "/1", with "/onResult" added for
    // success. The "null" says that no answer to it is expected.
    p.bodies.push_back({"/1/onResult", "null", ack.toValue()});
    return p;
}

// The packet is built once, before the loop, so only encoding and freeing the buffer are timed.
void BM_EncodeLoginAnswer(benchmark::State& state) {
    rt::AmfPacket p = loginAnswer();
    size_t bytes = 0;
    for (auto _ : state) {
        rt::Bytes b = p.encode();
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations());
    // Each pass encodes the same packet, so the last size times the iterations is the total: 10
    // passes of 50000 bytes count as 500000.
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["packet_bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeLoginAnswer);

// Encoding happens once, outside the timing; each pass then decodes the same buffer into a new
// packet and destroys it.
void BM_DecodeLoginAnswer(benchmark::State& state) {
    rt::Bytes b = loginAnswer().encode();
    for (auto _ : state) {
        rt::AmfPacket p = rt::AmfPacket::decode(b);
        benchmark::DoNotOptimize(p.bodies.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * b.size()));
}
BENCHMARK(BM_DecodeLoginAnswer);

void BM_EncodeDecodeLoginAnswer(benchmark::State& state) {
    rt::AmfPacket p = loginAnswer();
    size_t bytes = 0;
    for (auto _ : state) {
        rt::Bytes b = p.encode();
        bytes = b.size();
        rt::AmfPacket back = rt::AmfPacket::decode(b);
        benchmark::DoNotOptimize(back.bodies.data());
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the packet's size once per round trip, although those bytes are both written and
    // read.
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeDecodeLoginAnswer);

// The reference: the same answer as JSON text, dumped and parsed again by nlohmann-json.
void BM_JsonDumpParseLoginAnswer(benchmark::State& state) {
    // Only the body's value is converted, without the packet around it, and the conversion stays
    // outside the timed loop.
    nlohmann::json answer = rt::Json::fromValue(loginAnswer().bodies.at(0).value);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = answer.dump();
        bytes = text.size();
        nlohmann::json back = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(back.size());
    }
    state.SetItemsProcessed(state.iterations());
    // These are bytes of text, not of AMF, so compare the formats by items per second rather than
    // by bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["text_bytes"] = double(bytes);
}
BENCHMARK(BM_JsonDumpParseLoginAnswer);

}  // namespace

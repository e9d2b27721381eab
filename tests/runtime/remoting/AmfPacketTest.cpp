/*
 * Encodes remoting packets to bytes and decodes them again, checking that the messages inside
 * survive and that damaged bytes raise an AMF error with a telling message. Messages become plain
 * values before they enter a packet body and are rebuilt from those values afterwards. The damaged
 * cases patch a valid encoding at offsets counted from its known layout.
 */
#include "runtime/remoting/AmfPacket.h"

#include <gtest/gtest.h>

#include "runtime/amf/AmfError.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/RemotingMessage.h"

namespace rt {
namespace {

TEST(AmfPacket, RequestAndAnswerRoundTripWithTheirMessages) {
    RemotingMessage call;
    call.destination = "platformService";
    call.operation = "login";
    call.messageId = AbstractMessage::newMessageId();
    // Mixes a string, an integer and a date, so several value encodings pass through the same
    // trip.
    call.body = Value::array({"user@example.com", 25, Value(Date{1.0})});
    call.setHeader("DSEndpoint", "secure-platform2-amf");
    AmfPacket request;
    request.headers.push_back({"Credentials", false, Value::object({{"userid", "u"}})});
    // The call travels inside a one-element array, which is why it is read back with at(0). The
    // second field, "/1", is where the answer goes: the reply below is addressed to "/1/onResult".
    request.bodies.push_back({"null", "/1", Value::array({call.toValue()})});

    AmfPacket back = AmfPacket::decode(request.encode());
    ASSERT_EQ(back.bodies.size(), 1u);
    // The request never set a version, so 3 is the default that encoding writes.
    EXPECT_EQ(back.version, 3);
    EXPECT_EQ(back.headers.at(0).name, "Credentials");
    EXPECT_EQ(back.bodies[0].responseUri, "/1");
    RemotingMessage got = RemotingMessage::fromValue(back.bodies[0].value.at(0));
    EXPECT_EQ(got.operation, "login");
    EXPECT_EQ(got.destination, "platformService");
    EXPECT_EQ(got.body, call.body);
    EXPECT_EQ(got.header("DSEndpoint"), Value("secure-platform2-amf"));

    // Both the full and the small form must be recognised and read by the same functions, with the
    // same correlation id and body.
    for (bool small : {false, true}) {
        SCOPED_TRACE(small ? "DSK form" : "full form");
        AcknowledgeMessage ack;
        ack.correlationId = call.messageId;
        ack.messageId = AbstractMessage::newMessageId();
        ack.body = Value::object({{"data", 1}});
        AmfPacket answer;
        answer.bodies.push_back({"/1/onResult", "null", small ? ack.toSmallValue() : ack.toValue()});
        Value v = AmfPacket::decode(answer.encode()).bodies.at(0).value;
        EXPECT_TRUE(AcknowledgeMessage::isAcknowledge(v));
        EXPECT_FALSE(ErrorMessage::isError(v));
        AcknowledgeMessage a = AcknowledgeMessage::fromValue(v);
        EXPECT_EQ(a.correlationId, call.messageId);
        EXPECT_EQ(a.body, ack.body);
    }
}

TEST(AmfPacket, ErrorMessageKeepsItsFaultFields) {
    ErrorMessage err;
    err.faultCode = "Server.Processing";
    err.faultString = "boom";
    err.faultDetail = "detail";
    // The root cause is an object of its own, so its nested field shows that structure is kept and
    // not just text.
    err.rootCause = Value::object({{"faultCode", "Inner"}});
    AmfPacket p;
    p.bodies.push_back({"/2/onStatus", "null", err.toValue()});
    Value v = AmfPacket::decode(p.encode()).bodies.at(0).value;
    ASSERT_TRUE(ErrorMessage::isError(v));
    ErrorMessage e = ErrorMessage::fromValue(v);
    EXPECT_EQ(e.faultCode, "Server.Processing");
    EXPECT_EQ(e.faultString, "boom");
    EXPECT_EQ(e.rootCause.get("faultCode"), Value("Inner"));
}

TEST(AmfPacket, MalformedPacketsFailWithAClearError) {
    AmfPacket ok;
    ok.bodies.push_back({"null", "/1", Value::array({1})});
    Bytes good = ok.encode();
    struct Row {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Cuts the 8-byte body value two bytes short of its end.
    Bytes truncated(good.begin(), good.end() - 2);
    Bytes badLength = good;
    // The length is stored high byte first, so 00 00 00 08 becomes 7F 00 00 08, far more than the
    // bytes that follow.
    badLength[good.size() - 8 - 4] = 0x7F;  // the u32 length before the 8-byte body value, made too large
    Bytes trailing = good;
    trailing.push_back(0);
    // The first two bytes are the version and the next two the header count, so the last row
    // announces 65,535 headers. The empty message in the truncated row is found in any text, so
    // there only the error type counts.
    const Row rows[] = {
        {"empty", {}, "truncated"},
        {"unknown version", {0, 9, 0, 0, 0, 0}, "unknown version 9"},
        {"truncated body", truncated, ""},
        {"length mismatch", badLength, "value length"},
        {"trailing bytes", trailing, "stray bytes"},
        {"too many headers", {0, 3, 0xFF, 0xFF}, "too many headers"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Written out as try and catch because the message is checked as well. An exception of
        // another type is not caught here and fails the test.
        try {
            AmfPacket::decode(r.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const AmfError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

TEST(AmfPacket, ValuesOfUnknownLengthAreReadToTheirEnd) {
    AmfPacket p;
    p.headers.push_back({"h", false, Value("head")});
    p.bodies.push_back({"null", "/1", Value::array({1})});
    Bytes good = p.encode();
    // The body value is the last 8 bytes, its u32 length the 4 before; the header's length follows the
    // version, the header count, the header's name and its flag.
    const size_t bodyLength = good.size() - 8 - 4, headerLength = 2 + 2 + 2 + 1 + 1;
    // Both fills mark a length as unknown. The header's length sits at offset 8: version 2, header
    // count 2, name length 2, the one-letter name 1 and the flag 1.
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
        SCOPED_TRACE(fill ? "0xFFFFFFFF" : "0");
        Bytes unknown = good;
        // Both lengths are overwritten in the same packet. The body follows the header, so
        // misjudging where the header's value ends would spoil the body too.
        for (size_t at : {bodyLength, headerLength})
            for (size_t i = 0; i < 4; ++i) unknown[at + i] = fill;
        AmfPacket back = AmfPacket::decode(unknown);
        ASSERT_EQ(back.headers.size(), 1u);
        EXPECT_EQ(back.headers[0].value, Value("head"));
        ASSERT_EQ(back.bodies.size(), 1u);
        EXPECT_EQ(back.bodies[0].value, Value::array({1}));
    }
}

}  // namespace
}  // namespace rt

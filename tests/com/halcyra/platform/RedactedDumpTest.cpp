#include "com/halcyra/platform/RedactedDump.h"

#include <gtest/gtest.h>

#include "runtime/amf/AmfCodec.h"

namespace halcyra::platform {
namespace {

// An answer that holds the same list twice at each of 40 levels: a few bytes of AMF references a
// level, and 2^40 values when copied as a tree. The dump ends, bounded, and still drops the secrets.
TEST(RedactedDump, AnAnswerThatSharesItsPartsAtEveryLevelDumpsBounded) {
    rt::Value inner = rt::Value::object({{"token", "secret-token"}, {"code", 7}});
    for (int level = 0; level < 40; ++level) inner = rt::Value::array({inner, inner});
    rt::Value answer = rt::AmfCodec::decode(rt::AmfCodec::encode(inner));
    std::string dump = redactedDump(answer);
    EXPECT_EQ(dump.find("secret-token"), std::string::npos);
    EXPECT_NE(dump.find("..."), std::string::npos) << "what is past the bound is marked";
    EXPECT_LE(dump.size(), rt::Value::MAX_DEBUG_LENGTH + 3);
}

}  // namespace
}  // namespace halcyra::platform

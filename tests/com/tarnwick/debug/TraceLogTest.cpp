/*
 * Checks which texts the trace log masks in a written line and that a forgotten secret shows
 * again.
 */
#include "com/tarnwick/debug/TraceLog.h"

#include <gtest/gtest.h>

#include "support/FreshState.h"

namespace tarnwick::debug {
namespace {

class TraceLogTest : public qlmtest::FreshState {};

TEST_F(TraceLogTest, MasksRegisteredSecretsInEveryLine) {
    TraceLog::addSecret("hunter22");
    // One secret begins the other, so the longer has to be masked first: masking "hunter22" first
    // would leave "******-long-token".
    TraceLog::addSecret("hunter22-long-token");
    TraceLog::addSecret("abc");  // too short to mask safely
    TraceLog::write("pw=hunter22 again hunter22, token hunter22-long-token, abc");
    TraceLog::forgetSecret("hunter22");
    TraceLog::write("hunter22");
    EXPECT_EQ(traced(), (std::vector<std::string>{"pw=****** again ******, token ******, abc", "hunter22"}));
}

}  // namespace
}  // namespace tarnwick::debug

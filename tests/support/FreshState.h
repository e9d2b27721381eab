// Test fixture: every case starts from fresh singletons and settings (through the one reset
// hook) and records the debug log instead of printing it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlmtest {

class FreshState : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lines written to the debug log since the case began.
    const std::vector<std::string>& traced() const { return _traced; }
    bool tracedLine(const std::string& line) const;
    void clearTrace() { _traced.clear(); }

private:
    std::vector<std::string> _traced;
};

}  // namespace qlmtest

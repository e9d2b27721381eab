/*
 * Resets the singletons on both sides of each case and collects the debug log lines written in
 * between, for tests to query.
 */
#include "support/FreshState.h"

#include <algorithm>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace qlmtest {

void FreshState::SetUp() {
    tarnwick::core::SingletonRegistry::resetAll();
    tarnwick::debug::TraceLog::setSink([this](const std::string& line) { _traced.push_back(line); });
}

void FreshState::TearDown() {
    tarnwick::core::SingletonRegistry::resetAll();
}

// Matches whole lines, not parts of them.
bool FreshState::tracedLine(const std::string& line) const {
    return std::find(_traced.begin(), _traced.end(), line) != _traced.end();
}

}  // namespace qlmtest

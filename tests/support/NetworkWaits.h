// How long a test waits on a real network exchange (a loopback server, a child process): rounds of
// at most 5 ms of waiting each, so about two minutes. The bound only ends a hang; a loaded machine
// or the sanitizers may take far longer than a quiet one for an answer, and a wait ends at once
// when what it waits for has come.
#pragma once

namespace qlmtest {

constexpr int NETWORK_ROUNDS = 24000;

}  // namespace qlmtest
